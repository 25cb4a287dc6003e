// The per-user data folder: the XDG rule, the home fallback and the command-line override.
#include "engine/core/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before Apply runs, because the text getenv returns may be changed by
    // setenv. A variable that was not set leaves old_ empty, so the destructor unsets it again.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }

private:
    void Apply(const std::optional<std::string>& value) {
        // No value removes the variable, while an empty string sets it to empty; the cases below
        // need both.
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultFollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // Only an absolute XDG path is taken: "relative/xdg" and the empty value give the same folder
    // under home as an unset variable.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/matchfall"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/matchfall"},
        {"", "/home/ann", "/home/ann/.local/share/matchfall"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/matchfall"},
        {"/用户/数据", "/home/ann", "/用户/数据/matchfall"},
    };
    // The override and the name outlast a single test, so both are set here rather than relied on
    // from an earlier one.
    engine::DataFolder::ClearOverride();
    engine::DataFolder::SetName("matchfall");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::DataFolder::Path(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
}

TEST(DataFolderTest, WithoutANameFromTheProgramTheFolderIsNamedAfterTheExecutable) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    engine::DataFolder::ClearOverride();
    engine::DataFolder::SetName("");
    // The last folder is the name of the test executable, so renaming that program means changing
    // this expectation.
    EXPECT_EQ(engine::DataFolder::Path(), "/data/xdg/engine_core_tests");
    // Puts back the name the other tests use, since it would otherwise stay empty after this test.
    engine::DataFolder::SetName("matchfall");
}

TEST(DataFolderTest, OverrideWinsUntilCleared) {
    engine::DataFolder::SetName("matchfall");
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    engine::DataFolder::SetOverride("/tmp/matchfall-test-data");
    EXPECT_EQ(engine::DataFolder::Path(), "/tmp/matchfall-test-data");
    engine::DataFolder::SetOverride("relative/dir");
    // A second override replaces the first, and a relative one is resolved against the current
    // directory.
    EXPECT_EQ(engine::DataFolder::Path(), std::filesystem::current_path() / "relative/dir");
    engine::DataFolder::ClearOverride();
    EXPECT_EQ(engine::DataFolder::Path(), "/data/xdg/matchfall");
}

}  // namespace
