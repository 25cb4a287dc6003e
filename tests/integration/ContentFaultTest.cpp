// Every shipped content file broken: cut in half (syntax of a JSON file, a picture or sound cut short)
// and missing, plus the faults loading once let through (wrong type, huge number, dangling reference,
// empty list, a manager without player). Each must stop the real game before its first frame with exit
// code 3 and a line naming the file, and for a field the object and the field.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Fault {
    std::string file;                 // relative to content/
    std::string what;                 // for the failure message
    std::optional<std::string> text;  // the broken contents; none: the file is removed
    std::vector<std::string> named;   // each must appear in one line of the output
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The component of that type on the object of that name, anywhere in a scene or template file.
Json* FindComponent(Json& node, const std::string& object, const std::string& type) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == object && node.contains("components"))
        for (Json& component : node["components"])
            if (component.value("type", "") == type) return &component;
    for (const char* list : {"objects", "children"})
        if (node.contains(list))
            for (Json& child : node[list])
                if (Json* found = FindComponent(child, object, type)) return found;
    return nullptr;
}

// A copy of the shipped file with one field of one component changed (or removed, for a null value).
Fault FieldFault(const fs::path& content, const std::string& file, const std::string& object,
                 const std::string& type, const std::string& field, const std::optional<Json>& value,
                 std::vector<std::string> named) {
    Json doc = Json::parse(Read(content / file), nullptr, true, /*ignore_comments=*/true);
    Json* component = FindComponent(doc, object, type);
    EXPECT_NE(component, nullptr) << file << ": no " << type << " on " << object;
    if (component) {
        if (value)
            (*component)[field] = *value;
        else
            component->erase(field);
    }
    return {file, type + "." + field, doc.dump(1), std::move(named)};
}

// Runs the game on a content folder; the exit code and everything it printed.
std::pair<int, std::string> RunOn(const fs::path& content, const fs::path& data) {
    // A fault the game does not see may hang it: the time limit ends such a run as a failure.
    const std::string command = "MATCHFALL_CONTENT=" + content.string() + " " + testing_support::TimeLimit(60) +
                                testing_support::GameProgram() + " --headless --seconds 0.5 --data-dir " +
                                data.string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

bool SomeLineNamesAll(const std::string& output, const std::vector<std::string>& named) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const std::string& part : named) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}

TEST(ContentFault, EveryBrokenContentFileStopsTheGameNamingIt) {
    const fs::path shipped = fs::path(MATCHFALL_SOURCE_DIR) / "content";
    std::vector<Fault> faults;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), shipped).string();
        const std::string text = Read(entry.path());
        faults.push_back({file, "cut in half", text.substr(0, text.size() / 2), {file}});
        // A missing file is named by what names it: its path, or its stem for clips and sounds.
        faults.push_back({file, "missing", std::nullopt, {entry.path().stem().string()}});
    }
    const auto field = [&](const std::string& file, const std::string& object, const std::string& type,
                           const std::string& name, const std::optional<Json>& value, std::vector<std::string> named) {
        faults.push_back(FieldFault(shipped, file, object, type, name, value, std::move(named)));
    };
    field("scene/game.json", "GameManager", "GameManager", "playerController", std::nullopt,
          {"scene/game.json", "GameManager", "GameManager.playerController"});
    field("scene/game.json", "GameManager", "GameManager", "boardsSources", Json::array(),
          {"scene/game.json", "GameManager", "GameManager.boardsSources"});
    field("scene/game.json", "GameManager", "GameManager", "BoardParent", "Nowhere/Missing",
          {"scene/game.json", "GameManager", "BoardParent", "Nowhere/Missing"});
    field("scene/game.json", "GameManager", "GameManager", "boardsSources", "Arena/Board_Default",
          {"scene/game.json", "GameManager", "boardsSources", "expected a list"});
    field("scene/game.json", "Complete Effect", "ParticleBurst", "count", 2000000000,
          {"scene/game.json", "Complete Effect", "count", "out of range"});
    field("themes/Default.json", "Water", "WaterSurface", "resolution", 1000000000,
          {"themes/Default.json", "Water", "resolution", "out of range"});
    field("themes/Default.json", "Water", "WaterSurface", "waveHeight", "high",
          {"themes/Default.json", "Water", "waveHeight", "expected a number"});
    {
        Json doc = Json::parse(Read(shipped / "scene/game.json"), nullptr, true, true);
        Json* themes = FindComponent(doc, "Themes", "LevelThemesController");
        ASSERT_NE(themes, nullptr);
        (*themes)["levelConfigs"][0]["matchSpriteMax"] = Json::array();
        faults.push_back({"scene/game.json", "empty picture list", doc.dump(1),
                          {"scene/game.json", "Themes", "levelConfigs[0].matchSpriteMax"}});
    }
    {
        Json layers = Json::parse(Read(shipped / "physics/layers.json"), nullptr, true, true);
        layers["layers"]["Default"] = 4294967296;
        faults.push_back({"physics/layers.json", "layer past 32 bits", layers.dump(1), {"physics/layers.json", "layers.Default"}});
        Json pictures = Json::parse(Read(shipped / "pictures/pictures.json"), nullptr, true, true);
        pictures["pictures"][0]["w"] = "wide";
        faults.push_back({"pictures/pictures.json", "size that is no number", pictures.dump(1),
                          {"pictures/pictures.json", "entry 0", "\"w\""}});
    }

    // A few workers, each breaking its own copy of the content one fault at a time.
    char pattern[] = "/tmp/matchfall-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    constexpr int kWorkers = 6;
    std::atomic<size_t> next{0};
    std::vector<std::string> failures(faults.size());
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        const fs::path content = root / std::to_string(w) / "content";
        fs::create_directories(content.parent_path());
        fs::copy(shipped, content, fs::copy_options::recursive);
        const fs::path data = root / std::to_string(w) / "data";
        workers.emplace_back([&, content, data] {
            for (size_t i; (i = next++) < faults.size();) {
                const Fault& fault = faults[i];
                const fs::path file = content / fault.file;
                const std::string original = Read(file);
                if (fault.text)
                    WriteText(file, *fault.text);
                else
                    fs::remove(file);
                fs::remove_all(data);
                const auto [code, output] = RunOn(content, data);
                WriteText(file, original);
                if (code != 3 || !SomeLineNamesAll(output, fault.named))
                    failures[i] = fault.file + " " + fault.what + ": exit " + std::to_string(code) + "\n" +
                                  output.substr(0, 600);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::string& failure : failures) EXPECT_TRUE(failure.empty()) << failure;
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
