// The look of the game scene, in one place: its palette, draw orders and screen plan, and
// the board's templates (cell, tile, answer row and slot, current word) with their clips.
// The game scene and the tests both build the board from these (scenes/BoardAssembly.h).
//
// Cell:          "WordCell" (WordCell, TextMesh: the letter, not drawn; the tile draws it)
// Tile:          "WordCellAnimated" (Animation, WordCellAnimated) / "Body" (what the clips move)
//                with "Bg" (the tile, both of the tile's background layers), "Selected" and
//                "Wrong" (tile overlays the clips switch on and fade), "Shadow" and "Text"
// Answer row:    "WordAnswerPack" (Animation, WordAnswerPack, RowBacking) / "SeperateView"
//                with "Back", "BgRound" and the slots; "CompleteView" with "BgComplete",
//                "CompleteWordShadow" and "CompleteWord"
// Answer slot:   "SeperateLetterUI" (Animation, SeperateLetterUI) / "Slot", "Text", "TextAnim"
// Current word:  "CurrentWordShower" / "Bg", "Shadow", "Text"
// Cursor:        "BoardCursor" (SpriteRenderer: the ring around the keyboard's letter)
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Prefab.h"

namespace harfriz {
class WordAnswerPack;
class WordCellAnimated;
}  // namespace harfriz

namespace harfriz::look {

struct Colors {
    static constexpr engine::Color Ink{0.184f, 0.294f, 0.408f, 1};         // #2F4B68, letters
    static constexpr engine::Color InkShadow{0.11f, 0.17f, 0.23f, 0.22f};  // text drop shadows
    static constexpr engine::Color Emboss{1, 1, 1, 0.75f};                 // light edge under tile letters
    static constexpr engine::Color Hint{0.62f, 0.93f, 0.78f, 1};           // magnifier-marked tile
    static constexpr engine::Color HintLetter{0.62f, 0.96f, 0.82f, 1};     // light-marked slot letter
    static constexpr engine::Color White{1, 1, 1, 1};
    static constexpr engine::Color Black{0, 0, 0, 1};                   // letters in high contrast
    static constexpr engine::Color Sky{0.55f, 0.78f, 0.93f, 1};         // behind the backdrop art
    static constexpr engine::Color PausePlate{0.16f, 0.27f, 0.36f, 1};  // over the board while paused
};

// Sorting orders of the world drawing, back to front, and of the scene's canvases.
struct Order {
    static constexpr int Backdrop = -100;
    static constexpr int BlurLayer = -90;
    static constexpr int Tile = 10;         // 10..15, the keyboard cursor 16
    static constexpr int Row = 20;          // 20..26
    static constexpr int CurrentWord = 40;  // 40..42
    // Over the board and under the heads-up display (order 0): the pause plate.
    static constexpr int PauseCanvas = -5;
    // Canvases over the heads-up display (order 0), back to front; the dialogs take 30.
    static constexpr int ExtraWordsCanvas = 10;
    static constexpr int TutorialCanvas = 15;
    static constexpr int EndPageCanvas = 20;
};

// The screen plan, for a phone held upright (fractions of the screen height, bottom up):
// hint buttons 0-0.12, board from 0.15 (GameCamera keeps row 0 there) up to under the
// current word at 0.655 (the camera zooms out for a taller board), answer list from 0.815
// down, top panel from 0.86 up.
struct Layout {
    static constexpr float CameraSize = 8.5f;  // GameCamera's smallest size: the first frame already fits
    static constexpr float AnswerListHeight = 0.815f;
    static constexpr engine::Vector2 CurrentWordAt{0.5f, 0.655f};
    // The current word's backing is this tall in world units at every camera size, like
    // the board's letters; the board keeps a little more than half of it clear below the
    // display's centre (GameCamera's ceiling).
    static constexpr float CurrentWordHeight = 1.1f;
    static constexpr float BoardCeilingDepth = CurrentWordHeight / 2 + 0.3f;
};

std::shared_ptr<engine::Prefab> CellPrefab();
std::shared_ptr<engine::Prefab> TilePrefab();
std::shared_ptr<engine::Prefab> AnswerSlotPrefab();
struct RowOptions {
    float letterSpacing = 0.66f;  // between slot centres
};
std::shared_ptr<engine::Prefab> AnswerRowPrefab(RowOptions options = {});
std::shared_ptr<engine::Prefab> CurrentWordPrefab();
// The keyboard cursor's ring, over a tile (hidden until the keys are used).
engine::SceneObject* MakeCursorMark();

engine::AnimationClip TileSelectedClip();
engine::AnimationClip TileUnselectedClip();
engine::AnimationClip TileHintClip();
engine::AnimationClip TileWrongClip(bool shake = true);
engine::AnimationClip SlotHintClip();
engine::AnimationClip AnswerTrueClip();

// Sizes a row's pills to its slots: the backing, the highlight and the completed pill are as
// wide as the letter slots plus a margin (the row itself sizes its highlight by a rule that
// lets neighbouring long rows run into each other). Shows the backing only while the
// highlight, which carries its own backing, is off.
class RowBacking : public engine::Behaviour {
  public:
    engine::Ref<WordAnswerPack> row;
    engine::Ref<engine::SpriteRenderer> back, highlight, complete;
    // Shape marks (shown with the setting): the row can be read now; the row is found.
    engine::Ref<engine::SpriteRenderer> readableMark, foundMark;
    float slotSize = 0.6f;
    float margin = 0.15f;  // beyond the outer slots, each side, before the art's own clear ends

    void Match();
    void Start() override { Match(); }
    void LateUpdate() override { Match(); }
};

// A tile dressed for the player's settings: the high-contrast tiles (black letters on white,
// white on the dark selected tile, no emboss) and the shape marks on its overlays.
class TileLook : public engine::Behaviour {
  public:
    engine::Ref<WordCellAnimated> tile;
    engine::Ref<engine::SpriteRenderer> bg, selected;
    engine::Ref<engine::TextMesh> text, shadow;
    std::vector<engine::Ref<engine::SpriteRenderer>> marks;

    void LateUpdate() override;

  private:
    bool contrast_ = false;
};

}  // namespace harfriz::look
