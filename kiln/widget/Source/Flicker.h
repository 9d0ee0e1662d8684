#pragma once
// Keeps a form from erasing its background: its skin covers every pixel anyway, and the erase
// would flash the background colour (the colour key of a layered form) before each paint.
#include "component/Form.h"

namespace kiln {

class FlickerEliminator {
public:
    FlickerEliminator() = default;
    ~FlickerEliminator() { Detach(); }
    FlickerEliminator(const FlickerEliminator&) = delete;
    FlickerEliminator& operator=(const FlickerEliminator&) = delete;

    void Attach(TForm* form);
    void Detach();

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    TForm* m_control = nullptr;
    TForm::TWndMethod m_previousWindowProc;
};

}  // namespace kiln
