#include "tests/native/builder/BuilderFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/Commands.h"
#include "tools/PackageBuilder.h"

void BuilderTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("packsetup-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void BuilderTest::TearDown() {
    if (!HasFailure()) std::filesystem::remove_all(dir_);
}

std::filesystem::path BuilderTest::Write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir_ / PathFromUtf8(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string BuilderTest::Read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int BuilderTest::Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunPacksetup(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
}

std::filesystem::path ExampleDescription() {
    const char* source = std::getenv("BRISOMEL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "examples/brisomel/brisomel.ini";
}

std::string WithoutComments(const std::string& description) {
    std::istringstream in(description);
    std::string result, line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        result += line + "\n";
    }
    return result;
}
