// How long the game takes to show its first frame: from the start of the process to the end
// of the first frame drawn (which, when a level is opened directly, includes the level data,
// the dictionary, the scene and the art and fonts it draws), written once to the log as
// "first frame drawn N ms after start".
#pragma once

#include "engine/core/Object.h"

namespace harfriz {

// Seconds since the program began executing (on Linux from just after it was loaded, before
// any static object was made; elsewhere from when the game's static objects were made).
double SecondsSinceProcessStart();

// Logs the line once the first frame after its creation has been drawn, then removes itself.
// Made by StartGame before the first scene.
class StartupClock : public engine::Behaviour {
  public:
    static void Begin();
    void Start() override;
    void Update() override;

  private:
    long firstFrame_ = 0;
    bool reported_ = false;
};

}  // namespace harfriz
