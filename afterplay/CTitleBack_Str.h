// The upper caption of the all-stages-cleared screen, "Back to title"
// (TitleBack.png): Up highlights it, Down dims it; Down is read last, so
// holding both dims it. Owned by ClearScene. Main thread only.
#pragma once

#include "afterplay/CClearStr.h"

class CTitleBack_Str : public CClearStr {
public:
    using CClearStr::CClearStr;

    void Update() override;
    void Draw() override;
};
