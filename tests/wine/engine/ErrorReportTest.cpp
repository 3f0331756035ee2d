// An installation error reaches the last-resort report: the "Application Error" box with the
// error's message and the news that everything was undone, exit code 1, and the files written
// before are gone. The installation runs in a child process (this program again), as setup
// would run it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Unique.h"
#include "setup/controls/ErrorReport_win.h"
#include "setup/engine/Installation_win.h"
#include "tests/wine/engine/EngineFixture.h"
#include "tests/wine/support/Process.h"

namespace {

constexpr const wchar_t* kChildVariable = L"BRISOMEL_ENGINE_REPORT_CHILD";

std::wstring ChildFolder() {
    return TempFolder() + L"engine-test\\report\\";
}

// The child: a whole installation whose second file cannot be created.
TEST(ErrorReportChild, Install) {
    if (!std::getenv("BRISOMEL_ENGINE_REPORT_CHILD")) GTEST_SKIP() << "run by ErrorReport";
    InstallerState installer = WritePackageCopy(BaseScript()
                                                    .AddFile("Brisomel.exe", PayloadBytes(1000, 31))
                                                    .AddFile("Data\\Uninstall.exe", "u"),
                                                TestPackageCopyPath());
    FakeContext context;
    context.Folder = A(ChildFolder());
    // What the wizard does with a failed installation.
    const Result<InstallOutcome> installed = RunInstallation(installer, context);
    if (!installed) ReportSetupError(installed.Error());
}

HWND FindErrorBox() {
    return ::FindWindowW(L"#32770", L"Application Error");
}

TEST(ErrorReport, ShowsTheMessageAndEndsWithExitCode1) {
    const std::wstring folder = FreshFolder(L"report");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // A file stands where the second target's folder belongs, so the folder cannot be made
    // and the target cannot be created. (A target held open is found before anything is
    // written, and asked about instead.)
    WriteFileBytes(folder + L"Data", "not a folder");

    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    ::SetEnvironmentVariableW(kChildVariable, L"1");
    Process child(self, {.Arguments = L"--gtest_filter=ErrorReportChild.*"});
    ::SetEnvironmentVariableW(kChildVariable, nullptr);
    ASSERT_TRUE(child.Started());

    ASSERT_TRUE(WaitUntil([] { return FindErrorBox() != nullptr; }, 30000))
        << "no Application Error box";
    const HWND box = FindErrorBox();
    wchar_t text[512] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 512);  // the message box's text control
    // The box names the error before its message, then says that the installation was undone.
    EXPECT_EQ(A(text), "SetupError: Cannot create file " + A(folder) + "Data\\Uninstall.exe" +
                           Cp("\n\nВсе изменения отменены."));
    EXPECT_TRUE(::GetWindowLongPtrW(box, GWL_STYLE) & WS_VISIBLE);
    ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);

    EXPECT_EQ(child.WaitExit(), 1u);
    EXPECT_FALSE(FileExists(folder + L"Brisomel.exe")) << "written before the failure: undone";
    EXPECT_TRUE(ReadFileBytes(folder + L"Data") == "not a folder") << "the user's file stays";
    EXPECT_TRUE(FileExists(TestPackageCopyPath()));  // not deleted after a failure
    DeleteTree(folder);
}

}  // namespace
