// Reading the animation layer's JSON files with messages that say where a fault is: every accessor takes
// the path of the value inside the file ("states[3].clip") and throws DataError naming it; the loaders
// catch that at their top and return it as a failed DataResult, so no fault escapes as an exception.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/anim/BoneShape.h"
#include "engine/core/Math.h"

namespace engine::animdata {

using nlohmann::json;

class DataError : public std::runtime_error {
public:
    DataError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// The parsed text of a file; DataError when it cannot be read or is not JSON.
json ReadFile(const std::filesystem::path& file);
json ParseText(std::string_view text, const std::string& source);

[[noreturn]] void Fail(const std::string& where, const std::string& what);

// Fails on a field outside `allowed` (a misspelt field would otherwise be ignored silently).
void OnlyFields(const json& object, std::initializer_list<const char*> allowed, const std::string& where);
const json& Required(const json& object, const char* name, const std::string& where);

const json& AsObject(const json& value, const std::string& where);
const json& AsList(const json& value, const std::string& where);
std::string String(const json& value, const std::string& where);
float Number(const json& value, const std::string& where);
int Integer(const json& value, const std::string& where);
bool Boolean(const json& value, const std::string& where);
// [x, y, z]
Vec3 Vector(const json& value, const std::string& where);
// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with components in [0, 1].
Color ColorValue(const json& value, const std::string& where);
// "box", "capsule" or "sphere".
BoneShape::Kind ShapeKind(const json& value, const std::string& where);

// The message of a fault, starting with the file it is in.
std::string WithSource(const std::string& source, const DataError& error);

inline std::string At(const std::string& where, const char* field) {
    return where.empty() ? field : where + "." + field;
}
inline std::string Item(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

}  // namespace engine::animdata
