// The outcome of reading a data file of the physics or animation layers: the value, or one message that
// names the file and what is wrong in it. Loaders never throw and never hand out half-read data; the
// caller checks ok() and refuses to go on (the game exits with its content-error code). Reading the file
// and its JSON fails the same way for every loader.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

template <class T>
class [[nodiscard]] DataResult {
public:
    static DataResult Ok(T value) {
        DataResult r;
        r.value_ = std::move(value);
        return r;
    }
    static DataResult Fail(std::string error) {
        DataResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // "path: where: what is wrong"; empty when ok().
    const std::string& error() const { return error_; }

    // Only for a result that is ok(); asking a failed result is a programming error and is reported as one.
    const T& value() const& {
        RequireValue();
        return *value_;
    }
    T&& value() && {
        RequireValue();
        return std::move(*value_);
    }

private:
    DataResult() = default;
    void RequireValue() const {
        if (value_) return;
        const std::string text = "DataResult::value() on a failed load: check ok() first (" + error_ + ")";
        Log::Assertion(text);
        throw std::logic_error(text);
    }
    std::optional<T> value_;
    std::string error_;
};

// The file read whole and handed to T::Parse(text, source), or a failure naming the file.
template <class T>
DataResult<T> LoadDataFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return DataResult<T>::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return T::Parse(text.str(), file.string());
}

// `text` as JSON, or a failure naming `source`.
inline DataResult<nlohmann::json> ParseDataJson(std::string_view text, const std::string& source) {
    try {
        return DataResult<nlohmann::json>::Ok(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        return DataResult<nlohmann::json>::Fail(source + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
