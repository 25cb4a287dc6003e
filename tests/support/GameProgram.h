// How tests start the built game: its path, behind the cross build's emulator when the tests run for
// another CPU (MATCHFALL_EMULATOR, one program without arguments, is empty for a native build).
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

// Whether the game runs behind an emulator, and how many times longer a test waits for the game there.
// Emulated, a first windowed frame alone can take minutes (the software renderer compiles its shaders
// through an emulated compiler, several games at once on a small machine), and so can a later frame
// that meets a new shader.
constexpr bool kEmulated = sizeof(MATCHFALL_EMULATOR) > 1;
constexpr int kWaitScale = kEmulated ? 10 : 1;

// A time limit for one run of the game as a shell prefix, so that a run that hangs fails instead of
// hanging the test.
inline std::string TimeLimit(int nativeSeconds) {
    return "timeout " + std::to_string(nativeSeconds * kWaitScale) + " ";
}

// The command line that starts the game, for a shell.
inline std::string GameProgram() {
    const std::string emulator = MATCHFALL_EMULATOR;
    return (emulator.empty() ? "" : emulator + " ") + MATCHFALL_BINARY_DIR "/app/matchfall";
}

// The words of the command that starts the game with `arguments`, for exec and spawn.
inline std::vector<std::string> GameCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (const std::string emulator = MATCHFALL_EMULATOR; !emulator.empty()) command.push_back(emulator);
    command.push_back(MATCHFALL_BINARY_DIR "/app/matchfall");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Replaces this (forked) process with the game run with `arguments`; exits 127 if it cannot start.
[[noreturn]] inline void ExecGame(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = GameCommand(arguments);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace testing_support
