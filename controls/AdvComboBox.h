#pragma once
// The skinned drop-down list (the profile box), assembled from ordinary controls on its form: a
// background image, a text label, an arrow button, and a drop-down panel with an owner-drawn
// list. A press anywhere else while the list is open closes it and does nothing more, and so
// does switching to another application.
#include "component/Application.h"
#include "component/Image.h"
#include "component/Label.h"
#include "component/ListBox.h"
#include "component/Panel.h"
#include "controls/VdButton.h"
#include "controls/VdImage.h"
#include "kiln/widget/layout/source/TListBoxLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the box is skinned with: the background it lies on (the arrow is blended over it) and
// the three strips the drop-down panel is painted from.
struct ComboSkin {
    TBitmap& background;
    TBitmap& top;
    TBitmap& body;
    TBitmap& bottom;
};

class AdvComboBox {
public:
    static constexpr TColor kTextColor = 0xDADADA;
    static constexpr TColor kDisabledTextColor = 0x808080;
    static constexpr TColor kListColor = 0x362C2C;
    static constexpr TColor kSelectionColor = 0xC75080;
    static constexpr int kPanelWidth = 165;
    static constexpr int kPanelHeight = 78;

    // Throws EFOpenError when a skin file cannot be opened.
    AdvComboBox(TWinControl* parent, int x, int y, const ComboSkin& skin);
    ~AdvComboBox();
    AdvComboBox(const AdvComboBox&) = delete;
    AdvComboBox& operator=(const AdvComboBox&) = delete;

    TListBox& Items() { return *m_listBox; }
    int ItemIndex() const { return m_listBox->ItemIndex(); }
    void SetItemIndex(int index);
    const std::string& Text() const { return m_textLabel->Caption(); }
    void SetEnabled(bool enabled);
    // Every part but the drop-down panel, which this always closes.
    void SetVisible(bool visible);
    bool DroppedDown() const { return m_panel->Visible(); }

    VdButton& ArrowButton() { return *m_arrowButton; }
    TPanel& DropDownPanel() { return *m_panel; }

    std::function<void(TListBox*)> OnDropDown;
    std::function<void(TListBox*)> OnChange;

private:
    void BuildPanel(const ComboSkin& skin, int x, int y);
    // The item's text; empty for -1.
    std::string ItemText(int index) const;
    void ShowSelected(int index);
    void PlacePanel();
    void ArrowClick();
    void ListClick();
    void AppMessage(MSG& msg, bool& handled);
    void AppDeactivate();

    // In creation order; emptied back to front, so the panel's children go first.
    std::vector<std::unique_ptr<TControl>> m_controls;
    VdButton* m_arrowButton = nullptr;
    TListBox* m_listBox = nullptr;
    TBitmap m_enabledBackground;
    TBitmap m_disabledBackground;
    VdImage* m_backgroundImage = nullptr;
    TImage* m_dropDownImage = nullptr;
    TLabel* m_textLabel = nullptr;
    TPanel* m_panel = nullptr;
    kiln::TCustomListBoxLayout m_listLayout;
    TMulticastEvent<MSG&, bool&>::Subscription m_messageHook;
    TMulticastEvent<>::Subscription m_deactivateHook;
};
