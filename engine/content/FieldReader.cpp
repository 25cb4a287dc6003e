/*
 * Tracks where in a content file reading has got to, and attaches that place to errors and
 * deferred references. Enter pushes a path segment and its guard pops it, so guards must end in
 * reverse order of entry. The error list and resolver are held by pointer and must outlive the
 * reader.
 */
#include "engine/content/FieldReader.h"

namespace engine {

FieldReader::FieldReader(std::string file, ContentErrors& errors, ReferenceResolver* resolver)
    : file_(std::move(file)), errors_(&errors), resolver_(resolver) {}

// Scope cannot be copied; the returned object is built directly in the caller's variable, so its
// destructor pops the segment just once.
FieldReader::Scope FieldReader::Enter(std::string segment) {
    path_.push_back(std::move(segment));
    return Scope(*this);
}

std::string FieldReader::FieldPath() const {
    std::string out;
    for (const std::string& segment : path_) {
        // An index attaches without a dot: "levelConfigs", "[2]", "name" become
        // "levelConfigs[2].name".
        if (!out.empty() && !segment.empty() && segment.front() != '[') out += '.';
        out += segment;
    }
    return out;
}

ContentError FieldReader::Here(std::string message) const {
    return ContentError{file_, object_, FieldPath(), std::move(message)};
}

void FieldReader::Fail(std::string message) {
    errors_->push_back(Here(std::move(message)));
}

void FieldReader::DeferReference(std::string path, ReferenceBinder bind) {
    if (noReferences_ > 0) {
        Fail("this field cannot hold a reference");
        return;
    }
    if (!resolver_) {
        Fail("references to scene objects are only allowed in scene and template files");
        return;
    }
    // The location is captured now with an empty message, because the path will have been popped
    // by the time the reference is resolved.
    resolver_->Defer(std::move(path), std::move(bind), Here({}));
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            // dump() keeps the quotes, so the text "3" can be told from the number 3 in a message.
            return "the text " + value.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        case Json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "an unusable value";
    }
}

}  // namespace engine
