// The "Game" scene: one level played on the board, assembled in code (GameScene.cpp).
#pragma once

#include <memory>

#include "progress/SessionData.h"
#include "scenes/GameHud.h"

namespace engine {
class Camera;
}

namespace harfriz {

class WordMaker;

inline constexpr const char* kGameScene = "Game";

// What the scene holds for callers that drive it (tests, benchmarks).
struct GameScene {
    WordMaker* maker = nullptr;
    engine::Camera* camera = nullptr;
    GameHud hud;
};

// Builds the scene into the running world with the given level data (null: the board
// controller logs that it has none and does not start).
GameScene BuildGameScene(std::shared_ptr<SessionData> data);
// The scene builder: the shared level data (GameData()).
void BuildGameScene();

}  // namespace harfriz
