// createClearedScene and clearedScene: all thirty stages are cleared. The picture
// "Clear.jpg" with two big jumping characters and the choice Back to title /
// Free play; the first press of confirm fades the scene out towards the
// chosen scene (createTitleScene or createFreePlayScene), a quit request towards closingScene. Plays
// the third music track. Owned by App; owns the two captions, the character
// group and the camera. Its confirm flag (Game.ClearDecided) is shared with
// the captions; Game.ClearModelOpacity carries over from one visit to the
// next. Main thread only.
#pragma once

#include <cstdint>

class CClearChara;
class CFreePlay_Str;
class CTitleBack_Str;
class PlayCamera;

class ClearScene {
public:
    ClearScene();          // Create: the captions, the characters, the camera, the music
    ~ClearScene();
    ClearScene(const ClearScene&) = delete;
    ClearScene& operator=(const ClearScene&) = delete;

    void Update();         // one frame, drawing included
    void Release();        // destroys what Create made; the music was stopped by the fade

    CFreePlay_Str* freePlay = nullptr;     // the lower caption
    CTitleBack_Str* titleBack = nullptr;   // the upper caption
    CClearChara* chara = nullptr;          // the character group
    PlayCamera* camera = nullptr;
    std::int32_t alpha = 0;                // blend value of the picture, 255 at creation

private:
    void Draw();
    void DestroyObjects();
};
