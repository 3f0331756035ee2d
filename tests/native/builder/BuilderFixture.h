// A scratch folder per test with a fake setup program, payload files and descriptions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Write(const std::string& name, const std::string& content);
    std::string Read(const std::filesystem::path& path) const;
    // Runs packsetup; returns its exit code and keeps what it printed.
    int Run(std::vector<std::string> args);

    std::filesystem::path dir_;
    std::string out_, err_;
};

// The example package that installs the clock, from the source tree.
std::filesystem::path ExampleDescription();
// Lines of a description without comments and blank lines.
std::string WithoutComments(const std::string& description);
