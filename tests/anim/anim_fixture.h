// Shared pieces of the animation tests: a tinted component and an event counter.
#pragma once

#include <map>
#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Object.h"

namespace animtest {

struct Tint : engine::Behaviour, engine::ColorTarget {
    engine::Color color = engine::Color::White();
    engine::Color GetColor() const override { return color; }
    void SetColor(engine::Color c) override { color = c; }
};

// Counts the named events sent to its object.
struct Events : engine::Behaviour {
    std::map<std::string, int> count;
    void Listen(const std::string& name) {
        OnEvent(name, [this, name] { ++count[name]; });
    }
    int operator[](const std::string& name) const {
        auto it = count.find(name);
        return it == count.end() ? 0 : it->second;
    }
};

}  // namespace animtest
