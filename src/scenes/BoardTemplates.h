// The board's templates and a minimal board assembly.
//
// The templates are the "scene data" of the board's pieces: their object trees, default
// looks and clips. The game scene uses them as they are or restyles them; tests, tools and
// benchmarks build the minimal board with BuildBoard.
//
// Object trees:
//   WordCell:          WordCell + TextMesh (the letter; not drawn, the tile draws it)
//   WordCellAnimated:  WordCellAnimated + Animation ("WordCellSeleced", "WordCellUnSeleced",
//                      "WordCellHint", "WordCellWrong"), child "Body" (what the clips move)
//                      with "BgBack", "Bg" (sprites), "Shadow", "Text" (text meshes)
//   WordAnswerPack:    WordAnswerPack + Animation ("WordAnswerTrue"), children
//                      "SeperateView" (with "BgRound" and the slots) and "CompleteView"
//                      (with "BgComplete", "CompleteWordShadow", "CompleteWord")
//   SeperateLetterUI:  SeperateLetterUI + Animation ("WordCellHint"), children "Slot"
//                      (sprite), "Text" (hidden target letter), "TextAnim" (flying letter)
//   CurrentWordShower: CurrentWordShower, children "Bg" (sliced sprite), "Shadow", "Text"
#pragma once

#include <memory>

#include "progress/SessionData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Prefab.h"

namespace harfriz {

class WordMaker;

std::shared_ptr<engine::Prefab> MakeCellPrefab();
std::shared_ptr<engine::Prefab> MakeTilePrefab();
std::shared_ptr<engine::Prefab> MakeSeperateLetterPrefab();
// Rows whose slots come from `letterPrefab` (MakeSeperateLetterPrefab() when null).
std::shared_ptr<engine::Prefab> MakeAnswerPackPrefab(std::shared_ptr<const engine::Prefab> letterPrefab = nullptr);
std::shared_ptr<engine::Prefab> MakeCurrentWordShowerPrefab();

// The four tile clips and the row's "WordAnswerTrue", for restyled templates.
engine::AnimationClip TileSelectedClip();
engine::AnimationClip TileUnselectedClip();
engine::AnimationClip TileHintClip();
engine::AnimationClip TileWrongClip();
engine::AnimationClip AnswerTrueClip();

struct BoardOptions {
    std::shared_ptr<SessionData> datas;
    std::string yeFrom = SessionData::kYeFrom;
    std::string yeTo = SessionData::kYeTo;
    // A camera tagged "MainCamera" with a GameCamera framing the board (at z = -10).
    bool camera = true;
    // The answer list root, the current word display and the extra-words collection.
    bool answerList = true;
};

// The main camera, the answer root, the current word display, the extra-words window and
// the WordMaker with its templates, at the scene root. The controller starts with the
// next frame like any behaviour (its start hook loads the level), or a caller drives it
// directly (LoadLevelData, SetCells) without stepping.
WordMaker* BuildBoard(const BoardOptions& options);

}  // namespace harfriz
