// The field list of a class, declared once in the class and used by every reader of content (scene
// loading, settings files) and by any editor or inspector (see FieldSet):
//   static void Fields(engine::FieldList<GameManager>& f) { f("test", &GameManager::test); ... }
// A subclass inherits its base's list unless it declares its own, which starts with f.Inherit<Base>().
// A class that cannot be edited is described by specialising FieldsOf<T> with the same Describe.
// Records (plain structs with a field list) are field types themselves: nested objects in JSON.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/FieldType.h"

namespace engine {

struct FieldInfo {
    std::string name;
    FieldShape shape;
    // `object` points at the class the list belongs to (for a component: ComponentType::FieldTarget).
    std::function<void(void* object, const Json& value, FieldReader& reader)> read;
    std::function<Json(const void* object)> write;
};

struct FieldSet {
    std::string typeName;
    std::vector<FieldInfo> fields;  // in declaration order, base class fields first

    const FieldInfo* Find(std::string_view name) const;
    std::vector<std::string_view> Names() const;
};

// Reads every key of a JSON object into the field of that name; a key that names no field is an error
// (with the nearest field name), except the keys in `skip`.
void ReadFields(const FieldSet& set, void* object, const Json& json, FieldReader& reader,
                std::initializer_list<std::string_view> skip = {});
// Every field's current value, keyed by field name.
Json WriteFields(const FieldSet& set, const void* object);

// A field name declared twice in one list; reported as an assertion, the first one is kept.
void ReportDuplicateField(std::string_view typeName, std::string_view field);

template <class T>
class FieldList;

// Specialise with `static void Describe(FieldList<T>& f)` for a class whose header cannot hold Fields.
template <class T>
struct FieldsOf {};

namespace detail {
template <class B>
B FieldsOwnerOf(void (*)(FieldList<B>&));
}

template <class T>
concept HasFields = requires(FieldList<T>& f) {
    FieldsOf<T>::Describe(f);
}
|| requires {
    &T::Fields;
};

// Fills `list` with T's fields: from FieldsOf<T>, from T::Fields, or from the nearest base's Fields.
template <class T>
void DescribeFields(FieldList<T>& list) {
    if constexpr (requires { FieldsOf<T>::Describe(list); }) {
        FieldsOf<T>::Describe(list);
    } else if constexpr (requires { &T::Fields; }) {
        using Owner = decltype(detail::FieldsOwnerOf(&T::Fields));
        if constexpr (std::is_same_v<Owner, T>) {
            T::Fields(list);
        } else {
            list.template Inherit<Owner>();
        }
    }
}

template <class T>
class FieldList {
public:
    explicit FieldList(std::string typeName = std::string(TypeName<T>())) {
        set_.typeName = std::move(typeName);
    }

    // A data member of T or of one of its bases.
    template <class V, class C>
    requires std::is_base_of_v<C, T> FieldList& operator()(std::string name, V C::*member) {
        Add(FieldInfo{std::move(name), FieldType<V>::Shape(),
                      [member](void* object, const Json& value, FieldReader& reader) {
                          FieldType<V>::Read(value, static_cast<T*>(object)->*member, reader);
                      },
                      [member](const void* object) {
                          return FieldType<V>::Write(static_cast<const T*>(object)->*member);
                      }});
        return *this;
    }

    // A value reached through a getter and a setter (member functions or callables taking T).
    template <class Getter, class Setter>
    FieldList& Property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        Add(FieldInfo{std::move(name), FieldType<V>::Shape(),
                      [getter, setter](void* object, const Json& value, FieldReader& reader) {
                          T& target = *static_cast<T*>(object);
                          V temporary = std::invoke(getter, std::as_const(target));
                          const size_t errorsBefore = reader.errorCount();
                          {
                              const FieldReader::NoReferences noReferences(reader);
                              FieldType<V>::Read(value, temporary, reader);
                          }
                          if (reader.errorCount() == errorsBefore)
                              std::invoke(setter, target, std::move(temporary));
                      },
                      [getter](const void* object) {
                          return FieldType<V>::Write(std::invoke(getter, *static_cast<const T*>(object)));
                      }});
        return *this;
    }

    // Bounds for the number field declared last: a count or size beyond them is an error at load rather
    // than a run that allocates without end. f("count", &ParticleBurst::count).Within(0, 10000);
    FieldList& Within(long long min, long long max) {
        FieldInfo& field = set_.fields.back();
        field.read = [read = std::move(field.read), min, max](void* object, const Json& value, FieldReader& reader) {
            const auto inside = [&] {
                return value.get<double>() >= static_cast<double>(min) && value.get<double>() <= static_cast<double>(max);
            };
            if (value.is_number() && !inside()) {
                reader.Fail(value.dump() + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
                return;
            }
            read(object, value, reader);
        };
        return *this;
    }

    // Every field of a base class, first.
    template <class Base>
    FieldList& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                      "Inherit<Base>() takes a base class of T");
        FieldList<Base> base(set_.typeName);
        DescribeFields(base);
        for (FieldInfo& field : std::move(base).Build().fields) {
            auto read = std::move(field.read);
            auto write = std::move(field.write);
            field.read = [read](void* object, const Json& value, FieldReader& reader) {
                read(static_cast<Base*>(static_cast<T*>(object)), value, reader);
            };
            field.write = [write](const void* object) {
                return write(static_cast<const Base*>(static_cast<const T*>(object)));
            };
            Add(std::move(field));
        }
        return *this;
    }

    FieldSet Build() && { return std::move(set_); }

private:
    void Add(FieldInfo info) {
        if (set_.Find(info.name)) {
            ReportDuplicateField(set_.typeName, info.name);
            return;
        }
        set_.fields.push_back(std::move(info));
    }

    FieldSet set_;
};

// The field list of T, built once.
template <class T>
const FieldSet& FieldsFor() {
    static const FieldSet set = [] {
        FieldList<T> list;
        DescribeFields(list);
        return std::move(list).Build();
    }();
    return set;
}

// A record is a JSON object with some of its fields; the others keep their defaults.
template <class R>
requires HasFields<R> &&(!std::is_base_of_v<Component, R>)struct FieldType<R> {
    static FieldShape Shape() {
        FieldShape shape{FieldKind::Record, std::string(TypeName<R>())};
        shape.record = &FieldsFor<R>();
        return shape;
    }
    static void Read(const Json& json, R& out, FieldReader& reader) {
        if (!json.is_object()) {
            reader.Fail("expected an object with fields of " + std::string(TypeName<R>()) + ", got " +
                        DescribeJson(json));
            return;
        }
        ReadFields(FieldsFor<R>(), &out, json, reader);
    }
    static Json Write(const R& value) { return WriteFields(FieldsFor<R>(), &value); }
};

}  // namespace engine

#include "engine/content/TransformFields.h"
