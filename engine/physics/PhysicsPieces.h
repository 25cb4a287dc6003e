// Which pieces of the physics world are our own and which are Bullet's: the broadphase, the integration
// of the bodies' motion (with its sweeps of fast bodies), the capsule-box contacts and the joints. Ours
// are faster on the game's scenes; each can be switched back to Bullet's own, for a Bullet upgrade that
// breaks one or to measure its gain. Read from content/physics/pieces.json:
//   { "broadphase": "ours", "integration": "ours", "capsuleBoxContacts": "bullet", "joints": "ours" }
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/physics/DataResult.h"

namespace engine {

struct PhysicsPieces {
    bool ourBroadphase = true;
    bool ourIntegration = true;
    bool ourCapsuleBoxContacts = true;
    bool ourJoints = true;

    static PhysicsPieces Ours() { return {}; }
    static PhysicsPieces Bullets() { return {false, false, false, false}; }
    bool operator==(const PhysicsPieces&) const = default;

    // The pieces of every physics world whose settings do not choose; ours unless a test program runs
    // its whole table on Bullet's.
    static const PhysicsPieces& Default();
    static void SetDefault(const PhysicsPieces& pieces);

    // "ours", "bullet", or a comma list of pieces that are Bullet's ("joints,broadphase").
    static DataResult<PhysicsPieces> FromText(std::string_view text);
    std::string Text() const;

    static DataResult<PhysicsPieces> Load(const std::filesystem::path& file);
    // `source` names the text in messages (normally its file path).
    static DataResult<PhysicsPieces> Parse(std::string_view text, const std::string& source);
};

}  // namespace engine
