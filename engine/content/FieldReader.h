// The context a field is read in: which file, object and field the value came from (so that every
// error names them), the error list, and where references go to be resolved once every object of the
// load exists. Readers never throw; a wrong value is reported with Fail() and the field keeps its value.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {

class Component;
class GameObject;

// Content JSON keeps the key order of the file, so errors come out in reading order.
using Json = nlohmann::ordered_json;

// What a reference path "object/path" or "object/path#Type" named, once it was found.
struct ReferenceTarget {
    GameObject& object;
    Component* component;            // the component named after '#', or nullptr
    std::string_view componentType;  // the name after '#', empty when there was none
};

// Stores a found target in the field that asked for it; returns what is wrong, or an empty string.
using ReferenceBinder = std::function<std::string(const ReferenceTarget&)>;

// Collects references while a file is read and resolves them when every object exists.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // `where` is the error to report, with its message left empty, if the path leads nowhere.
    virtual void Defer(std::string path, ReferenceBinder bind, ContentError where) = 0;
    // How many references were deferred so far, and forgetting those deferred after such a count.
    virtual size_t DeferredCount() const = 0;
    virtual void DropDeferredSince(size_t count) = 0;
};

class FieldReader {
public:
    // Without a resolver, reference fields are errors (a settings file has no objects to point at).
    FieldReader(std::string file, ContentErrors& errors, ReferenceResolver* resolver = nullptr);

    void SetObject(std::string objectPath) { object_ = std::move(objectPath); }
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }

    // Enters a field ("speed"), an element ("[2]") or a component ("Enemy") for the life of the guard.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(FieldReader& reader) : reader_(reader) {}
        ~Scope() { reader_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& reader_;
    };
    Scope Enter(std::string segment);
    // "Enemy.levelConfigs[2].name"
    std::string FieldPath() const;

    // Records an error at the current file, object and field.
    void Fail(std::string message);
    ContentError Here(std::string message) const;

    // Hands a reference path to the resolver. The binder runs after the whole load was read, so it must
    // capture storage that stays put until then (a component's member, an element of a sized list).
    void DeferReference(std::string path, ReferenceBinder bind);
    // A value read into storage that is then thrown away must take back the references deferred into it:
    // mark before reading, drop after.
    size_t DeferredMark() const { return resolver_ ? resolver_->DeferredCount() : 0; }
    void DropDeferredSince(size_t mark) {
        if (resolver_) resolver_->DropDeferredSince(mark);
    }

    // While a guard lives, reference fields are errors: used where values pass through a temporary
    // (properties set by a setter) and a deferred binder would write into storage that is gone.
    class [[nodiscard]] NoReferences {
    public:
        explicit NoReferences(FieldReader& reader) : reader_(reader) { ++reader_.noReferences_; }
        ~NoReferences() { --reader_.noReferences_; }
        NoReferences(const NoReferences&) = delete;
        NoReferences& operator=(const NoReferences&) = delete;

    private:
        FieldReader& reader_;
    };

    size_t errorCount() const { return errors_->size(); }

private:
    std::string file_;
    std::string object_;
    std::vector<std::string> path_;
    ContentErrors* errors_;
    ReferenceResolver* resolver_;
    int noReferences_ = 0;
};

// A short description of a JSON value for error messages: "a string", "the number 3.5", ...
std::string DescribeJson(const Json& value);

}  // namespace engine
