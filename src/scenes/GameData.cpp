#include "scenes/GameData.h"

namespace harfriz {

namespace {
std::shared_ptr<SessionData>& Shared() {
    static std::shared_ptr<SessionData> data;
    return data;
}
}  // namespace

std::shared_ptr<SessionData> GameData() {
    auto& data = Shared();
    if (!data) data = SessionData::LoadAsset();
    return data;
}

void SetGameData(std::shared_ptr<SessionData> data) {
    Shared() = std::move(data);
}

}  // namespace harfriz
