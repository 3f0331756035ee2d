// packsetup.exe as a Windows program: UTF-16 command lines with Cyrillic paths, UTF-8
// output, and the setup file it writes behind the real setup.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "format/ScriptReader.h"
#include "format/SetupFile.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path.wstring(), bytes);
}

std::string ReadBytes(const std::filesystem::path& path) {
    return ReadFileBytes(path.wstring()).value_or("");
}

struct PacksetupRun {
    DWORD ExitCode = 0;
    std::string Output;  // standard output and error
};

PacksetupRun RunPacksetup(const std::filesystem::path& work, const std::wstring& arguments) {
    const std::filesystem::path output = work / L"output.txt";
    PacksetupRun result;
    result.ExitCode = RunProcess(BuildPath(L"tools/packsetup.exe"),
                                 {.Arguments = arguments, .OutputFile = output.wstring()}, 60000)
                          .value_or(~DWORD{0});
    result.Output = ReadBytes(output);
    return result;
}

std::wstring Quoted(const std::filesystem::path& path) {
    return L"\"" + path.wstring() + L"\"";
}

class PacksetupExe : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = std::filesystem::path(TempFolder()) / L"packsetup-тест";
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(work_);
    }

    std::filesystem::path work_;
};

}  // namespace

// The example package behind the real setup.exe, from payload files in a Cyrillic folder.
TEST_F(PacksetupExe, BuildsTheExampleBehindSetupExe) {
    const std::filesystem::path payload = work_ / L"файлы";
    WriteBytes(payload / L"Brisomel.exe", std::string(3000, 'b'));
    WriteBytes(payload / L"Uninstall.exe", std::string(2000, 'u'));
    WriteBytes(payload / L"Chk.dll", std::string(326, 'c'));
    const std::filesystem::path stub = BuildPath(L"setup/setup.exe");
    const std::filesystem::path setupFile = work_ / L"установка.exe";

    const std::filesystem::path description = SourcePath(L"examples/brisomel/brisomel.ini");
    const PacksetupRun build =
        RunPacksetup(work_, L"build " + Quoted(description) + L" --payload-dir " + Quoted(payload) +
                                L" --payload-dir " + Quoted(description.parent_path()) +
                                L" --stub " + Quoted(stub) + L" -o " + Quoted(setupFile));
    ASSERT_EQ(0u, build.ExitCode) << build.Output;

    const std::string file = ReadBytes(setupFile);
    const std::string image = ReadBytes(stub);
    EXPECT_EQ(0u, file.size() % 8) << "file length " << file.size();
    EXPECT_EQ(image, file.substr(0, image.size()));
    const PackageLocation location = ValueOf(LocatePackage(file));
    const PackageScript script = ValueOf(
        ReadPackageScript(std::string_view(file).substr(location.BodyOffset, location.BodySize)));
    EXPECT_EQ(Cp1251Text("Установка программы Brisomel"), script.Header(Line::WizardCaption));
    EXPECT_EQ(3u, script.FileEntries());
    EXPECT_EQ(std::string(2000, 'u'),
              file.substr(location.BodyOffset + script.ScriptLength + 3000, 2000));

    const PacksetupRun verify = RunPacksetup(work_, L"verify " + Quoted(setupFile));
    EXPECT_EQ(0u, verify.ExitCode) << verify.Output;
}

// Cyrillic names travel from the command line and the description into the script as
// cp1251, and back out of inspect as UTF-8.
TEST_F(PacksetupExe, KeepsCyrillicNamesInBothDirections) {
    WriteBytes(work_ / L"Часы.exe", "tick");
    WriteBytes(work_ / L"заглушка.exe", "MZ");
    WriteBytes(work_ / L"пакет.ini",
               "[package]\nprogram_name = Часы\n[file]\nsource = Часы.exe\n"
               "name = Программа\\Часы.exe\n");
    const PacksetupRun build = RunPacksetup(
        work_, L"build " + Quoted(work_ / L"пакет.ini") + L" --stub " +
                   Quoted(work_ / L"заглушка.exe") + L" -o " + Quoted(work_ / L"часы-setup.exe"));
    ASSERT_EQ(0u, build.ExitCode) << build.Output;

    const std::string file = ReadBytes(work_ / L"часы-setup.exe");
    const PackageLocation location = ValueOf(LocatePackage(file));
    const PackageScript script = ValueOf(
        ReadPackageScript(std::string_view(file).substr(location.BodyOffset, location.BodySize)));
    EXPECT_EQ(Cp1251Text("Программа\\Часы.exe"), script.Entry(0, FileLine::FileName));
    EXPECT_EQ(Cp1251Text("Установка программы Часы"), script.Header(Line::WizardCaption));

    const PacksetupRun inspect =
        RunPacksetup(work_, L"inspect " + Quoted(work_ / L"часы-setup.exe") + L" --extract " +
                                Quoted(work_ / L"распаковано"));
    ASSERT_EQ(0u, inspect.ExitCode) << inspect.Output;
    EXPECT_NE(std::string::npos, inspect.Output.find("name = Программа\\Часы.exe\n"))
        << inspect.Output;
    EXPECT_EQ("tick", ReadBytes(work_ / L"распаковано" / L"Программа" / L"Часы.exe"));

    const PacksetupRun refused = RunPacksetup(
        work_, L"build " + Quoted(work_ / L"нет.ini") + L" --stub " +
                   Quoted(work_ / L"заглушка.exe") + L" -o " + Quoted(work_ / L"x.exe"));
    EXPECT_EQ(1u, refused.ExitCode);
    EXPECT_NE(std::string::npos, refused.Output.find("нет.ini")) << refused.Output;
}
