#include "afterplay/ClearScene.h"

// Placeholder until the cleared screen is built.
ClearScene::ClearScene() = default;
void ClearScene::Update() {}
void ClearScene::Release() {}
