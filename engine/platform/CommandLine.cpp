/*
 * Checks arguments against the declared flag table and keeps each accepted value as text. Parse
 * stops at the first bad argument and returns no flags at all; the typed getters convert the
 * stored text again when asked, relying on the checks Parse has made.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string ParsedFlags::Text(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

long long ParsedFlags::Integer(const std::string& name, long long fallback) const {
    const auto it = values_.find(name);
    // Ask only for flags declared Integer: Parse has checked that their whole text fits a long
    // long, whereas stoll throws on text that is no number.
    return it == values_.end() ? fallback : std::stoll(it->second);
}

double ParsedFlags::Number(const std::string& name, double fallback) const {
    const auto it = values_.find(name);
    double number = fallback;
    // from_chars leaves number untouched when it cannot convert, so the fallback survives.
    if (it != values_.end()) std::from_chars(it->second.data(), it->second.data() + it->second.size(), number, std::chars_format::fixed);
    return number;
}

const FlagDef* CommandLine::Find(const std::string& name) const {
    for (const auto& s : flags_)
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<ParsedFlags> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) const {
    ParsedFlags out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Searching back from position 0 makes this a plain prefix test.
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument '" + arg + "' (flags start with --; see --help)";
            return std::nullopt;
        }
        std::string name = arg.substr(2), value;
        bool inlineValue = false;
        // Only the first '=' splits, so --out=a=b gives the name out and the value a=b.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const FlagDef* def = Find(name);
        if (!def) {
            error = "unknown flag --" + name + " (see --help)";
            return std::nullopt;
        }
        if (def->kind == FlagKind::Switch) {
            if (inlineValue) {
                error = "flag --" + name + " takes no value";
                return std::nullopt;
            }
            out.values_[name] = "1";
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = "flag --" + name + " needs a value " + def->argument;
                return std::nullopt;
            }
            // The next argument is taken whatever it starts with, so -5 can be a value; the
            // increment keeps it from being read as a flag.
            value = args[++i];
        }
        if (def->kind == FlagKind::Integer || def->kind == FlagKind::Number) {
            // Both kinds in the same plain decimal form: no spaces, no '+', no hexadecimal.
            double number = 0;
            bool ok;
            const char* first = value.data();
            const char* last = value.data() + value.size();
            if (def->kind == FlagKind::Integer) {
                long long n = 0;
                const auto [end, ec] = std::from_chars(first, last, n);
                // Requiring end == last refuses trailing text such as 12x; empty text already
                // fails in from_chars.
                ok = ec == std::errc{} && end == last;
                number = static_cast<double>(n);
            } else {
                const auto [end, ec] = std::from_chars(first, last, number, std::chars_format::fixed);
                ok = ec == std::errc{} && end == last && std::isfinite(number);
            }
            if (!ok || number < def->min || number > def->max) {
                error = "bad value '" + value + "' for --" + name;
                return std::nullopt;
            }
        } else if (value.empty()) {
            error = "flag --" + name + " needs a non-empty " + def->argument;
            return std::nullopt;
        }
        // A repeated flag overwrites the earlier value, so the last one wins.
        out.values_[name] = value;
    }
    return out;
}

std::string CommandLine::Help(const std::string& program, const std::string& summary) const {
    std::string out = "Usage: " + program + " [flags]\n" + summary + "\n\nFlags:\n";
    for (const auto& s : flags_) {
        std::string left = "  --" + s.name + (s.argument.empty() ? "" : " " + s.argument);
        // Pads short entries so the help texts align: "  --seconds N" has 13 characters and gets
        // 11 spaces. Longer entries are not cut.
        if (left.size() < 24) left.resize(24, ' ');
        out += left + " " + s.help + "\n";
    }
    return out;
}

}  // namespace engine
