// Runs a shell command for a test and returns its standard output; a command that fails fails the test.
// The save tests use the system's bzip2, base64 and python3 as independent readers and writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

inline std::string CommandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}
