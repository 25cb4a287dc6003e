// One run of the game as the program drives it: registers the game's components, opens the trace,
// loads the game scene (whose manager prepares the saved level before the first frame), applies the
// testers' level override and reports when the requested number of levels has been played: a level
// counts once the player continued from its result, so its reward and its level raise are in the record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

struct SessionOptions {
    // The folder that holds content/.
    std::filesystem::path contentRoot;
    std::string sceneFile = "content/scene/game.json";
    // Puts the saved record's Level to this at start (saved with the record's next save).
    std::optional<int> level;
    // Stops after this many levels were played (won or lost, and continued from).
    std::optional<int> levels;
    // Writes the trace here; empty for none.
    std::filesystem::path tracePath;
};

class GameSession {
public:
    GameSession(engine::World& world, SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Everything before the first frame: the characters' shared data (rig, clips, looks), then the scene.
    // The pictures and sound clips must be loaded already (the scene names them). Returns every fault of
    // the content (or of the trace file); with faults, the game must not run.
    engine::ContentErrors Start();

    // The end of the run (the window closed, a stop signal, the last requested level played): saves the
    // record, so nothing changed since its last save is lost.
    void End();

    // The requested number of levels has been played.
    bool Finished() const;
    // Levels that ended (a result shown), whether or not continued from yet.
    int LevelsEnded() const;

private:
    engine::World& world_;
    SessionOptions options_;
};

}  // namespace game
