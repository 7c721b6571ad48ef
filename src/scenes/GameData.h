// The chapter/level data the scenes share: the shipped asset, read and checked once per
// engine, so that the menus and the game scene see the same chapters without parsing the
// file at every scene load.
#pragma once

#include <memory>

#include "progress/SessionData.h"

namespace harfriz {

// The shipped data (SessionData::LoadAsset) on first use. Throws LevelDataError when the
// file is missing or bad; the next call tries again.
std::shared_ptr<SessionData> GameData();
// Replaces the running engine's data (tests, tools); null forgets it so the next call reads
// the asset.
void SetGameData(std::shared_ptr<SessionData> data);

}  // namespace harfriz
