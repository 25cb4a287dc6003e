// Short type names: the class's own name without its namespaces ("game::AdsController" gives
// "AdsController"), taken from the compiler at compile time. Used for objects named after their type and
// for readable content messages; registered content names are given explicitly (see ComponentRegistry).
#pragma once

#include <string_view>

namespace engine {
namespace detail {

template <class T>
constexpr std::string_view QualifiedTypeName() {
    // GCC and Clang: "... [with T = ns::Name; ...]" or "... [T = ns::Name]".
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto start = signature.find(marker) + marker.size();
    constexpr auto end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

// Drops every namespace or enclosing-class prefix outside template arguments.
constexpr std::string_view StripScopes(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '(') ++depth;
        if (name[i] == '>' || name[i] == ')') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace detail

template <class T>
constexpr std::string_view TypeName() {
    return detail::StripScopes(detail::QualifiedTypeName<T>());
}

}  // namespace engine
