// packsetup.exe as a Windows program: UTF-16 command lines with Cyrillic paths, UTF-8 output
// into files and pipes, UTF-16 text in a console, and the setup file it writes behind the real
// setup.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "format/ScriptReader.h"
#include "format/SetupFile.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Utf8.h"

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

// A console of the test's own, in a code page without Cyrillic letters, that the programs the
// test starts write to; the test's own output keeps going where it went.
class TestConsole {
public:
    explicit TestConsole(UINT codePage) {
        ::FreeConsole();
        if (!::AllocConsole()) return;
        // AllocConsole may take over the standard handles; the test's report stays where it was.
        ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
        ::SetStdHandle(STD_ERROR_HANDLE, savedError_);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        screen_.Reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                    nullptr));
        ::SetConsoleOutputCP(codePage);
    }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;
    ~TestConsole() {
        ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
        ::SetStdHandle(STD_ERROR_HANDLE, savedError_);
        ::FreeConsole();
    }

    bool Open() const { return static_cast<bool>(screen_); }

    // Runs a program whose standard output and error are this console.
    std::optional<DWORD> Run(const std::wstring& program, const std::wstring& arguments) {
        ::SetStdHandle(STD_OUTPUT_HANDLE, screen_.Get());
        ::SetStdHandle(STD_ERROR_HANDLE, screen_.Get());
        Process process(program, {.Arguments = arguments, .InheritHandles = true});
        ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
        ::SetStdHandle(STD_ERROR_HANDLE, savedError_);
        return process.Started() ? process.WaitExit() : std::nullopt;
    }

    // What the screen buffer shows: its rows without their trailing blanks, one per line.
    std::wstring Text() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!::GetConsoleScreenBufferInfo(screen_.Get(), &info)) return {};
        std::wstring text;
        for (SHORT y = 0; y < info.dwSize.Y; ++y) {
            std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(screen_.Get(), row.data(), info.dwSize.X, {0, y}, &read);
            row.resize(read);
            text += row.substr(0, row.find_last_not_of(L' ') + 1) + L'\n';
        }
        return text.substr(0, text.find_last_not_of(L'\n') + 1);
    }

private:
    HANDLE savedOutput_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE savedError_ = ::GetStdHandle(STD_ERROR_HANDLE);
    UniqueFile screen_;
};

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

// In a console the messages are text, not bytes: a Cyrillic name reads right in a console whose
// code page has no Cyrillic letters, and the console keeps its code page. (packsetup used to
// switch the console to UTF-8 for its bytes, a change that outlived it and garbled the output
// of the programs run after it.)
TEST_F(PacksetupExe, WritesToAConsoleAsText) {
    WriteBytes(work_ / L"заглушка.exe", "MZ");
    constexpr UINT kUsEnglish = 437;
    TestConsole console(kUsEnglish);
    ASSERT_TRUE(console.Open()) << "no console: error " << ::GetLastError();

    const std::optional<DWORD> code =
        console.Run(BuildPath(L"tools/packsetup.exe"),
                    L"build " + Quoted(work_ / L"нет.ini") + L" --stub " +
                        Quoted(work_ / L"заглушка.exe") + L" -o " + Quoted(work_ / L"x.exe"));
    const std::wstring screen = console.Text();
    EXPECT_EQ(code, 1u);
    EXPECT_NE(std::wstring::npos, screen.find(L"cannot open")) << ToUtf8(screen);
    EXPECT_NE(std::wstring::npos, screen.find(L"нет.ini")) << ToUtf8(screen);
    EXPECT_EQ(::GetConsoleOutputCP(), kUsEnglish);
}
