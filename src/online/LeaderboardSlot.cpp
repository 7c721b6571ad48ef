/*
 * Fills one leaderboard row from a record. Bind writes each part that is set, switching markers
 * off as well as on, so a slot can be bound again without keeping marks from its last record.
 */
#include "online/LeaderboardSlot.h"

#include <string>

#include "engine/ui/Text.h"
#include "presentation/Farsi.h"
#include "text/Strings.h"

namespace harfriz {
namespace {

void SetText(const engine::Ref<engine::ui::Text>& t, std::string text) {
    if (t) t->SetText(std::move(text));
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void LeaderboardSlot::Bind(int index, const LeaderboardRow& row) {
    sceneObject().SetActive(true);
    SetActive(back, index % 2 == 0);
    SetActive(me, row.isOwner);
    SetText(rankTxt, Strings::Number(row.rank));
    SetActive(rankBadge, row.rank == 1);
    SetText(nameTxt, Farsi::ToFarsi(row.nickname));
    // A score of 1239 shows as 123, and -5 shows as 0.
    SetText(scoreTxt, Strings::Number(row.score / 10));  // C++ division truncates toward zero
    SetText(coinTxt, Strings::Number(row.meta1));
}

}  // namespace harfriz
