#pragma once
// A plain container: a child window in its colour that holds controls. The tab key walks into it.
#include "component/CustomControl.h"

class TPanel : public TCustomControl {
public:
    explicit TPanel(TWinControl* parent) : TCustomControl(parent, "TPanel", WS_EX_CONTROLPARENT) {}
};
