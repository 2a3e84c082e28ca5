#include "play/PlayScene.h"

#include "app/GameState.h"

// Placeholder until play is built: it only honours the quit request.
PlayScene::PlayScene() = default;
PlayScene::~PlayScene() = default;

void PlayScene::Update()
{
    if (Game.QuitRequested) Game.SceneState = 11;
}
