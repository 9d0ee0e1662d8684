#pragma once
// The warning shown when something else gave the power button its action back: a skinned,
// colour-keyed, top-most message box in the top-left corner of the screen. OK and the close
// button only hide it; it never ends the program and stores nothing. Its window exists from
// start-up; its skin, button images and texts are made when it first shows.
#include "component/Form.h"
#include "component/Image.h"
#include "component/Label.h"
#include "controls/VdButton.h"
#include "controls/VdButtonTx.h"
#include "kiln/widget/Source/Flicker.h"
#include "kiln/widget/Source/LayeredWindow.h"

#include <string>

class TPwrBtnChangeFrom : public TForm {
public:
    static constexpr TColor kTextColor = 0xD5C4C8;
    static constexpr int kScreenLeft = 10;
    static constexpr int kScreenTop = 10;

    TPwrBtnChangeFrom();
    ~TPwrBtnChangeFrom() override;

    // Top-most at (10, 10) with the text; again while visible only replaces the text and moves it back.
    // The first show makes the contents: throws EFOpenError or EComponentError when a skin file
    // cannot be read.
    void ShowText(const std::string& text);

    TImage Background;
    TLabel Message;
    VdButtonTx OkButton;
    VdButton CloseButton;

protected:
    void CreateParams(WindowArgs& params) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool ChildHandlesWithParent() const override { return m_contentsMade; }

private:
    void SetDesignedProperties();
    void MakeContents();

    bool m_contentsMade = false;

    kiln::TLayeredFormMaker m_layeredMaker;
    kiln::FlickerEliminator m_flicker;
};

extern TPwrBtnChangeFrom* g_PwrBtnChangeFrom;
