/*
 * Builds the layer collision table from JSON text and answers queries on it. Parse starts from a
 * matrix with every pair on, fills in the names, then switches off the ignored pairs through Set,
 * which keeps the table symmetric. Names must be read first because ignore entries are resolved
 * through Find. Any bad entry fails the whole load, so a partly filled matrix never reaches the
 * caller.
 */
#include "engine/physics/LayerMatrix.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
namespace {

// A layer number as written, or -1 for any other value: the check is made on the number itself, so
// that 4294967296 is not taken for the 0 it would be as an int.
int LayerNumber(const nlohmann::json& value) {
    // Unsigned values are tested as unsigned, since a huge one could turn negative or wrap if read
    // as int64_t.
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        return n < LayerMatrix::kLayers ? static_cast<int>(n) : -1;
    }
    // Fractions, strings and other types end here; even 4.0 is refused because JSON stores it as a
    // float.
    if (!value.is_number_integer()) return -1;
    const auto n = value.get<int64_t>();
    return n >= 0 && n < LayerMatrix::kLayers ? static_cast<int>(n) : -1;
}

}  // namespace

LayerMatrix::LayerMatrix() {
    rows_.fill(0xFFFFFFFFu);
}

bool LayerMatrix::Collides(int a, int b) const {
    // The range check also protects the shift below, which is undefined for a negative count or
    // one of 32 and more.
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
    return (rows_[static_cast<size_t>(a)] >> b) & 1u;
}

void LayerMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
        Log::Assertion("LayerMatrix::Set(" + std::to_string(a) + ", " + std::to_string(b) +
                       "): layers are 0 to 31");
        return;
    }
    // Both mirrored bits change together. Switching off 0 and 4 in a full matrix leaves row 0 as
    // 0xFFFFFFEF and row 4 as 0xFFFFFFFE.
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        rows_[ua] |= 1u << b;
        rows_[ub] |= 1u << a;
    } else {
        rows_[ua] &= ~(1u << b);
        rows_[ub] &= ~(1u << a);
    }
}

std::string LayerMatrix::Name(int layer) const {
    if (layer < 0 || layer >= kLayers) return std::to_string(layer);
    const std::string& n = names_[static_cast<size_t>(layer)];
    return n.empty() ? std::to_string(layer) : n;
}

int LayerMatrix::Find(std::string_view name) const {
    for (int i = 0; i < kLayers; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

DataResult<LayerMatrix> LayerMatrix::Load(const std::filesystem::path& file) {
    return LoadDataFile<LayerMatrix>(file);
}

DataResult<LayerMatrix> LayerMatrix::Parse(std::string_view text, const std::string& source) {
    using Result = DataResult<LayerMatrix>;
    using nlohmann::json;
    DataResult<json> parsed = ParseDataJson(text, source);
    if (!parsed) return Result::Fail(parsed.error());
    json doc = std::move(parsed).value();
    if (!doc.is_object()) return Result::Fail(source + ": expected an object with \"layers\" and \"ignore\"");
    // An unknown field is an error, so a misspelt "ignore" cannot silently leave every pair
    // colliding.
    for (const auto& [key, _] : doc.items())
        if (key != "layers" && key != "ignore")
            return Result::Fail(source + ": unknown field \"" + key + "\"");

    LayerMatrix matrix;
    if (doc.contains("layers")) {
        const json& layers = doc["layers"];
        if (!layers.is_object()) return Result::Fail(source + ": \"layers\" must map names to layer numbers");
        for (const auto& [name, number] : layers.items()) {
            const int layer = LayerNumber(number);
            if (layer < 0)
                return Result::Fail(source + ": layers." + name + ": must be a layer number from 0 to 31");
            // "*" is reserved as the wildcard in "ignore", and an empty string marks a layer
            // without a name.
            if (name.empty() || name == "*")
                return Result::Fail(source + ": layers: \"" + name + "\" cannot name a layer");
            std::string& slot = matrix.names_[static_cast<size_t>(layer)];
            // A layer holds one name. With "Sea" and "Water" both 4, keys come in sorted order, so
            // Sea takes the slot and Water is reported.
            if (!slot.empty())
                return Result::Fail(source + ": layers." + name + ": layer " + number.dump() +
                                    " is already named \"" + slot + "\"");
            slot = name;
        }
    }

    // A layer reference: a name from "layers", a number 0..31, or "*" for all (returned as -2).
    auto layerOf = [&](const json& ref, int& out) -> bool {
        if (ref.is_number_integer()) {
            out = LayerNumber(ref);
            return out >= 0;
        }
        if (!ref.is_string()) return false;
        const std::string s = ref.get<std::string>();
        // The wildcard is -2 to stay distinct from Find's -1, the only value treated as a failure
        // here.
        out = s == "*" ? -2 : matrix.Find(s);
        return out != -1;
    };
    if (doc.contains("ignore")) {
        const json& ignore = doc["ignore"];
        if (!ignore.is_array()) return Result::Fail(source + ": \"ignore\" must be a list of layer pairs");
        for (size_t i = 0; i < ignore.size(); ++i) {
            const json& pair = ignore[i];
            const std::string where = source + ": ignore[" + std::to_string(i) + "]: ";
            if (!pair.is_array() || pair.size() != 2)
                return Result::Fail(where + "expected a pair [layerA, layerB]");
            int a = 0, b = 0;
            if (!layerOf(pair[0], a)) return Result::Fail(where + "unknown layer " + pair[0].dump());
            if (!layerOf(pair[1], b)) return Result::Fail(where + "unknown layer " + pair[1].dump());
            // Visits every pair the entry covers: with Water as 4, ["Water", "*"] keeps x at 4 and
            // runs y over 0 to 31, clearing row 4 and, through Set, bit 4 of every other row.
            // Repeated or overlapping entries do no harm, as clearing a cleared bit changes
            // nothing.
            for (int x = 0; x < kLayers; ++x) {
                if (a != -2 && x != a) continue;
                for (int y = 0; y < kLayers; ++y)
                    if (b == -2 || y == b) matrix.Set(x, y, false);
            }
        }
    }
    // Both fields are optional, so an empty object yields unnamed layers that all collide.
    return Result::Ok(std::move(matrix));
}

}  // namespace engine
