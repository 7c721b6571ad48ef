#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace sfx {

struct Sound {
    std::string name;  // file stem and the clip name the game looks up
    bool music;
    std::string description;
    std::function<Buffer()> make;
};

std::vector<Sound> Effects();
std::vector<Sound> MusicLoops();

}  // namespace sfx
