/*
 * Turns JSON text into checked engine values. ReadFile loads the bytes and hands them to
 * ParseText; the accessors then test one value's type and range, convert it, and go through Fail
 * on a mismatch, which throws DataError with the given path in front. Vector and ColorValue build
 * on Number and extend the path with an index, so a message points at the single bad component.
 * Nothing here keeps state between calls.
 */
#include "engine/anim/DataReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::animdata {

void Fail(const std::string& where, const std::string& what) {
    throw DataError(where, what);
}

// Faults from ReadFile and ParseText already begin with the source, while those from the accessors
// begin with a path inside the file. The prefix test keeps the source from appearing twice.
std::string WithSource(const std::string& source, const DataError& error) {
    const std::string what = error.what();
    return what.starts_with(source) ? what : source + ": " + what;
}

json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), file.string());
}

json ParseText(std::string_view text, const std::string& source) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(source, std::string("not valid JSON: ") + e.what());
    }
}

// Expects an object, so callers run AsObject first. With an empty path, as at the top level of a
// file, the offending key itself takes the place of the path in the message.
void OnlyFields(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& [key, _] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            Fail(where.empty() ? "\"" + key + "\"" : where,
                 "unknown field \"" + key + "\" (fields: " + list + ")");
        }
    }
}

// Returns a reference into object, so the result lives only as long as that does. The contains
// test has to come first, because operator[] on a const json does not handle a missing key. A
// field present as null counts as present and is left to the accessor that reads it.
const json& Required(const json& object, const char* name, const std::string& where) {
    if (!object.contains(name))
        Fail(where.empty() ? std::string(name) : where, std::string("missing field \"") + name + "\"");
    return object[name];
}

const json& AsObject(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected an object, found " + value.dump());
    return value;
}

const json& AsList(const json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "expected a list, found " + value.dump());
    return value;
}

std::string String(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "expected a text, found " + value.dump());
    return value.get<std::string>();
}

float Number(const json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "expected a number, found " + value.dump());
    const double d = value.get<double>();
    // Tested as a double before narrowing, so the float handed out is finite and within a million
    // either way, limits included.
    if (!std::isfinite(d) || std::abs(d) > 1e6) Fail(where, "number out of range: " + value.dump());
    return static_cast<float>(d);
}

int Integer(const json& value, const std::string& where) {
    // Goes by how the number was written: 3 passes, while 3.0 is stored as floating point and is
    // refused.
    if (!value.is_number_integer()) Fail(where, "expected a whole number, found " + value.dump());
    // Checked as written: 18446744073709551615 read as a long long would be -1.
    const bool inRange = value.is_number_unsigned() ? value.get<unsigned long long>() <= 1000000
                                                    : value.get<long long>() >= -1000000 && value.get<long long>() <= 1000000;
    if (!inRange) Fail(where, "number out of range: " + value.dump());
    const auto i = value.get<long long>();
    return static_cast<int>(i);
}

bool Boolean(const json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(where, "expected true or false, found " + value.dump());
    return value.get<bool>();
}

Vec3 Vector(const json& value, const std::string& where) {
    // The length is checked before any indexing, so the three reads below stay inside the list.
    if (!value.is_array() || value.size() != 3) Fail(where, "expected [x, y, z], found " + value.dump());
    return {Number(value[0], Item(where, 0)), Number(value[1], Item(where, 1)),
            Number(value[2], Item(where, 2))};
}

Color ColorValue(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        // The digits are checked before channel runs, since stoi skips leading blanks, accepts
        // signs and throws its own exceptions instead of a DataError.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Reads two hex digits starting at the given position. "#ff8000" gives 255/255 = 1,
            // 128/255 = about 0.502 and 0, with alpha 1 because the text has 7 characters, not 9.
            auto channel = [&](size_t at) {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        }
        Fail(where, "expected a colour \"#rrggbb\", found " + value.dump());
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so a list of three components gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            c[i] = Number(value[i], Item(where, i));
            if (c[i] < 0 || c[i] > 1) Fail(Item(where, i), "colour components lie in [0, 1]");
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Fail(where, "expected a colour \"#rrggbb\" or [r, g, b], found " + value.dump());
}

BoneShape::Kind ShapeKind(const json& value, const std::string& where) {
    const std::string s = String(value, where);
    if (s == "box") return BoneShape::Kind::Box;
    if (s == "capsule") return BoneShape::Kind::Capsule;
    if (s == "sphere") return BoneShape::Kind::Sphere;
    Fail(where, "unknown shape \"" + s + "\" (box, capsule or sphere)");
}

}  // namespace engine::animdata
