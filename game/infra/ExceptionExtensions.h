// The exception formatter, as declared: it yields no text yet, so callers log exceptions their own way
// (the engine's guard already logs each with its stack trace).
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace game {

class ExceptionExtensions {
public:
    static std::string ToLogString(const std::exception& /*excep*/, std::string_view /*stackFrame*/,
                                   std::string_view /*AdditionalInfo*/) {
        return {};
    }

private:
    static constexpr std::string_view tab = "   ";
    static constexpr std::string_view nl = "\r\n";
};

}  // namespace game
