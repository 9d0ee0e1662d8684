#pragma once
// The status window: a small image in the top-right corner while turbo is on. Clicks pass
// through it and it has no taskbar button.
#include "component/Form.h"
#include "component/Image.h"

class TStatusForm : public TForm {
public:
    TStatusForm();
    ~TStatusForm() override;

    TImage Background;

protected:
    void CreateParams(WindowArgs& params) override;

private:
    void FormShow();
};

extern TStatusForm* g_StatusForm;
