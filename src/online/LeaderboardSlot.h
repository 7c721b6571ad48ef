// One row of a leaderboard list: stripe, own-row marker, rank with the first-place badge,
// shaped nickname, score shown in tenths and the coin count (meta1). Its parts are set where
// the row template is built.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "store/OrvexTypes.h"

namespace engine::ui {
class Text;
}

namespace harfriz {

class LeaderboardSlot : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> back;       // stripe behind even rows
    engine::Ref<engine::SceneObject> me;         // shown on the player's own row
    engine::Ref<engine::SceneObject> rankBadge;  // shown on rank 1
    engine::Ref<engine::ui::Text> rankTxt;
    engine::Ref<engine::ui::Text> nameTxt;
    engine::Ref<engine::ui::Text> scoreTxt;
    engine::Ref<engine::ui::Text> coinTxt;

    // Shows `row` as the list's row number `index` (from 0). Parts that are not set are skipped.
    void Bind(int index, const LeaderboardRow& row);
};

}  // namespace harfriz
