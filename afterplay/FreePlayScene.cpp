#include "afterplay/FreePlayScene.h"

// Placeholder until free play is built.
FreePlayScene::FreePlayScene() = default;
void FreePlayScene::Update() {}
void FreePlayScene::Release() {}
