/*
 * Builds game objects from a scene file or a template file, as one all-or-nothing load. RunLoad
 * drives a SceneBuild between BeginLoad and EndLoad: first the objects are made recursively, with
 * included templates expanded in place, then the references collected on the way are bound.
 * References have to wait because a path may name an object that comes later in the file. Each use
 * of a file gets its own FileScope, which decides where the paths written in it start. Errors are
 * gathered instead of stopping at the first, and a single one causes everything built to be
 * destroyed and no roots to be returned.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFile.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {"name",      "tag",        "layer",   "active",
                                            "transform", "components", "children"};
// Accepted only on an entry that includes a template, in addition to the object keys.
constexpr std::string_view kIncludeKeys[] = {"$include", "overrides"};
// Deeper nesting of templates than this is taken for a mistake rather than a design.
constexpr size_t kMaxIncludeDepth = 16;

// An empty parent adds no slash, so a root's path is "Arena" and not "/Arena".
std::string Join(const std::string& parent, const std::string& child) {
    return parent.empty() ? child : parent + "/" + child;
}

template <size_t N>
bool Contains(const std::string_view (&keys)[N], std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

struct PendingReference;

// The objects made from one file (the scene, or one use of a template file). Reference paths written in
// that file start at its roots; a path not found there is looked up in the file that included it.
class FileScope final : public ReferenceResolver {
public:
    FileScope(std::string file, const FileScope* outer, std::vector<PendingReference>& pending)
        : file_(std::move(file)), outer_(outer), pending_(&pending) {}

    const std::string& file() const { return file_; }
    const FileScope* outer() const { return outer_; }
    // `name` is the root's name as this file writes it (an including file may rename the object).
    void AddRoot(std::string name, GameObject& root) { roots_.emplace_back(std::move(name), &root); }

    // Splits off the first name and leaves the rest to the transform: "Arena/Board/Platform_0"
    // looks for a root "Arena", then for "Board/Platform_0" below it. If several roots share the
    // name, each is tried in turn until one has the rest of the path.
    GameObject* Find(std::string_view path) const {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (const auto& [name, root] : roots_) {
            if (name != head) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* found = root->transform().Find(path.substr(slash + 1)))
                return &found->gameObject();
        }
        return nullptr;
    }

    // Defined below PendingReference, because they need the complete type.
    void Defer(std::string path, ReferenceBinder bind, ContentError where) override;
    size_t DeferredCount() const override;
    void DropDeferredSince(size_t count) override;

private:
    std::string file_;
    // Null ends the outward search; set for a template's scope to the scope of the file that
    // includes it.
    const FileScope* outer_;
    std::vector<std::pair<std::string, GameObject*>> roots_;
    std::vector<PendingReference>* pending_;
};

// A reference that waits for ResolveReferences. The binder made for a handle field keeps the
// address of that field, so the field must not move or be destroyed before then. The error
// location is stored along with it because the reader that knew it is gone by the time the path is
// looked up.
struct PendingReference {
    std::string path;
    ReferenceBinder bind;
    ContentError where;
    const FileScope* scope;
};

void FileScope::Defer(std::string path, ReferenceBinder bind, ContentError where) {
    pending_->push_back(PendingReference{std::move(path), std::move(bind), std::move(where), this});
}

// Every scope of a load shares one list, filled in reading order.
size_t FileScope::DeferredCount() const {
    return pending_->size();
}
void FileScope::DropDeferredSince(size_t count) {
    // Cuts the list back to an earlier DeferredCount: with a count of 3 and five entries, the last
    // two go. Reading a list depends on this when an element is wrong, since the discarded vector
    // would leave binders pointing at destroyed elements.
    if (count < pending_->size())
        pending_->erase(pending_->begin() + static_cast<std::ptrdiff_t>(count), pending_->end());
}

// One load: builds every object of a file (and the templates it includes), then resolves references.
class SceneBuild {
public:
    SceneBuild(World& world, const std::filesystem::path& root) : world_(world), root_(root) {}

    ContentErrors& errors() { return errors_; }

    // The scene file's top-level objects.
    void BuildScene(std::string_view file) {
        // No reader exists yet, so the error names only the file.
        const Json* json = Read(file, [&](std::string problem) {
            Report({std::string(file), {}, {}, std::move(problem)});
        });
        if (!json) return;
        FileScope& scope = NewScope(std::string(file), nullptr);
        FieldReader reader(scope.file(), errors_, &scope);
        if (!json->is_object()) {
            reader.Fail("a scene file is an object { \"objects\": [...] }, got " + DescribeJson(*json));
            return;
        }
        // A wrong key is reported but does not end the build, so one load can show further
        // mistakes in the same file.
        for (const auto& [key, value] : json->items()) {
            if (key == "objects") continue;
            auto at = reader.Enter(key);
            reader.Fail("unknown key '" + key + "' in a scene file" + DidYouMean(key, {"objects"}));
        }
        const auto objects = json->find("objects");
        if (objects == json->end() || !objects->is_array()) {
            auto at = reader.Enter("objects");
            reader.Fail("a scene file needs a list \"objects\"");
            return;
        }
        // The scene file itself takes a place on the stack, so it appears in the chain of a cycle
        // message and counts towards the depth limit.
        includeStack_.emplace_back(file);
        for (size_t i = 0; i < objects->size(); ++i)
            BuildObject((*objects)[i], nullptr, scope, {}, "objects[" + std::to_string(i) + "]", true);
        includeStack_.pop_back();
    }

    // A template file's one object, under parent.
    void BuildTemplate(std::string_view file, Transform* parent) {
        // Include needs an outer scope, but here no file does the including. This one has no name
        // and no roots, so a path that is not found in the template finds nothing here either.
        FileScope& outer = NewScope({}, nullptr);
        // Must be set before Include, because BuildObject compares against it to decide which
        // objects are roots of the load.
        topParent_ = parent;
        Include(std::string(file), parent, outer, [&](std::string problem) {
            Report({std::string(file), {}, {}, std::move(problem)});
        });
    }

    void ResolveReferences() {
        for (const PendingReference& pending : pending_) {
            // "Arena/Board#Type" splits into the object path "Arena/Board" and the type name
            // "Type". Without '#', the type name stays empty and the binder receives no component.
            const auto hash = pending.path.find('#');
            const std::string objectPath = pending.path.substr(0, hash);
            const std::string typeName =
                hash == std::string::npos ? std::string() : pending.path.substr(hash + 1);
            const auto fail = [&](std::string message) {
                ContentError error = pending.where;
                error.message = "reference '" + pending.path + "'" + std::move(message);
                Report(std::move(error));
            };
            GameObject* object = nullptr;
            // The nearest file wins: a template's own roots are searched before those of the file
            // that includes it, and so on outwards.
            for (const FileScope* scope = pending.scope; scope && !object; scope = scope->outer())
                object = scope->Find(objectPath);
            if (!object) {
                fail(" leads to no object (paths start at a top-level object of the file: \"Parent/Child\")");
                continue;
            }
            Component* component = nullptr;
            if (hash != std::string::npos) {
                const ComponentType* type = ComponentRegistry::Find(typeName);
                if (!type) {
                    fail(" names an unknown component type '" + typeName + "'" +
                         DidYouMean(typeName, ComponentRegistry::Names()));
                    continue;
                }
                // Takes the first component in the object's order that counts as an instance of
                // the type; later matches cannot be reached by path.
                for (const auto& c : object->components()) {
                    if (type->IsInstance(*c)) {
                        component = c.get();
                        break;
                    }
                }
                if (!component) {
                    fail(": object '" + objectPath + "' has no " + typeName);
                    continue;
                }
            }
            // The binder returns an empty text on success, otherwise the reason, for example that
            // the object lacks the wanted component.
            if (std::string problem = pending.bind(ReferenceTarget{*object, component, typeName});
                !problem.empty())
                fail(": " + problem);
        }
        pending_.clear();
    }

    // After an error nothing of the load may stay; nothing of it has woken yet.
    void DestroyBuilt() {
        // roots_ holds only the topmost objects of the load, so this counts on their descendants
        // being destroyed with them.
        for (auto& root : roots_)
            if (root) world_.DestroyImmediate(*root);
        roots_.clear();
    }

    std::vector<Ref<GameObject>>& roots() { return roots_; }

    void Report(ContentError error) { errors_.push_back(std::move(error)); }

private:
    enum class Mode { Create, Override };

    FileScope& NewScope(std::string file, const FileScope* outer) {
        // All scopes receive the same pending list, so a count taken through one of them is valid
        // for the whole load.
        return scopes_.emplace_back(std::move(file), outer, pending_);
    }

    // The parsed file, read once per load; nullptr after reporting through `fail`.
    template <class Fail>
    const Json* Read(std::string_view file, Fail&& fail) {
        // A failed read is kept as well: a missing template used five times is opened once but
        // reported at each of the five places. The returned pointer stays valid while other files
        // are added, since map entries do not move.
        auto it = files_.find(file);
        if (it == files_.end()) {
            std::string problem;
            std::optional<Json> json = ReadContentJson(root_, file, problem);
            it = files_.emplace(std::string(file), ParsedFile{std::move(json), std::move(problem)}).first;
        }
        if (!it->second.json) {
            fail(it->second.problem);
            return nullptr;
        }
        return &*it->second.json;
    }

    // Makes the object `desc` describes under parent; nullptr (reported) when it cannot be made.
    // `entry` names the description for errors before the object's name is known ("children[2]").
    GameObject* BuildObject(const Json& desc, Transform* parent, FileScope& scope,
                            const std::string& parentPath, const std::string& entry, bool scopeRoot) {
        // Errors are placed at the parent plus the entry until the object's own name has been
        // checked.
        FieldReader reader(scope.file(), errors_, &scope);
        reader.SetObject(parentPath);
        auto at = reader.Enter(entry);
        if (!desc.is_object()) {
            reader.Fail("an object description must be a JSON object, got " + DescribeJson(desc));
            return nullptr;
        }
        const auto include = desc.find("$include");
        std::string name;
        // A plain object must have a name. An entry with "$include" may leave it out and then
        // keeps the name from the template; if it gives one, Apply renames the copy.
        if (const auto it = desc.find("name"); it != desc.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                auto nameAt = reader.Enter("name");
                reader.Fail("expected a non-empty text, got " + DescribeJson(*it));
                return nullptr;
            }
            name = it->get<std::string>();
        } else if (include == desc.end()) {
            reader.Fail("an object needs a \"name\"");
            return nullptr;
        }

        GameObject* object = nullptr;
        if (include != desc.end()) {
            // From here on errors go to the object's own path, or to the entry such as
            // "children[2]" when it gives no name.
            reader.SetObject(Join(parentPath, name.empty() ? entry : name));
            const auto where = reader.Here({});
            if (!include->is_string()) {
                Report({where.file, where.object, "$include",
                        "expected the path of a template file, got " + DescribeJson(*include)});
                return nullptr;
            }
            // The template is built completely, with its own settings, before anything in this
            // entry is applied over it.
            object = Include(include->get<std::string>(), parent, scope, [&](std::string problem) {
                Report({where.file, where.object, "$include",
                        "'" + include->get<std::string>() + "' " + std::move(problem)});
            });
            if (!object) return nullptr;
        } else {
            object = &world_.CreateObject(name, parent);
            // Recorded at once, so that a load that fails half-way leaves nothing behind.
            if (parent == topParent_) roots_.emplace_back(*object);
        }
        const std::string path = Join(parentPath, name.empty() ? object->name() : name);
        // An included object already has the template's values, so this entry changes them instead
        // of setting up a new object.
        Apply(desc, *object, scope, path, include != desc.end() ? Mode::Override : Mode::Create,
              include != desc.end());
        // Comes after Apply so that a rename counts. A template root "Board" included as
        // "LeftBoard" is registered as "Board" in the template's scope, when the nested call ends,
        // and as "LeftBoard" in the including file's. Paths in either file can therefore use the
        // name seen there.
        if (scopeRoot) scope.AddRoot(object->name(), *object);
        return object;
    }

    // Makes the object of a template file under parent, in a scope of its own.
    template <class Fail>
    GameObject* Include(const std::string& file, Transform* parent, FileScope& outer, Fail&& fail) {
        // The stack holds the files being built right now, outermost first. If a.json includes
        // b.json, which includes a.json again, the message reads "a.json -> b.json -> a.json".
        // Without this check the recursion would go on to the depth limit and hide the real cause.
        if (std::find(includeStack_.begin(), includeStack_.end(), file) != includeStack_.end()) {
            std::string chain;
            for (const std::string& f : includeStack_) chain += f + " -> ";
            fail("includes itself: " + chain + file);
            return nullptr;
        }
        // With 16 entries on the stack the next include is refused. A scene uses one of them, so
        // it can nest 15 templates; a template loaded directly counts as the first of 16.
        if (includeStack_.size() >= kMaxIncludeDepth) {
            fail("is included more than " + std::to_string(kMaxIncludeDepth) + " levels deep");
            return nullptr;
        }
        const Json* json = Read(file, fail);
        if (!json) return nullptr;
        // The key "objects" marks a scene file, which may hold many objects and cannot stand in
        // for one.
        if (!json->is_object() || json->contains("objects")) {
            fail("is not a template file (one object description with a \"name\")");
            return nullptr;
        }
        FileScope& scope = NewScope(file, &outer);
        includeStack_.push_back(file);
        // An empty parent path makes error paths start at the template's root, matching the file
        // name they are reported with.
        GameObject* object = BuildObject(*json, parent, scope, {}, {}, true);
        // Removed again so that the same template can be used by a sibling; only a file that is
        // still being built counts as a cycle.
        includeStack_.pop_back();
        return object;
    }

    // Sets what `desc` says on an object: on a new one (Create), or over a template's copy (Override).
    void Apply(const Json& desc, GameObject& object, FileScope& scope, const std::string& path, Mode mode,
               bool includeEntry) {
        // Steps run in a fixed order: the object's own settings, then components, children and
        // overrides. A wrong value is reported and the other keys are still read.
        FieldReader reader(scope.file(), errors_, &scope);
        reader.SetObject(path);
        for (const auto& [key, value] : desc.items()) {
            if (Contains(kObjectKeys, key) || (includeEntry && Contains(kIncludeKeys, key))) continue;
            auto at = reader.Enter(key);
            std::vector<std::string_view> known(std::begin(kObjectKeys), std::end(kObjectKeys));
            // Suggestions include the include keys only where they are allowed. Elsewhere,
            // "overrides" on a plain object gets the extra hint about where it belongs.
            if (includeEntry) known.insert(known.end(), std::begin(kIncludeKeys), std::end(kIncludeKeys));
            reader.Fail("unknown key '" + key + "' of an object" + DidYouMean(key, known) +
                        (Contains(kIncludeKeys, key) ? "; it belongs to an \"$include\" entry" : ""));
        }
        const auto get = [&](std::string_view key) -> const Json* {
            const auto it = desc.find(key);
            return it == desc.end() ? nullptr : &*it;
        };
        // A new object was already named, and the name checked, in BuildObject.
        if (const Json* name = mode == Mode::Override ? get("name") : nullptr) {
            auto at = reader.Enter("name");
            if (name->is_string() && !name->get<std::string>().empty()) {
                object.SetName(name->get<std::string>());
            } else {
                reader.Fail("expected a non-empty text, got " + DescribeJson(*name));
            }
        }
        if (const Json* active = get("active")) {
            auto at = reader.Enter("active");
            // Starts from the current state, so when Read fails the call below sets the same value
            // again and nothing changes.
            bool value = object.activeSelf();
            FieldType<bool>::Read(*active, value, reader);
            object.SetActive(value);
        }
        if (const Json* tag = get("tag")) {
            auto at = reader.Enter("tag");
            std::string value = object.tag();
            FieldType<std::string>::Read(*tag, value, reader);
            object.SetTag(value);
        }
        if (const Json* layer = get("layer")) {
            auto at = reader.Enter("layer");
            if (layer->is_number_integer() && layer->get<long long>() >= 0 && layer->get<long long>() <= 31) {
                object.SetLayer(layer->get<int>());
            } else {
                reader.Fail("expected a layer number from 0 to 31, got " + DescribeJson(*layer));
            }
        }
        if (const Json* transform = get("transform")) {
            auto at = reader.Enter("transform");
            if (transform->is_object()) {
                ReadFields(FieldsFor<Transform>(), &object.transform(), *transform, reader);
            } else {
                reader.Fail("expected an object with position, rotation and scale, got " +
                            DescribeJson(*transform));
            }
        }
        if (const Json* components = get("components")) {
            if (!components->is_array()) {
                auto at = reader.Enter("components");
                reader.Fail("expected a list of components, got " + DescribeJson(*components));
            } else {
                // The index is passed on for the error location; entries are applied in file
                // order, which is also the order in which new components are added.
                for (size_t i = 0; i < components->size(); ++i)
                    ApplyComponent((*components)[i], i, object, reader, mode);
            }
        }
        if (const Json* children = get("children")) {
            if (!children->is_array()) {
                auto at = reader.Enter("children");
                reader.Fail("expected a list of objects, got " + DescribeJson(*children));
            } else {
                // Over a template these are extra objects added below the copy; existing ones are
                // changed through "overrides". They belong to the scope of the file that lists
                // them, and are not registered as roots because paths reach them through their
                // parent.
                for (size_t i = 0; i < children->size(); ++i)
                    BuildObject((*children)[i], &object.transform(), scope, path,
                                "children[" + std::to_string(i) + "]", false);
            }
        }
        if (const Json* overrides = includeEntry ? get("overrides") : nullptr) {
            auto at = reader.Enter("overrides");
            if (!overrides->is_object()) {
                reader.Fail("expected an object mapping child paths to what changes, got " +
                            DescribeJson(*overrides));
                return;
            }
            // Runs last, so a child path can also lead to an object just added by "children".
            // Paths are relative to this object and leave out its name: "Board/Platform_0" on an
            // object at "Arena" changes "Arena/Board/Platform_0".
            for (const auto& [childPath, change] : overrides->items()) {
                auto childAt = reader.Enter("\"" + childPath + "\"");
                Transform* child = object.transform().Find(childPath);
                if (!child) {
                    reader.Fail("the template has no object '" + childPath + "' under '" + object.name() +
                                "'");
                } else if (!change.is_object()) {
                    reader.Fail("expected an object description, got " + DescribeJson(change));
                } else {
                    // Keeps the including file's scope, so references written in an override start
                    // at that file's roots first. The entry is not an include itself, so
                    // "$include" and a nested "overrides" are refused in it.
                    Apply(change, child->gameObject(), scope, Join(path, childPath), Mode::Override, false);
                }
            }
        }
    }

    // One entry of "components": adds the component (or, over a template, changes the first of its type).
    void ApplyComponent(const Json& entry, size_t index, GameObject& object, FieldReader& reader, Mode mode) {
        // The inner block ends the "components[i]" location once the type is known; later errors
        // carry the type's name instead.
        const ComponentType* type = nullptr;
        {
            auto at = reader.Enter("components[" + std::to_string(index) + "]");
            const auto typeName = entry.is_object() ? entry.find("type") : entry.end();
            // The order of the tests matters: the iterator is looked at only when the entry is an
            // object and the key was found.
            if (!entry.is_object() || typeName == entry.end() || !typeName->is_string()) {
                reader.Fail("a component entry is an object with a \"type\", got " + DescribeJson(entry));
                return;
            }
            const std::string name = typeName->get<std::string>();
            type = ComponentRegistry::Find(name);
            if (!type) {
                reader.Fail("unknown component type '" + name + "'" +
                            DidYouMean(name, ComponentRegistry::Names()));
                return;
            }
            // Turned away here before AddTo could be asked for another transform.
            if (!type->addable()) {
                reader.Fail(
                    "the transform is set through the object's \"transform\" key, not as a component");
                return;
            }
        }
        Component* component = nullptr;
        if (mode == Mode::Override) {
            for (const auto& c : object.components()) {
                // Compares the exact class, so an entry for a base type does not change a
                // component of a derived type. With two components of the same class only the
                // first can be overridden.
                if (std::type_index(typeid(*c)) == type->type()) {
                    component = c.get();
                    break;
                }
            }
        }
        // A new object gets one component per entry, even when types repeat. Over a template this
        // happens only when no component of that class was found.
        if (!component) component = &type->AddTo(object);
        auto at = reader.Enter(type->name());
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            auto enabledAt = reader.Enter("enabled");
            // The component's present state is the fallback for a value that is not a boolean.
            bool value = component->enabled();
            FieldType<bool>::Read(*enabled, value, reader);
            component->SetEnabled(value);
        }
        ReadFields(type->fields(), type->FieldTarget(*component), entry, reader,
                   {ComponentRegistry::kReservedKeys[0], ComponentRegistry::kReservedKeys[1]});
    }

    // Either the parsed content or, when json is empty, the reason why there is none.
    struct ParsedFile {
        std::optional<Json> json;
        std::string problem;
    };

    World& world_;
    // A reference, so the path must outlive the build; in RunLoad it comes from the caller and
    // does.
    const std::filesystem::path& root_;
    ContentErrors errors_;
    // The transparent comparison lets Read look up a string_view without making a string first.
    std::map<std::string, ParsedFile, std::less<>> files_;
    std::deque<FileScope> scopes_;  // stable addresses: pending references point at their scope
    // Every scope keeps a pointer to this member, so a SceneBuild must stay where it was
    // constructed.
    std::vector<PendingReference> pending_;
    std::vector<std::string> includeStack_;
    std::vector<Ref<GameObject>> roots_;
    Transform* topParent_ = nullptr;  // objects made directly under it are the load's roots
};

template <class Build>
SceneLoadResult RunLoad(World& world, const std::filesystem::path& root, std::string_view file,
                        Build&& build) {
    // An exception during building or resolving becomes an ordinary error, so it takes the same
    // way out: the objects made so far are destroyed and EndLoad is still reached.
    SceneBuild scene(world, root);
    world.BeginLoad();
    try {
        build(scene);
        scene.ResolveReferences();
    } catch (const std::exception& e) {
        scene.Report({std::string(file), {}, {}, std::string("could not be loaded: ") + e.what()});
    }
    SceneLoadResult result;
    // Has to come before EndLoad, while the new objects are still asleep; this way a failed load
    // never wakes any of them.
    if (!scene.errors().empty()) {
        scene.DestroyBuilt();
    } else {
        result.roots = scene.roots();
    }
    world.EndLoad();
    // Moved out last, since the decision above still needs the list.
    result.errors = std::move(scene.errors());
    return result;
}

}  // namespace

SceneLoadResult SceneLoader::LoadScene(World& world, std::string_view file) const {
    return RunLoad(world, root_, file, [&](SceneBuild& scene) { scene.BuildScene(file); });
}

// A null parent is allowed: the template's object is then created without one and recorded as a
// root just as in a scene.
SceneLoadResult SceneLoader::LoadObject(World& world, std::string_view file, Transform* parent) const {
    return RunLoad(world, root_, file, [&](SceneBuild& scene) { scene.BuildTemplate(file, parent); });
}

}  // namespace engine
