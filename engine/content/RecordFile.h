// A settings file: one JSON object whose keys are fields of a record with a field list (game-wide
// tuning). Read through the same field mechanism as scenes; the record changes only when the whole
// file is right, so a bad file leaves every default in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/ContentFile.h"
#include "engine/content/FieldList.h"

namespace engine {

template <class R>
ContentErrors LoadRecordFile(const std::filesystem::path& root, std::string_view file, R& record) {
    ContentErrors errors;
    std::string problem;
    const std::optional<Json> json = ReadContentJson(root, file, problem);
    if (!json) {
        errors.push_back(ContentError{std::string(file), {}, {}, problem});
        return errors;
    }
    FieldReader reader(std::string(file), errors);
    R updated = record;
    FieldType<R>::Read(*json, updated, reader);
    if (errors.empty()) record = std::move(updated);
    return errors;
}

}  // namespace engine
