/*
 * Moves values between JSON and an object by way of its field set. The set holds type-erased
 * accessors, so the object pointer must be of the class the set describes. Reading reports unknown
 * keys through the reader and carries on, so one pass collects several errors.
 */
#include "engine/content/FieldList.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// A linear search. The pointer leads into the fields vector, so it is good only until that vector
// changes.
const FieldInfo* FieldSet::Find(std::string_view name) const {
    const auto it =
        std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == name; });
    return it == fields.end() ? nullptr : &*it;
}

std::vector<std::string_view> FieldSet::Names() const {
    std::vector<std::string_view> names;
    for (const FieldInfo& f : fields) names.push_back(f.name);
    return names;
}

void ReadFields(const FieldSet& set, void* object, const Json& json, FieldReader& reader,
                std::initializer_list<std::string_view> skip) {
    for (const auto& [key, value] : json.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* field = set.Find(key);
        // Entered before the null check so that the error for an unknown key carries that key in
        // its path. The guard leaves the path again on continue as well.
        auto scope = reader.Enter(key);
        if (!field) {
            reader.Fail(set.typeName + " has no field '" + key + "'" + DidYouMean(key, set.Names()));
            continue;
        }
        field->read(object, value, reader);
    }
}

// Json keeps insertion order, so the output lists fields in declaration order.
Json WriteFields(const FieldSet& set, const void* object) {
    Json out = Json::object();
    for (const FieldInfo& f : set.fields) out[f.name] = f.write(object);
    return out;
}

void ReportDuplicateField(std::string_view typeName, std::string_view field) {
    Log::Assertion("field '" + std::string(field) + "' of " + std::string(typeName) +
                   " is declared twice in its field list; remove one declaration");
}

}  // namespace engine
