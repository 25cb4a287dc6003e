// Command-line flags from a declared table: every flag has one help line; a bad flag or value yields an
// error naming it, so the program can print one line and exit with code 2.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FlagKind { Switch, Text, Integer, Number };

struct FlagDef {
    std::string name;      // without the leading dashes
    FlagKind kind;
    std::string argument;  // placeholder shown in help, e.g. "FILE"
    std::string help;
    double min = -1e300, max = 1e300;  // for Integer and Number
};

class ParsedFlags {
public:
    bool Has(const std::string& name) const { return values_.count(name) > 0; }
    std::string Text(const std::string& name, const std::string& fallback = "") const;
    long long Integer(const std::string& name, long long fallback = 0) const;
    double Number(const std::string& name, double fallback = 0) const;

private:
    friend class CommandLine;
    std::map<std::string, std::string> values_;
};

class CommandLine {
public:
    explicit CommandLine(std::vector<FlagDef> defs) : flags_(std::move(defs)) {}

    // The parsed flags, or the error line (e.g. "unknown flag --foo") in `error`.
    std::optional<ParsedFlags> Parse(const std::vector<std::string>& args, std::string& error) const;
    // One line per flag.
    std::string Help(const std::string& program, const std::string& summary) const;

private:
    const FlagDef* Find(const std::string& name) const;
    std::vector<FlagDef> flags_;
};

}  // namespace engine
