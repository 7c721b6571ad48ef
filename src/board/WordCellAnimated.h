// A letter tile: the visible letter of a board cell. It finds its cell by the cell's code
// (word + letter index), springs after it every physics step, mirrors its selected and
// hint flags with short clips and shrinks away once its cell has left the board. Finding
// the cell by code lets a tile survive a re-arrangement: it rebinds to the new cell.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace harfriz {

class WordCell;

class WordCellAnimated : public engine::Behaviour {
  public:
    // Every existing tile; a tile adds itself when created and leaves when destroyed.
    static inline engine::PerEngine<std::vector<WordCellAnimated*>> all{"WordCellAnimated.all"};
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::TextMesh> shadow;
    std::string targetCode;
    // The followed cell; not owned, and empty once that cell has been destroyed.
    engine::Ref<WordCell> targetCell;
    float targetSpeed = 10;
    float targetDamp = 15;
    engine::Vector3 velocityTemp{};
    engine::Color helpedColor;
    engine::Ref<engine::SpriteRenderer> bg, bgBack;
    engine::Ref<engine::Animation> anim;
    bool animating = false;
    float startTime = 0;
    float ttt = 0;
    bool lastSeletedMode = false;
    bool lastHelpedMode = false;

    // The wrong word's clip without the shake, played with reduced motion.
    static constexpr const char* kWrongStillClip = "WordCellWrongStill";
    // How far above its cell a tile waits before it drops in.
    static constexpr float kDropHeight = 35;

    void SetText(const std::string& text);
    // Binds to the first registered cell with the tile's code; a tile not yet moving is put
    // kDropHeight above it. Keeps the old binding when no cell has the code.
    void FindTargetCell();
    void PlayWrong();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void Play(const char* clip);
    bool enabledOnce_ = false;
};

}  // namespace harfriz
