/*
 * Reads and checks JSON for bools, strings, vectors, rotations and colours, and supplies the
 * rotation writer and the path builder used when handles are written. Each Read reports a mismatch
 * through the FieldReader and leaves the target as it was, so callers can pass in a current value
 * and keep it on failure. Fixed-length number lists share ReadNumbers, which checks the whole list
 * before it copies a single value.
 */
#include "engine/content/FieldType.h"

#include <cstdlib>

namespace engine {
namespace {

// Reads a list of `min` to `max` numbers into out; false (reported) otherwise.
bool ReadNumbers(const Json& json, float* out, size_t min, size_t max, const char* expected,
                 FieldReader& reader) {
    const bool sized = json.is_array() && json.size() >= min && json.size() <= max;
    bool numbers = sized;
    // The size is tested as a double before narrowing: 1e39 is a valid JSON number but does not
    // fit a float.
    for (size_t i = 0; numbers && i < json.size(); ++i)
        numbers = json[i].is_number() &&
                  std::fabs(json[i].get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
    if (!numbers) {
        reader.Fail(std::string("expected ") + expected + ", got " + DescribeJson(json));
        return false;
    }
    // Entries past the end of the list keep what the caller put there; that is how [r, g, b] gets
    // its alpha of 1.
    for (size_t i = 0; i < json.size(); ++i) out[i] = json[i].get<float>();
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Two digits make one channel: "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, and
    // alpha stays at the preset 1. The size check above guarantees that text[i + 1] exists.
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    // Walks from the object up to its root, putting each parent's name in front, so the root ends
    // up first.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->name() + "/" + path;
    return path;
}

void FieldType<bool>::Read(const Json& json, bool& out, FieldReader& reader) {
    if (!json.is_boolean()) {
        reader.Fail("expected true or false, got " + DescribeJson(json));
        return;
    }
    out = json.get<bool>();
}

void FieldType<std::string>::Read(const Json& json, std::string& out, FieldReader& reader) {
    if (!json.is_string()) {
        reader.Fail("expected a text in quotes, got " + DescribeJson(json));
        return;
    }
    out = json.get<std::string>();
}

void FieldType<Vec2>::Read(const Json& json, Vec2& out, FieldReader& reader) {
    float v[2];
    if (ReadNumbers(json, v, 2, 2, "[x, y]", reader)) out = Vec2(v[0], v[1]);
}

void FieldType<Vec3>::Read(const Json& json, Vec3& out, FieldReader& reader) {
    float v[3];
    if (ReadNumbers(json, v, 3, 3, "[x, y, z]", reader)) out = Vec3(v[0], v[1], v[2]);
}

void FieldType<Quat>::Read(const Json& json, Quat& out, FieldReader& reader) {
    float v[3];
    if (ReadNumbers(json, v, 3, 3, "Euler angles in degrees [x, y, z]", reader))
        out = Quat::Euler(v[0], v[1], v[2]);
}

// Rounded to a ten-thousandth of a degree: what was written as 10 reads back as 10, not 9.9999971.
Json FieldType<Quat>::Write(Quat q) {
    const Vec3 e = q.EulerAngles();
    const auto round = [](float degrees) { return std::round(degrees * 1e4f) / 1e4f; };
    return Json::array({round(e.x), round(e.y), round(e.z)});
}

void FieldType<Color>::Read(const Json& json, Color& out, FieldReader& reader) {
    if (json.is_string()) {
        // A string is handled completely here; falling through to ReadNumbers would report the
        // same value twice.
        if (!ParseHexColor(json.get<std::string>(), out))
            reader.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + DescribeJson(json));
        return;
    }
    float v[4] = {1, 1, 1, 1};
    if (ReadNumbers(json, v, 3, 4, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"", reader))
        out = Color(v[0], v[1], v[2], v[3]);
}

}  // namespace engine
