#pragma once
// The on-screen display: a borderless top-most window centred on the screen whose only content,
// Background, is pushed to the window manager as a per-pixel-alpha image.
#include "component/Form.h"
#include "component/Image.h"

class TOsdForm : public TForm {
public:
    TOsdForm();
    ~TOsdForm() override;

    TImage Background;

protected:
    void CreateParams(WindowArgs& params) override;
};

extern TOsdForm* g_OsdForm;
