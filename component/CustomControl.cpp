/*
 * A windowed control's life and message handling. The constructor registers it with its parent,
 * and the window is made either then or by a later CreateHandle. Bounds, visibility, enabled
 * state, tab stop, region and hint are kept in members, applied to the window if one exists, and
 * applied again when it is made. KindMessage is the entry for messages: mouse messages feed the
 * tooltip, the capture and click logic and the virtual handlers; key messages drive tab navigation
 * and the key handlers; WM_SETCURSOR gives the hand cursor.
 */
#include "component/CustomControl.h"

#include "component/DynamicLink.h"

#include <algorithm>
#include <commctrl.h>
#include <vector>
#include <windowsx.h>

namespace {

UniqueRegion CopyRegion(HRGN region) {
    // The caller's region stays the caller's: an empty region is made and the other's shape copied
    // into it.
    UniqueRegion copy(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(copy.get(), region, nullptr, RGN_COPY);
    return copy;
}

using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

TOOLINFOA ToolInfo(HWND control, const std::string& hint) {
    // With TTF_IDISHWND the tool is the control's whole window, identified by its handle. The text
    // pointer borrows the string's buffer, so the info is sent at once while the string lives.
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = control;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = const_cast<char*>(hint.c_str());
    return info;
}

// The common controls are loaded when the first tooltip is made, not at start: most runs never
// rest the mouse on a control with a hint. The library stays for the life of the process.
bool TooltipClassReady() {
    // A function-local static runs the loader once and keeps its result, so a failed load is not
    // retried. The library is loaded by full path from the system directory. A length of 0 is a
    // failure, and MAX_PATH or more means the buffer was too short.
    static const bool ready = [] {
        char folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return false;
        const HMODULE library = LoadLibraryAt(std::string(folder) + "\\comctl32.dll").release();
        const auto init = ProcAddress<InitCommonControlsExFn>(library, "InitCommonControlsEx");
        const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES};
        return init != nullptr && init(&classes) != FALSE;
    }();
    return ready;
}

}  // namespace

TCustomControl::TCustomControl(TWinControl* parent, const char* className, DWORD exStyle)
    : TControl(parent), m_className(className), m_exStyle(exStyle) {
    // Being listed here fixes the control's place in its parent's list, which is the tab order
    // CollectTabStops walks.
    parent->InsertWinControl(this);
    if (parent->Handle() != nullptr && parent->ChildHandlesWithParent()) CreateHandle();
}

TCustomControl::~TCustomControl() {
    // The tooltip was made with this window as its owner, so it goes first. The window goes next,
    // and only then does the parent stop listing the control.
    m_tooltip.reset();
    DestroyHandle();
    Parent()->RemoveWinControl(this);
}

void TCustomControl::CreateHandle() {
    // Does nothing if the window exists or the parent has none, so repeated calls do nothing.
    if (Handle() != nullptr || Parent()->Handle() == nullptr) return;
    WindowArgs args;
    args.className = m_className;
    // Without CS_DBLCLKS the system sends no WM_LBUTTONDBLCLK at all; csDoubleClicks only decides
    // how such messages are handled.
    args.classStyle = CS_DBLCLKS;
    args.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (m_visible ? WS_VISIBLE : 0) |
                 (m_enabled ? 0 : WS_DISABLED) | (m_tabStop ? WS_TABSTOP : 0);
    args.exStyle = m_exStyle;
    args.x = Left();
    args.y = Top();
    args.width = Width();
    args.height = Height();
    args.parent = Parent()->Handle();
    CreateFromArgs(args);
    // A later control lies over the earlier ones, as graphic controls do.
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // No redraw is needed, because the window is new. Child windows are made only now, because
    // they need this window as their parent.
    ApplyRegion(false);
    UpdateHint();
    CreateChildHandles();
}

void TCustomControl::SetBounds(int left, int top, int width, int height) {
    // CanResize may change width and height through its references, for example raising a width of
    // 5 to 10; the new bounds then use 10.
    if (!CanResize(width, height)) return;
    const RECT bounds = {left, top, left + width, top + height};
    if (EqualRect(&bounds, &m_bounds)) return;
    // A move alone skips Resize: SetLeft(20) from 10 at the same size gives resized false.
    const bool resized = width != Width() || height != Height();
    m_bounds = bounds;
    // The bounds are kept even without a window, so CreateHandle places the window from them.
    if (Handle() != nullptr) SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (resized) Resize();
}

bool TCustomControl::CanResize(int&, int&) { return true; }

void TCustomControl::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    // SW_SHOWNA shows the window without activating it.
    if (Handle() != nullptr) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void TCustomControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (Handle() != nullptr) EnableWindow(Handle(), enabled ? TRUE : FALSE);
}

void TCustomControl::BringToFront() {
    if (Handle() != nullptr) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomControl::Invalidate() {
    if (Handle() != nullptr) InvalidateRect(Handle(), nullptr, FALSE);
}

void TCustomControl::Repaint() {
    Invalidate();
    if (Handle() != nullptr) UpdateWindow(Handle());
}

void TCustomControl::SetTabStop(bool tabStop) {
    m_tabStop = tabStop;
    if (Handle() == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
    // The style bit is changed in place. Without a window only the flag is kept, and CreateHandle
    // uses it.
    SetWindowLongPtrA(Handle(), GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
}

bool TCustomControl::Focused() const { return Handle() != nullptr && GetFocus() == Handle(); }

void TCustomControl::SetFocus() {
    if (Handle() != nullptr) ::SetFocus(Handle());
}

void TCustomControl::SetHint(const std::string& hint) {
    m_hint = hint;
    UpdateHint();
}

void TCustomControl::SetShowHint(bool showHint) {
    m_showHint = showHint;
    UpdateHint();
}

void TCustomControl::SetWindowRegion(HRGN region, bool redraw) {
    // A copy is kept, so the caller still owns the region it passed; null clears it.
    m_region = region != nullptr ? CopyRegion(region) : UniqueRegion();
    ApplyRegion(redraw);
}

// Setting a region costs a redraw of the window, so a window without one is left alone.
void TCustomControl::ApplyRegion(bool redraw) {
    // m_windowHasRegion records whether the window now has a region. If a region was set and is
    // then cleared, m_region is empty but the flag is true, so SetWindowRgn gets null, which
    // removes the region, and the flag becomes false.
    if (Handle() == nullptr || (!m_region && !m_windowHasRegion)) return;
    // The system takes the region it is given, so m_region keeps its own copy for a window made
    // later.
    UniqueRegion copy = m_region ? CopyRegion(m_region.get()) : UniqueRegion();
    m_windowHasRegion = static_cast<bool>(m_region);
    // The window owns the region it was given.
    if (SetWindowRgn(Handle(), static_cast<HRGN>(copy.get()), redraw ? TRUE : FALSE) != 0) copy.release();
}

// One tooltip per control that shows a hint, made at the first mouse message that could show it;
// it is fed the control's mouse messages.
void TCustomControl::UpdateHint() {
    // Without a hint the tooltip is destroyed. With one, an existing tooltip gets the new text;
    // otherwise nothing happens until RelayToTooltip makes one.
    if (!WantsHint()) {
        m_tooltip.reset();
        return;
    }
    TOOLINFOA info = ToolInfo(Handle(), m_hint);
    if (m_tooltip) SendMessageA(m_tooltip.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

bool TCustomControl::WantsHint() const { return Handle() != nullptr && m_showHint && !m_hint.empty(); }

void TCustomControl::MakeTooltip() {
    if (!TooltipClassReady()) return;
    // TTS_ALWAYSTIP shows tips even when the window is inactive, and TTS_NOPREFIX shows an
    // ampersand as it stands.
    m_tooltip.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                                   0, 0, 0, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr));
    TOOLINFOA info = ToolInfo(Handle(), m_hint);
    if (m_tooltip) SendMessageA(m_tooltip.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void TCustomControl::RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam) {
    // When the class could not be loaded, MakeTooltip returns at once, because TooltipClassReady's
    // answer is cached.
    if (!m_tooltip && WantsHint()) MakeTooltip();
    if (!m_tooltip) return;
    MSG relayed = {Handle(), msg, wParam, lParam, 0, {0, 0}};
    SendMessageA(m_tooltip.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void TCustomControl::TrackMouseLeave() {
    // TME_LEAVE asks for a single leave message, so tracking must be asked for again after each
    // one.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, Handle(), HOVER_DEFAULT};
    TrackMouseEvent(&track);
}

void TCustomControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TCustomControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TCustomControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TCustomControl::DoExit() {
    if (OnExit) OnExit(this);
}

namespace {

// The controls that take the focus by the tab key, depth first in the order they were made.
void CollectTabStops(const TWinControl& container, std::vector<TCustomControl*>& stops) {
    for (TCustomControl* control : container.WinControls()) {
        HWND window = control->Handle();
        if (control->TabStop() && window != nullptr && IsWindowVisible(window) && IsWindowEnabled(window))
            stops.push_back(control);
        CollectTabStops(*control, stops);
    }
}

}  // namespace

// Tab order is the order the controls were made in; the system's own walk would follow the
// z-order, in which later controls lie on top.
void TCustomControl::SelectNextTabStop(bool backward) {
    // Climbs to the first parent that is not a TCustomControl, so tab stops span that parent's
    // whole tree of controls.
    TWinControl* root = Parent();
    while (auto* control = dynamic_cast<TCustomControl*>(root)) root = control->Parent();
    std::vector<TCustomControl*> stops;
    CollectTabStops(*root, stops);
    const auto at = std::find(stops.begin(), stops.end(), this);
    // If this control is not a tab stop, for example because it is hidden or TabStop is off, the
    // focus stays.
    if (stops.empty() || at == stops.end()) return;
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    // Adding count - 1 steps back one place modulo count. With 4 stops, going backward from index
    // 0 gives (0 + 3) % 4 = 3, and going forward from 3 gives 4 % 4 = 0.
    const std::ptrdiff_t next = ((at - stops.begin()) + (backward ? count - 1 : 1)) % count;
    stops[static_cast<size_t>(next)]->SetFocus();
}

bool TCustomControl::KindMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    if (MouseMessage(msg, wParam, lParam) || KeyMessage(msg, wParam)) return true;
    // Only the client area gets the hand; borders keep the default. Returning TRUE stops the
    // default handling from setting the cursor again.
    if (msg == WM_SETCURSOR && Cursor == TCursor::crHandPoint && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        result = TRUE;
        return true;
    }
    return false;
}

// As a button does: the left button captures the mouse, and a release over the control that
// follows a press on it is a click (before the release's own event).
bool TCustomControl::MouseMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only moves and plain button messages are relayed; double-click messages are not in the
    // button table.
    if (msg == WM_MOUSEMOVE || FindMouseButtonMessage(msg) != nullptr) RelayToTooltip(msg, wParam, lParam);
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const TShiftState shift = ShiftFromMouseKeys(wParam);
    if (msg == WM_MOUSEMOVE) {
        MouseMove(shift, x, y);
        return true;
    }
    // Losing capture cancels a pending click. Returning false lets default processing go on.
    if (msg == WM_CAPTURECHANGED) {
        m_clicked = false;
        return false;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        // With double clicks off, the message is handled as a second plain press, so two quick
        // clicks give two Click calls.
        if ((ControlStyle & csDoubleClicks) == 0) return MouseMessage(WM_LBUTTONDOWN, wParam, lParam);
        SetCapture(Handle());
        DblClick();
        // m_clicked is not set here, so the release after a double click does not call Click.
        MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
        return true;
    }
    const TMouseButtonMessage* button = FindMouseButtonMessage(msg);
    if (button == nullptr) return false;
    const bool left = button->button == TMouseButton::mbLeft;
    if (button->down) {
        if (left) {
            SetCapture(Handle());
            m_clicked = true;
        }
        MouseDown(button->button, shift, x, y);
        return true;
    }
    if (left) {
        // ReleaseCapture sends WM_CAPTURECHANGED, which clears m_clicked, so the flag is read
        // before that happens.
        const bool clicked = m_clicked;
        m_clicked = false;
        if (GetCapture() == Handle()) ReleaseCapture();
        RECT client;
        GetClientRect(Handle(), &client);
        const POINT point = {x, y};
        // Because the mouse was captured, the release can lie outside: press at 5,5, release at
        // -3,5 gives no Click, but MouseUp still gets -3,5.
        if (clicked && PtInRect(&client, point)) Click();
    }
    // Every button gets MouseUp; only the left button can click.
    MouseUp(button->button, shift, x, y);
    return true;
}

bool TCustomControl::KeyMessage(UINT msg, WPARAM wParam) {
    WORD key = static_cast<WORD>(wParam);
    switch (msg) {
    case WM_KEYDOWN:
        // Tab without Ctrl or Alt moves the focus (backward with Shift) and never reaches KeyDown.
        if (key == VK_TAB && (KeyboardShiftState() & (ssCtrl | ssAlt)) == 0) {
            SelectNextTabStop((KeyboardShiftState() & ssShift) != 0);
            return true;
        }
        KeyDown(key, KeyboardShiftState());
        return true;
    case WM_KEYUP:
        KeyUp(key, KeyboardShiftState());
        return true;
    case WM_CHAR: {
        // The tab was handled on key down, so its character message is swallowed as well.
        if (wParam == '\t') return true;
        char character = static_cast<char>(wParam);
        KeyPress(character);
        return true;
    }
    case WM_SETFOCUS:
        DoEnter();
        return true;
    case WM_KILLFOCUS:
        DoExit();
        return true;
    default:
        return false;
    }
}
