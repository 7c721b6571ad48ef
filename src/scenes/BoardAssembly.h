// The board as the game scene has it: the main camera framing the board, the answer list
// root, the current word, the extra-words window and the WordMaker with the game's templates
// (scenes/GameLook.h) and sounds. The game scene adds its backdrop, heads-up display,
// tutorial and end page around it; tests, tools and benchmarks use it as it is, so they play
// on the objects the player sees.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "progress/SessionData.h"
#include "scenes/ExtraWordsTemplates.h"

namespace engine {
class Camera;
}

namespace harfriz {

class CurrentWordShower;
class ExtraWordsWindow;
class WordMaker;

struct BoardOptions {
    std::shared_ptr<SessionData> datas;
    std::string yeFrom = SessionData::kYeFrom;
    std::string yeTo = SessionData::kYeTo;
    // The main camera (tagged "MainCamera", with a GameCamera framing the board). Without it
    // the caller provides a main camera of its own.
    bool camera = true;
    // The answer list root, the current word and the extra-words window.
    bool answerList = true;
    // Where the extra-words bonus coins fly to (the heads-up coin counter).
    ExtraWordsLook extraWords;
};

struct BoardParts;
// Scene pieces made after the camera, the answer root and the current word but before the
// controller, so that they start before it does (the game scene's display and wallet). It
// may still change the options the rest is built with (the extra-words look).
using BeforeController = std::function<void(BoardParts&, BoardOptions&)>;

struct BoardParts {
    WordMaker* maker = nullptr;
    engine::Camera* camera = nullptr;  // null without options.camera
    engine::SceneObject* answersRoot = nullptr;
    CurrentWordShower* currentWord = nullptr;
    ExtraWordsWindow* extraWords = nullptr;
};

// Builds the board at the scene root. The controller starts with the next frame like any
// behaviour (its start hook loads the level), or a caller drives it directly
// (LoadLevelData, SetCells) without stepping.
BoardParts BuildBoardParts(BoardOptions options, const BeforeController& before = nullptr);
inline WordMaker* BuildBoard(const BoardOptions& options) {
    return BuildBoardParts(options).maker;
}

}  // namespace harfriz
