// createTitleScene and titleScene: the title picture fading in, the jumping
// characters and the New Start / Continue menu. Confirm sends the characters
// flying into the camera; the first to arrive starts the fade-out to the rule
// screen (createIntroScene). A quit request fades the title out to the closing state
// (closingScene). Owned by App; owns the character group, the camera and the two
// captions. Its flags live in Game (TitleDecided, TitleLeaving, TitleFadingIn),
// shared with the characters and captions; Game.TitleModelOpacity carries over
// from one visit to the next. Main thread only.
#pragma once

#include <cstdint>

class CTitleChara;
class TitleCamera;
class CContinued;
class CNewStart;

class TitleScene {
public:
    TitleScene();          // Create: reads the progress file, starts the title music
    ~TitleScene();
    TitleScene(const TitleScene&) = delete;
    TitleScene& operator=(const TitleScene&) = delete;

    void Update();         // one frame, drawing included
    void Release();        // destroys what Create made, stops the music

    CTitleChara* chara = nullptr;      // the character group
    TitleCamera* camera = nullptr;
    CContinued* continued = nullptr;
    CNewStart* newStart = nullptr;
    std::int32_t alpha = 0;            // 0 at creation, 255 when fully shown

private:
    void Draw();
    void DestroyObjects();
};
