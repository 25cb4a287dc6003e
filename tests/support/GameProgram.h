// How tests start the built game: its path, behind the cross build's emulator when the tests run for
// another CPU (MATCHFALL_EMULATOR is empty for a native build).
#pragma once

#include <string>

namespace testing_support {

inline std::string GameProgram() {
    const std::string emulator = MATCHFALL_EMULATOR;
    return (emulator.empty() ? "" : emulator + " ") + MATCHFALL_BINARY_DIR "/app/matchfall";
}

}  // namespace testing_support
