// Checks the Wine test environment itself: a display to open windows on, and the support
// library every Wine test drives the programs with.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

// The window proves a display is reachable; the screen must also be at least 1024 pixels wide.
TEST(Harness, OpensAWindowOnTheDisplay) {
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), 1024);
    DestroyWindow(window);
}

// The command reaches the shell as written, whatever quotes, backslashes and blanks it holds,
// and its exit status comes back.
TEST(Harness, UnixCommandsRunAsWrittenAndReportTheirStatus) {
    // The work folder starts empty, and out.txt is deleted before each case, so a case can never
    // pass on an earlier case's output.
    const std::wstring folder = MakeEmptyFolder(BuildPath(L"tests/wine/harness/work"));
    const std::string out = UnixPath(folder + L"\\out.txt");
    struct Case {
        const char* name;
        std::string command;
        int status;
        const char* written;  // what the command leaves in out.txt
    } cases[] = {
        {"plain", "echo hello > " + out, 0, "hello\n"},
        {"exit status", "exit 3", 3, nullptr},
        {"double quotes", "printf '%s' \"a b\" > " + out, 0, "a b"},
        {"backslashes before a quote", "printf '%s' 'C:\\dir\\\\\"' > " + out, 0, "C:\\dir\\\\\""},
        {"backslash at the end", "printf '%s' " + ShellQuote("end\\") + " > " + out, 0, "end\\"},
        {"single quote", "printf '%s' " + ShellQuote("it's") + " > " + out, 0, "it's"},
        {"dollar and semicolon", "printf '%s' '$HOME;x' > " + out, 0, "$HOME;x"},
        {"Cyrillic", "printf '%s' " + ShellQuote("Часы") + " > " + out, 0, "Часы"},
        {"failing command", "false", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW((folder + L"\\out.txt").c_str());
        // RunUnix returns the shell's exit status: "exit 3" gives 3 and "false" gives 1.
        EXPECT_EQ(RunUnix(c.command), c.status);
        if (c.written) {
            EXPECT_EQ(ReadFileBytes(folder + L"\\out.txt"), c.written);
        }
    }
    DeleteTree(folder);
}

// BRISOMEL_BINARY_DIR holds the Unix path. BuildPath is its Windows form plus the relative part,
// and any Unix path maps under Z:, Cyrillic and blanks kept.
TEST(Harness, PathsBetweenTheTwoSides) {
    const std::string binary = ToUtf8(Environment(L"BRISOMEL_BINARY_DIR"));
    ASSERT_FALSE(binary.empty());
    const std::wstring folder = BuildPath(L"tests/wine/harness");
    EXPECT_EQ(ToUtf8(folder), ToUtf8(WindowsPath(binary)) + "\\tests\\wine\\harness");
    EXPECT_EQ(ToUtf8(WindowsPath("/tmp/a b/Часы.txt")), "Z:\\tmp\\a b\\Часы.txt");
    EXPECT_EQ(UnixPath(folder + L"\\Часы.txt"), binary + "/tests/wine/harness/Часы.txt");
    EXPECT_EQ(UnixPath(L"C:\\windows"), UnixPath(L"C:\\") + "windows") << "any drive";
}

TEST(Harness, WaitUntilGivesUpAtItsTimeAndLetsMessagesThrough) {
    // The predicate never holds, so WaitUntil must return false once its 100 passes.
    EXPECT_FALSE(WaitUntil([] { return false; }, 100));
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Only a dispatched WM_CLOSE destroys the window.
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // This holds only if WaitUntil pumps this thread's messages while it waits, since the window
    // was never shown and nothing else dispatches them.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(window); }));
}

TEST(Harness, ProcessesReportTheirExitCode) {
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    // cmd's exit code passes through unchanged as 7.
    EXPECT_EQ(RunProcess(std::wstring(system) + L"\\cmd.exe", {.Arguments = L"/c exit 7"}), 7u);

    Process waiting(std::wstring(system) + L"\\notepad.exe");
    ASSERT_TRUE(waiting.Started());
    // notepad keeps running, so WaitExit returns no code after 200. Once terminated, the process
    // reports that it has ended.
    EXPECT_EQ(waiting.WaitExit(200), std::nullopt) << "still running";
    waiting.Terminate();
    EXPECT_TRUE(waiting.HasEnded());
}

TEST(Harness, ChildWindowsByClassAndShownText) {
    HWND top = ::CreateWindowExW(0, L"STATIC", L"top", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    const auto child = [](HWND parent, const wchar_t* className, const wchar_t* text, bool shown) {
        return ::CreateWindowExW(0, className, text, WS_CHILD | (shown ? WS_VISIBLE : 0), 0, 0, 10,
                                 10, parent, nullptr, nullptr, nullptr);
    };
    // The tree under top is a hidden BUTTON and a shown panel, and the panel holds a shown Button
    // with the same text as the hidden one.
    HWND hidden = child(top, L"BUTTON", L"OK", false);
    HWND panel = child(top, L"STATIC", L"panel", true);
    HWND inner = child(panel, L"Button", L"OK", true);
    ::ShowWindow(top, SW_SHOWNA);

    EXPECT_EQ(ChildWindows(top, L"button"), (std::vector<HWND>{hidden, inner}))
        << "any case, children of children too";
    // Without a class, every descendant is listed in enumeration order, the panel between the two
    // buttons.
    EXPECT_EQ(ChildWindows(top), (std::vector<HWND>{hidden, panel, inner}));
    EXPECT_EQ(ShownChild(top, L"Button", L"OK"), inner) << "the hidden one is passed over";
    EXPECT_EQ(ShownChild(top, L"Button", L"Cancel"), nullptr);
    ::DestroyWindow(top);
}
