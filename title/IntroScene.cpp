#include "title/IntroScene.h"

// Placeholder until the rule screen is built.
IntroScene::IntroScene() = default;
void IntroScene::Update() {}
void IntroScene::Release() {}
