#include "scenes/GameData.h"

#include "engine/core/Context.h"

namespace harfriz {

namespace {
// The level data read by the running engine: each engine reads and checks the file afresh.
struct SharedGameData {
    std::shared_ptr<SessionData> data;
};
std::shared_ptr<SessionData>& Shared() {
    return engine::Context::Require("the level data").State<SharedGameData>().data;
}
}  // namespace

std::shared_ptr<SessionData> GameData() {
    auto& data = Shared();
    // Each level's words are checked when it is played (WordMaker), not all at the start.
    if (!data) data = SessionData::LoadAsset(SessionData::WordRules::WhenPlayed);
    return data;
}

void SetGameData(std::shared_ptr<SessionData> data) {
    Shared() = std::move(data);
}

}  // namespace harfriz
