/*
 * Builds a combo box from separate controls on the parent: a background image, a caption label, an
 * arrow button and a hidden drop-down panel holding a framed image and a list, all owned in
 * m_controls. The arrow opens the panel below or above the box and focuses the list; a click in
 * the list shows the chosen item and closes the panel. Application hooks close the open panel on a
 * left press elsewhere or on deactivation.
 */
#include "controls/AdvComboBox.h"

#include "component/ExeFolder.h"
#include "controls/VdSkin.h"
#include "gfx/PngReader.h"

AdvComboBox::AdvComboBox(TWinControl* parent, int x, int y, const ComboSkin& skin) {
    // Both backgrounds are kept so SetEnabled can swap the image's bitmap without loading again.
    LoadPng(GetResourceFolder() + "combo_box_bg.png", m_enabledBackground);
    LoadPng(GetResourceFolder() + "combo_box_bg_un.png", m_disabledBackground);

    m_controls.push_back(CreateImageFromPng(parent, 0, 0, "combo_box_bg.png"));
    m_backgroundImage = static_cast<VdImage*>(m_controls.back().get());
    // The image keeps its own size and is moved to the box's position.
    m_backgroundImage->SetBounds(x, y, m_backgroundImage->Width(), m_backgroundImage->Height());

    auto label = std::make_unique<TLabel>(parent);
    label->Font.SetName("Arial");
    label->Font.SetColor(kTextColor);
    label->Font.SetHeight(-11);
    label->Alignment = TAlignment::taLeftJustify;
    label->Layout = TTextLayout::tlCenter;
    label->SetAutoSize(false);
    // With auto-size off the 120×28 area stays fixed whatever the caption; centred layout puts the
    // text in its middle.
    label->SetBounds(x + 10, y - 3, 120, 28);
    label->Transparent = true;
    label->BringToFront();
    m_textLabel = label.get();
    m_controls.push_back(std::move(label));

    auto arrow = std::make_unique<VdButton>(parent);
    arrow->SetBounds(x + 138, y + 1, 0, 0);
    LoadAppearance(skin.background, arrow->Appearance(), x + 138, y + 1, "arrow_n.png", "arrow_d.png", "arrow_o.png",
                   "arrow_un.png");
    arrow->OnClick = [this](TControl*) { ArrowClick(); };
    m_arrowButton = arrow.get();
    m_controls.push_back(std::move(arrow));

    // The panel's top row overlaps the box's bottom row by one pixel.
    BuildPanel(skin, x, y + m_backgroundImage->Height() - 1);

    m_messageHook = Application().OnMessage.Add([this](MSG& msg, bool& handled) { AppMessage(msg, handled); });
    m_deactivateHook = Application().OnDeactivate.Add([this] { AppDeactivate(); });
}

AdvComboBox::~AdvComboBox() {
    // The list layout lets go of the list before the controls, the list among them, are freed.
    m_listLayout.Detach();
    while (!m_controls.empty()) m_controls.pop_back();
}

void AdvComboBox::BuildPanel(const ComboSkin& skin, int x, int y) {
    // The panel sits on the box's parent, beside the box's other controls.
    auto dropDown = std::make_unique<TPanel>(m_backgroundImage->Parent());
    m_panel = dropDown.get();
    m_panel->SetVisible(false);
    m_panel->SetBounds(x, y, kPanelWidth, kPanelHeight);

    auto image = std::make_unique<TImage>(m_panel);
    image->SetBounds(0, 0, kPanelWidth, kPanelHeight);
    TBitmap& face = image->Picture.Bitmap;
    face.SetSize(kPanelWidth, kPanelHeight);
    face.Canvas().Draw(0, 0, skin.top);
    face.Canvas().Draw(0, kPanelHeight - skin.bottom.Height(), skin.bottom);
    // Top and bottom strips are drawn as they are and the body stretched between them, from row 1
    // down to the bottom strip.
    face.Canvas().StretchDraw(RECT{0, 1, kPanelWidth, kPanelHeight - skin.bottom.Height()}, skin.body);
    face.Changed();
    m_dropDownImage = image.get();

    auto list = std::make_unique<TListBox>(m_panel);
    // A frame of the panel image stays visible around the list: 1 pixel at the sides, 2 at top and
    // bottom.
    list->SetBounds(1, 2, kPanelWidth - 2, kPanelHeight - 4);
    list->Color = kListColor;
    list->Font.SetName("Arial");
    list->Font.SetColor(kTextColor);
    list->Font.SetHeight(-11);
    list->OnClick = [this](TControl*) { ListClick(); };
    list->BringToFront();
    m_listBox = list.get();
    m_listLayout.SelectionColor = kSelectionColor;
    m_listLayout.LeftMargin = 9;
    m_listLayout.Attach(m_listBox);

    // The panel first, so that emptying the list back to front frees its children before it.
    m_controls.push_back(std::move(dropDown));
    m_controls.push_back(std::move(image));
    m_controls.push_back(std::move(list));
}

// -1, no selection, shows an empty caption.
std::string AdvComboBox::ItemText(int index) const { return index < 0 ? std::string() : m_listBox->Item(index); }

void AdvComboBox::ShowSelected(int index) {
    m_textLabel->SetCaption(ItemText(index));
    m_textLabel->BringToFront();
    if (OnChange) OnChange(m_listBox);
}

// The list's own selection may have changed without the box (emptying the list clears it), so
// the label is compared too: the box never goes on showing an item that is gone.
void AdvComboBox::SetItemIndex(int index) {
    if (index == m_listBox->ItemIndex() && m_textLabel->Caption() == ItemText(index)) return;
    m_listBox->SetItemIndex(index);
    // Reads the index back, since the list turns an out-of-range value into -1.
    ShowSelected(m_listBox->ItemIndex());
}

void AdvComboBox::SetEnabled(bool enabled) {
    m_arrowButton->SetEnabled(enabled);
    m_backgroundImage->Picture.Bitmap.Assign(enabled ? m_enabledBackground : m_disabledBackground);
    m_textLabel->Font.SetColor(enabled ? kTextColor : kDisabledTextColor);
}

void AdvComboBox::SetVisible(bool visible) {
    m_backgroundImage->SetVisible(visible);
    m_textLabel->SetVisible(visible);
    m_arrowButton->SetVisible(visible);
    // The panel is closed whether the box is shown or hidden.
    m_panel->SetVisible(false);
}

void AdvComboBox::ArrowClick() {
    if (m_panel->Visible()) {
        m_panel->SetVisible(false);
        return;
    }
    // An empty list has nothing to choose.
    if (m_listBox->Count() == 0) return;
    PlacePanel();
    m_panel->BringToFront();
    m_panel->SetVisible(true);
    // The keys choose in the open list.
    m_listBox->SetFocus();
    if (OnDropDown) OnDropDown(m_listBox);
}

// Below the box, or above it where the screen ends below (a dialog dragged low).
void AdvComboBox::PlacePanel() {
    const int below = m_backgroundImage->Top() + m_backgroundImage->Height() - 1;
    POINT bottom = {0, below + kPanelHeight};
    ClientToScreen(m_backgroundImage->Parent()->Handle(), &bottom);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromPoint(bottom, MONITOR_DEFAULTTONEAREST), &monitor);
    // Example: a box at client y 300, 20 high, opens at 319; if 319 plus the panel height passes
    // the work area's bottom on screen, it opens at 301 minus the panel height instead.
    const bool fits = bottom.y <= monitor.rcWork.bottom;
    m_panel->SetBounds(m_panel->Left(), fits ? below : m_backgroundImage->Top() - kPanelHeight + 1, kPanelWidth, kPanelHeight);
}

void AdvComboBox::ListClick() {
    // With no selection the panel just closes and the caption stays.
    if (m_listBox->ItemIndex() >= 0) ShowSelected(m_listBox->ItemIndex());
    m_panel->SetVisible(false);
}

void AdvComboBox::AppMessage(MSG& msg, bool& handled) {
    // A left press on any other window while the panel is open closes it and marks the press
    // handled; the arrow is left out so that its own click closes the open panel through
    // ArrowClick.
    if (msg.message == WM_LBUTTONDOWN && m_panel->Visible() && msg.hwnd != m_listBox->Handle() &&
        msg.hwnd != m_arrowButton->Handle()) {
        m_panel->SetVisible(false);
        handled = true;
    }
}

void AdvComboBox::AppDeactivate() {
    if (m_panel->Visible()) m_panel->SetVisible(false);
}
