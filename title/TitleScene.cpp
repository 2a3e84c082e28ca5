#include "title/TitleScene.h"

#include "app/GameState.h"

// Placeholder until the title is built: it only honours the quit request.
TitleScene::TitleScene() = default;

void TitleScene::Update()
{
    if (Game.QuitRequested) Game.SceneState = 11;
}

void TitleScene::Release() {}
