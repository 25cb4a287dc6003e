// How a value of each field type is read from content JSON, written back and described to an editor.
// Built in: bool, integers, floats, std::string, Vec2, Vec3, Quat (Euler degrees [x, y, z]), Color
// ([r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"), named enums (EnumNames.h), handles to scene
// objects and components (an object path, "path#Type", or null), std::vector of any of these, and plain
// records with their own field list (FieldList.h). Another module adds a type by specialising
// FieldType<V> with the same three static members: Shape(), Read(json, V&, FieldReader&), Write(const V&).
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/content/FieldReader.h"
#include "engine/content/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

enum class FieldKind {
    Bool,
    Integer,
    Float,
    String,
    Vec2,
    Vec3,
    Rotation,
    Color,
    Enum,
    List,
    Record,
    Reference,
    Custom
};

struct FieldSet;

// What an editor needs to show and edit a field.
struct FieldShape {
    FieldKind kind = FieldKind::Custom;
    std::string typeName;                       // "float", "Ref<Board>", "list<LevelConfig>"
    std::vector<std::string> enumNames;         // Enum: the names in declaration order
    std::shared_ptr<const FieldShape> element;  // List: the shape of one element
    const FieldSet* record = nullptr;           // Record: its fields
};

template <class V>
struct FieldType {
    static_assert(
        sizeof(V) == 0,
        "no FieldType<V>: use a built-in field type, give the record a static Fields(FieldList<V>&), "
        "name the enum's values in EnumNames<V>, or specialise FieldType<V>");
};

template <>
struct FieldType<bool> {
    static FieldShape Shape() { return {FieldKind::Bool, "bool"}; }
    static void Read(const Json& json, bool& out, FieldReader& reader);
    static Json Write(bool value) { return value; }
};

template <std::integral V>
requires(!std::same_as<V, bool>) struct FieldType<V> {
    static FieldShape Shape() { return {FieldKind::Integer, std::is_signed_v<V> ? "int" : "unsigned int"}; }
    static void Read(const Json& json, V& out, FieldReader& reader) {
        if (!json.is_number_integer()) {
            reader.Fail("expected a whole number, got " + DescribeJson(json));
        } else if (json.is_number_unsigned() ? !std::in_range<V>(json.get<unsigned long long>())
                                             : !std::in_range<V>(json.get<long long>())) {
            reader.Fail(json.dump() + " is out of range (" + std::to_string(std::numeric_limits<V>::min()) +
                        " to " + std::to_string(std::numeric_limits<V>::max()) + ")");
        } else {
            out = json.get<V>();
        }
    }
    static Json Write(V value) { return value; }
};

template <std::floating_point V>
struct FieldType<V> {
    static FieldShape Shape() { return {FieldKind::Float, "float"}; }
    static void Read(const Json& json, V& out, FieldReader& reader) {
        if (!json.is_number()) {
            reader.Fail("expected a number, got " + DescribeJson(json));
            return;
        }
        const double value = json.get<double>();
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<V>::max())) {
            reader.Fail(json.dump() + " is out of range");
            return;
        }
        out = static_cast<V>(value);
    }
    static Json Write(V value) { return value; }
};

template <>
struct FieldType<std::string> {
    static FieldShape Shape() { return {FieldKind::String, "string"}; }
    static void Read(const Json& json, std::string& out, FieldReader& reader);
    static Json Write(const std::string& value) { return value; }
};

template <>
struct FieldType<Vec2> {
    static FieldShape Shape() { return {FieldKind::Vec2, "Vec2"}; }
    static void Read(const Json& json, Vec2& out, FieldReader& reader);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldType<Vec3> {
    static FieldShape Shape() { return {FieldKind::Vec3, "Vec3"}; }
    static void Read(const Json& json, Vec3& out, FieldReader& reader);
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees, the way they are tuned.
template <>
struct FieldType<Quat> {
    static FieldShape Shape() { return {FieldKind::Rotation, "rotation"}; }
    static void Read(const Json& json, Quat& out, FieldReader& reader);
    static Json Write(Quat q);
};

template <>
struct FieldType<Color> {
    static FieldShape Shape() { return {FieldKind::Color, "Color"}; }
    static void Read(const Json& json, Color& out, FieldReader& reader);
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <NamedEnum E>
struct FieldType<E> {
    static FieldShape Shape() {
        FieldShape shape{FieldKind::Enum, std::string(TypeName<E>())};
        for (const auto& [value, name] : EnumNames<E>::values) shape.enumNames.emplace_back(name);
        return shape;
    }
    // A declared name, or the number of a declared value.
    static void Read(const Json& json, E& out, FieldReader& reader) {
        using Underlying = std::underlying_type_t<E>;
        if (json.is_string()) {
            if (const auto value = EnumFromName<E>(json.get<std::string>())) {
                out = *value;
                return;
            }
        } else if (json.is_number_integer() &&
                   (json.is_number_unsigned() ? std::in_range<Underlying>(json.get<unsigned long long>())
                                              : std::in_range<Underlying>(json.get<long long>()))) {
            const E value = static_cast<E>(json.get<Underlying>());
            if (!EnumName(value).empty()) {
                out = value;
                return;
            }
        }
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::values)
            names += (names.empty() ? "" : ", ") + std::string(name);
        reader.Fail(DescribeJson(json) + " is not a " + std::string(TypeName<E>()) + " (one of " + names +
                    ")");
    }
    static Json Write(E value) {
        const std::string_view name = EnumName(value);
        if (name.empty()) return static_cast<std::underlying_type_t<E>>(value);
        return std::string(name);
    }
};

// The object path of a scene object from its root ("Arena/Board/Platform_0").
std::string ObjectPath(const GameObject& object);
// The registered content name of a component's type, or its short class name when unregistered.
std::string ComponentTypeName(const Component& component);

template <class T>
concept Referenceable = std::same_as<T, GameObject> || std::derived_from<T, Component>;

// A handle is written as the path of its object, with "#Type" when the object's first T is not the target.
template <Referenceable T>
struct FieldType<Ref<T>> {
    static FieldShape Shape() { return {FieldKind::Reference, "Ref<" + std::string(TypeName<T>()) + ">"}; }

    static void Read(const Json& json, Ref<T>& out, FieldReader& reader) {
        if (json.is_null()) {
            out = nullptr;
            return;
        }
        if (!json.is_string() || json.get<std::string>().empty()) {
            reader.Fail("expected an object path (\"Parent/Child\" or \"Parent/Child#Type\") or null, got " +
                        DescribeJson(json));
            return;
        }
        reader.DeferReference(json.get<std::string>(),
                              [&out](const ReferenceTarget& target) { return Bind(target, out); });
    }

    static Json Write(const Ref<T>& ref) {
        T* target = ref.Get();
        if (!target) return nullptr;
        if constexpr (std::same_as<T, GameObject>) {
            return ObjectPath(*target);
        } else {
            const std::string path = ObjectPath(target->gameObject());
            if (!std::same_as<T, Component> &&
                target->gameObject().template GetComponent<T>().Get() == target)
                return path;
            return path + "#" + ComponentTypeName(*target);
        }
    }

private:
    static std::string Bind(const ReferenceTarget& target, Ref<T>& out) {
        const std::string wanted(TypeName<T>());
        if constexpr (std::same_as<T, GameObject>) {
            if (target.component)
                return "a scene-object reference takes no '#" + std::string(target.componentType) + "'";
            out = Ref<GameObject>(target.object);
        } else if constexpr (std::same_as<T, Component>) {
            if (!target.component) return "name the component: \"path#Type\"";
            out = Ref<Component>(target.component);
        } else if (target.component) {
            T* typed = dynamic_cast<T*>(target.component);
            if (!typed) return "'" + std::string(target.componentType) + "' is not a " + wanted;
            out = Ref<T>(typed);
        } else {
            Ref<T> found = target.object.template GetComponent<T>();
            if (!found) return "object '" + target.object.name() + "' has no " + wanted;
            out = found;
        }
        return {};
    }
};

template <class V>
struct FieldType<std::vector<V>> {
    static FieldShape Shape() {
        FieldShape element = FieldType<V>::Shape();
        FieldShape shape{FieldKind::List, "list<" + element.typeName + ">"};
        shape.element = std::make_shared<const FieldShape>(std::move(element));
        return shape;
    }
    // Sized first and moved in whole (a move keeps the elements where they are), so that elements that
    // are references bind to their final place; a list with a wrong element stays as it was.
    static void Read(const Json& json, std::vector<V>& out, FieldReader& reader) {
        if (!json.is_array()) {
            reader.Fail("expected a list, got " + DescribeJson(json));
            return;
        }
        const size_t errorsBefore = reader.errorCount();
        const size_t referencesBefore = reader.DeferredMark();
        std::vector<V> read(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            auto scope = reader.Enter("[" + std::to_string(i) + "]");
            if constexpr (std::same_as<V, bool>) {
                bool value = false;
                FieldType<bool>::Read(json[i], value, reader);
                read[i] = value;
            } else {
                FieldType<V>::Read(json[i], read[i], reader);
            }
        }
        if (reader.errorCount() == errorsBefore) {
            out = std::move(read);
        } else {
            reader.DropDeferredSince(referencesBefore);
        }
    }
    static Json Write(const std::vector<V>& values) {
        Json out = Json::array();
        for (const auto& v : values) out.push_back(FieldType<V>::Write(v));
        return out;
    }
};

}  // namespace engine
