/*
 * Converts the choice of pieces between its flags, a short comma list and a JSON object. The list
 * reader, the list writer and the JSON reader share one table of names and member pointers. Both
 * readers start from all ours, switch pieces by name, and fail on an unknown name instead of
 * skipping it.
 */
#include "engine/physics/PhysicsPieces.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Named {
    const char* name;
    bool PhysicsPieces::*ours;
};
// A new flag needs a row here: without one neither reader accepts it, and Text() gives an empty
// string when it alone is Bullet's.
constexpr std::array<Named, 4> kPieces{{{"broadphase", &PhysicsPieces::ourBroadphase},
                                        {"integration", &PhysicsPieces::ourIntegration},
                                        {"capsuleBoxContacts", &PhysicsPieces::ourCapsuleBoxContacts},
                                        {"joints", &PhysicsPieces::ourJoints}}};

// Built on first use, so static initialisers elsewhere can already call it.
PhysicsPieces& DefaultPieces() {
    static PhysicsPieces pieces;
    return pieces;
}

}  // namespace

// The reference follows later SetDefault calls; PhysicsSettings copies the value, so settings
// built earlier keep their choice.
const PhysicsPieces& PhysicsPieces::Default() {
    return DefaultPieces();
}

void PhysicsPieces::SetDefault(const PhysicsPieces& pieces) {
    DefaultPieces() = pieces;
}

DataResult<PhysicsPieces> PhysicsPieces::FromText(std::string_view text) {
    if (text == "ours") return DataResult<PhysicsPieces>::Ok(Ours());
    if (text == "bullet") return DataResult<PhysicsPieces>::Ok(Bullets());
    PhysicsPieces pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // After the last comma the length runs past the end and substr clips it.
        // "joints,broadphase" gives [0, 6), then everything from 7. Names must match exactly, so a
        // space or a trailing comma fails.
        const std::string_view name = text.substr(start, comma - start);
        bool found = false;
        for (const Named& piece : kPieces)
            if (name == piece.name) {
                pieces.*piece.ours = false;
                found = true;
            }
        if (!found)
            return DataResult<PhysicsPieces>::Fail(
                "physics pieces \"" + std::string(name) +
                "\": expected ours, bullet, or Bullet's pieces among broadphase, integration, "
                "capsuleBoxContacts, joints");
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return DataResult<PhysicsPieces>::Ok(pieces);
}

std::string PhysicsPieces::Text() const {
    if (*this == Ours()) return "ours";
    if (*this == Bullets()) return "bullet";
    std::string text;
    // Names come out in table order: "joints,broadphase" returns as "broadphase,joints".
    for (const Named& piece : kPieces)
        if (!(this->*piece.ours)) text += (text.empty() ? "" : ",") + std::string(piece.name);
    return text;
}

DataResult<PhysicsPieces> PhysicsPieces::Load(const std::filesystem::path& file) {
    return LoadDataFile<PhysicsPieces>(file);
}

DataResult<PhysicsPieces> PhysicsPieces::Parse(std::string_view text, const std::string& source) {
    using Result = DataResult<PhysicsPieces>;
    using nlohmann::json;
    DataResult<json> parsed = ParseDataJson(text, source);
    if (!parsed) return Result::Fail(parsed.error());
    json doc = std::move(parsed).value();
    if (!doc.is_object())
        return Result::Fail(source + ": expected an object naming each piece \"ours\" or \"bullet\"");
    PhysicsPieces pieces;
    // A piece left out stays ours, so an empty object means all ours.
    for (const auto& [key, value] : doc.items()) {
        const Named* piece = nullptr;
        for (const Named& p : kPieces)
            if (key == p.name) piece = &p;
        if (!piece) return Result::Fail(source + ": unknown piece \"" + key + "\"");
        // A value that is not a string, such as true, equals neither word and is refused here too.
        if (value != "ours" && value != "bullet")
            return Result::Fail(source + ": " + key + ": must be \"ours\" or \"bullet\", not " +
                                value.dump());
        pieces.*piece->ours = value == "ours";
    }
    return Result::Ok(pieces);
}

}  // namespace engine
