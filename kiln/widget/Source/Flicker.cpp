/*
 * Subclasses a form by replacing its WindowProc with a lambda that swallows WM_ERASEBKGND and
 * passes every other message to the saved handler. Detach puts the saved handler back, and the
 * destructor calls Detach.
 */
#include "kiln/widget/Source/Flicker.h"

#include "kiln/KilnAssert.h"

namespace kiln {

void FlickerEliminator::Attach(TForm* form) {
    KILN_ASSERT(m_control == NULL);
    m_control = form;
    m_previousWindowProc = form->WindowProc;
    form->WindowProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); };
}

void FlickerEliminator::Detach() {
    if (m_control == nullptr) return;
    m_control->WindowProc = m_previousWindowProc;
    m_control = nullptr;
    m_previousWindowProc = nullptr;
}

LRESULT FlickerEliminator::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Returning 1 reports the background as already erased.
    if (msg == WM_ERASEBKGND) return 1;
    return m_previousWindowProc(msg, wParam, lParam);
}

}  // namespace kiln
