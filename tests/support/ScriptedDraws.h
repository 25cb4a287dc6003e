// Scripted draws of the shared generator for as long as the object lives; the previous source comes
// back when it goes, so a test never leaks its script into the next one.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/core/Random.h"

namespace testing_support {

class ScriptedDraws {
public:
    explicit ScriptedDraws(std::initializer_list<int> draws)
        : previous_(engine::Random::SetSource(std::make_unique<engine::ScriptedRandom>(draws))) {}
    ~ScriptedDraws() { engine::Random::SetSource(std::move(previous_)); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

private:
    std::unique_ptr<engine::RandomSource> previous_;
};

}  // namespace testing_support
