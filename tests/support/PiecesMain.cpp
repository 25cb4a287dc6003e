// The main of the physics and animation test programs: `--physics=bullet` (or a list of Bullet's pieces,
// as PhysicsPieces::FromText reads it) runs the whole table on Bullet's own pieces instead of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "engine/physics/PhysicsPieces.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    constexpr std::string_view kFlag = "--physics=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kFlag.size()) != kFlag) continue;
        const auto pieces = engine::PhysicsPieces::FromText(arg.substr(kFlag.size()));
        if (!pieces) {
            std::fprintf(stderr, "%s\n", pieces.error().c_str());
            return 2;
        }
        engine::PhysicsPieces::SetDefault(pieces.value());
    }
    return RUN_ALL_TESTS();
}
