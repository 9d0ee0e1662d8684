#include "controls/AdvComboBox.h"

#include "component/ExeFolder.h"
#include "controls/VdSkin.h"
#include "gfx/PngReader.h"

AdvComboBox::AdvComboBox(TWinControl* parent, int x, int y, const ComboSkin& skin) {
    LoadPng(GetResourceFolder() + "combo_box_bg.png", enabledBackground);
    LoadPng(GetResourceFolder() + "combo_box_bg_un.png", disabledBackground);

    controls.push_back(CreateImageFromPng(parent, 0, 0, "combo_box_bg.png"));
    backgroundImage = static_cast<VdImage*>(controls.back().get());
    backgroundImage->SetBounds(x, y, backgroundImage->Width(), backgroundImage->Height());

    auto label = std::make_unique<TLabel>(parent);
    label->Font.SetName("Arial");
    label->Font.SetColor(kTextColor);
    label->Font.SetHeight(-11);
    label->Alignment = TAlignment::taLeftJustify;
    label->Layout = TTextLayout::tlCenter;
    label->SetAutoSize(false);
    label->SetBounds(x + 10, y - 3, 120, 28);
    label->Transparent = true;
    label->BringToFront();
    textLabel = label.get();
    controls.push_back(std::move(label));

    auto arrow = std::make_unique<VdButton>(parent);
    arrow->SetBounds(x + 138, y + 1, 0, 0);
    LoadAppearance(skin.background, arrow->Appearance(), x + 138, y + 1, "arrow_n.png", "arrow_d.png", "arrow_o.png",
                   "arrow_un.png");
    arrow->OnClick = [this](TControl*) { ArrowClick(); };
    arrowButton = arrow.get();
    controls.push_back(std::move(arrow));

    BuildPanel(skin, x, y + backgroundImage->Height() - 1);

    messageHook = Application().OnMessage.Add([this](MSG& msg, bool& handled) { AppMessage(msg, handled); });
    deactivateHook = Application().OnDeactivate.Add([this] { AppDeactivate(); });
}

AdvComboBox::~AdvComboBox() {
    listLayout.Detach();
    while (!controls.empty()) controls.pop_back();
}

void AdvComboBox::BuildPanel(const ComboSkin& skin, int x, int y) {
    auto dropDown = std::make_unique<TPanel>(backgroundImage->Parent());
    panel = dropDown.get();
    panel->SetVisible(false);
    panel->SetBounds(x, y, kPanelWidth, kPanelHeight);

    auto image = std::make_unique<TImage>(panel);
    image->SetBounds(0, 0, kPanelWidth, kPanelHeight);
    TBitmap& face = image->Picture.Bitmap;
    face.SetSize(kPanelWidth, kPanelHeight);
    face.Canvas().Draw(0, 0, skin.top);
    face.Canvas().Draw(0, kPanelHeight - skin.bottom.Height(), skin.bottom);
    face.Canvas().StretchDraw(RECT{0, 1, kPanelWidth, kPanelHeight - skin.bottom.Height()}, skin.body);
    face.Changed();
    dropDownImage = image.get();

    auto list = std::make_unique<TListBox>(panel);
    list->SetBounds(1, 2, kPanelWidth - 2, kPanelHeight - 4);
    list->Color = kListColor;
    list->Font.SetName("Arial");
    list->Font.SetColor(kTextColor);
    list->Font.SetHeight(-11);
    list->OnClick = [this](TControl*) { ListClick(); };
    list->BringToFront();
    listBox = list.get();
    listLayout.SelectionColor = kSelectionColor;
    listLayout.LeftMargin = 9;
    listLayout.Attach(listBox);

    // The panel first, so that emptying the list back to front frees its children before it.
    controls.push_back(std::move(dropDown));
    controls.push_back(std::move(image));
    controls.push_back(std::move(list));
}

std::string AdvComboBox::ItemText(int index) const { return index < 0 ? std::string() : listBox->Item(index); }

void AdvComboBox::ShowSelected(int index) {
    textLabel->SetCaption(ItemText(index));
    textLabel->BringToFront();
    if (OnChange) OnChange(listBox);
}

// The list's own selection may have changed without the box (emptying the list clears it), so
// the label is compared too: the box never goes on showing an item that is gone.
void AdvComboBox::SetItemIndex(int index) {
    if (index == listBox->ItemIndex() && textLabel->Caption() == ItemText(index)) return;
    listBox->SetItemIndex(index);
    ShowSelected(listBox->ItemIndex());
}

void AdvComboBox::SetEnabled(bool enabled) {
    arrowButton->SetEnabled(enabled);
    backgroundImage->Picture.Bitmap.Assign(enabled ? enabledBackground : disabledBackground);
    textLabel->Font.SetColor(enabled ? kTextColor : kDisabledTextColor);
}

void AdvComboBox::SetVisible(bool visible) {
    backgroundImage->SetVisible(visible);
    textLabel->SetVisible(visible);
    arrowButton->SetVisible(visible);
    panel->SetVisible(false);
}

void AdvComboBox::ArrowClick() {
    if (panel->Visible()) {
        panel->SetVisible(false);
        return;
    }
    // An empty list has nothing to choose.
    if (listBox->Count() == 0) return;
    PlacePanel();
    panel->BringToFront();
    panel->SetVisible(true);
    // The keys choose in the open list.
    listBox->SetFocus();
    if (OnDropDown) OnDropDown(listBox);
}

// Below the box, or above it where the screen ends below (a dialog dragged low).
void AdvComboBox::PlacePanel() {
    const int below = backgroundImage->Top() + backgroundImage->Height() - 1;
    POINT bottom = {0, below + kPanelHeight};
    ClientToScreen(backgroundImage->Parent()->Handle(), &bottom);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromPoint(bottom, MONITOR_DEFAULTTONEAREST), &monitor);
    const bool fits = bottom.y <= monitor.rcWork.bottom;
    panel->SetBounds(panel->Left(), fits ? below : backgroundImage->Top() - kPanelHeight + 1, kPanelWidth, kPanelHeight);
}

void AdvComboBox::ListClick() {
    if (listBox->ItemIndex() >= 0) ShowSelected(listBox->ItemIndex());
    panel->SetVisible(false);
}

void AdvComboBox::AppMessage(MSG& msg, bool& handled) {
    if (msg.message == WM_LBUTTONDOWN && panel->Visible() && msg.hwnd != listBox->Handle() &&
        msg.hwnd != arrowButton->Handle()) {
        panel->SetVisible(false);
        handled = true;
    }
}

void AdvComboBox::AppDeactivate() {
    if (panel->Visible()) panel->SetVisible(false);
}
