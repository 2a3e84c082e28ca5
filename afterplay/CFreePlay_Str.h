// The lower caption of the all-stages-cleared screen, "Free play"
// (FreePlay.png): Down highlights it, Up dims it; Down is read last, so
// holding both highlights it. Owned by ClearScene. Main thread only.
#pragma once

#include "afterplay/CClearStr.h"

class CFreePlay_Str : public CClearStr {
public:
    using CClearStr::CClearStr;

    void Update() override;
    void Draw() override;
};
