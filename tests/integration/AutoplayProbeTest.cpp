/*
 * Lets AutoPilot play a headless session of up to 20 levels and prints how it went. Preferences,
 * application, character library and session are set up in that order, and then a single loop
 * drives the world at a fixed 60 frames a second. The session writes its events to a trace file,
 * which is read back afterwards to count won and lost levels. Assertions cover the start-up; the
 * results of play are printed for a person to read. The content has to be in /tmp/mfroot
 * beforehand.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/characters/AutoPilot.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterLibrary.h"
#include "game/flow/GameSession.h"
#include "game/flow/GameManager.h"
#include "game/characters/Enemy.h"
#include "game/save/PlayerData.h"
#include <nlohmann/json.hpp>
#include <chrono>
TEST(AutoplayProbe, Levels) {
    engine::Log::SetEcho(false);
    engine::Random::Seed(7);
    std::filesystem::path data = "/tmp/mfroot/data";
    // Emptied before the preferences open there, so nothing saved by an earlier run changes this
    // one.
    std::filesystem::remove_all(data);
    engine::Prefs::Instance().Open(data);
    engine::Prefs::Instance().SetInt("GuideRunuseKeyx", 1);
    engine::Prefs::Instance().SetInt("GuidePosHintKey2", 1);
    game::PlayerData::DiscardLoadedForTests();
    engine::Application app({.headless = true});
    ASSERT_EQ(app.Start(), "");
    engine::AnimationSystem anim(app.world());
    game::RegisterCharacterComponents();
    ASSERT_TRUE(game::CharacterLibrary::Load("/tmp/mfroot").empty());
    game::SessionOptions options;
    options.contentRoot = "/tmp/mfroot";
    options.sceneFile = "scratch/game.json";
    options.levels = 20;
    options.tracePath = "/tmp/mfroot/trace.jsonl";
    game::GameSession session(app.world(), options);
    auto errors = session.Start();
    ASSERT_TRUE(errors.empty()) << engine::Describe(errors);
    app.world().CreateObject("Pilot").AddComponent<game::AutoPilot>();
    auto t0 = std::chrono::steady_clock::now();
    int frames = 0;
    // The cap is 216,000 frames, one hour of game time, so a session that does not finish still
    // ends the loop.
    while (!session.Finished() && frames < 60 * 60 * 60) {
        app.world().Frame(1.0f / 60); ++frames;
        if (frames == 30 || frames == 60 || frames == 75) {
            auto* gm = game::GameManager::instance.Get();
            for (auto& p : gm->currentBoardCtrl->GetBoard()) { auto q = p->transform().position(); std::printf("plat %.2f %.2f %.2f kin %d\n", q.x, q.y, q.z, p->m_Rigidbody->isKinematic()); }
            // Entries that are not an Enemy fail the cast and are skipped.
            for (auto& b : gm->currentEnemy) { auto* e = dynamic_cast<game::Enemy*>(b.Get()); if (!e) continue; auto q = e->rigidbodyTarget().position(); auto t = e->transform().position(); auto r = e->skin->puppet->rootBody()->position(); std::printf("bot %.2f %.2f %.2f  obj %.2f %.2f %.2f root %.2f %.2f %.2f active %d\n", q.x, q.y, q.z, t.x,t.y,t.z, r.x,r.y,r.z, e->gameObject().activeInHierarchy()); }
            auto* pl = gm->playerController->MoveObject(); auto q = pl->position(); std::printf("player %.2f %.2f %.2f\n", q.x,q.y,q.z);
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Speed is game time over real time: 36,000 frames are 600 s of play, so 20 s on the clock
    // prints 30x.
    std::printf("levels %d frames %d game %.1f s wall %.2f s speed %.0fx\n", session.LevelsEnded(), frames, frames / 60.0, wall, frames / 60.0 / wall);
    std::ifstream in("/tmp/mfroot/trace.jsonl");
    int won = 0, lost = 0;
    // Each line of the trace is a JSON object of its own; one that does not parse throws and fails
    // the test.
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        std::string ev = e["event"];
        if (ev == "level_completed") ++won;
        if (ev == "level_failed") ++lost;
        if (ev == "level_prepared" || ev == "level_completed" || ev == "level_failed") std::printf("%s\n", line.c_str());
    }
    std::printf("won %d lost %d\n", won, lost);
}
