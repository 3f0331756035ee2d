// The setup program from its start: the splash, the damaged-package message, the background
// window and its close question, the last-resort report. Each test writes a setup file
// (setup.exe + package) into a folder of its own, starts it with a private temporary folder
// and drives its windows with real clicks.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "setup/package/LoadPackage_win.h"
#include "setup/package/format/Cp1251.h"
#include "setup/package/format/ScriptLayout.h"
#include "tests/native/package/TestPackage.h"
#include "tests/wine/controls/UiDriver.h"

namespace {

using testpackage::ExamplePackage;
using testpackage::MakeExamplePackage;

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

std::wstring WindowsPath(std::wstring unix) {
    for (wchar_t& c : unix) {
        if (c == L'/') c = L'\\';
    }
    return L"Z:" + unix;
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::wstring TextOf(HWND window) {
    wchar_t text[2048] = {};
    ::GetWindowTextW(window, text, 2048);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// A top-level window of one process, by class (or any) and caption (or any).
HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* caption) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        const wchar_t* caption;
        HWND found;
    } search{processId, className, caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId) return TRUE;
            if (s->className && ClassOf(window) != s->className) return TRUE;
            if (s->caption && TextOf(window) != s->caption) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// All texts of a message box's static controls, joined.
std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            if (ClassOf(child) == L"Static")
                *reinterpret_cast<std::wstring*>(param) += TextOf(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// The (cp1251) header of the example package with some lines changed.
struct LineChange {
    int line;  // index into the script's lines
    const char* utf8;
};

std::string BodyWith(const std::vector<LineChange>& changes) {
    ExamplePackage package = MakeExamplePackage();
    for (const LineChange& change : changes) package.Lines[change.line] = Utf8ToCp1251(change.utf8);
    return package.Body();
}

std::string Le32(int32_t value) {
    return testpackage::Le32(value);
}

// One run of setup.exe on a setup file of the test's own.
class SetupRun {
public:
    SetupRun(const std::wstring& name, const std::string& setupFileBytes) {
        const std::wstring binary = ui::Environment(L"BRISOMEL_BINARY_DIR");
        folder_ = WindowsPath(binary + L"/startup-runs/" + name);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_ + L"\\tmp");
        const std::wstring setupFile = folder_ + L"\\setup.exe";
        std::ofstream out(setupFile.c_str(), std::ios::binary);
        out.write(setupFileBytes.data(), static_cast<std::streamsize>(setupFileBytes.size()));
        out.close();

        // The package copy goes to a temporary folder of this run alone.
        const std::wstring tmp = folder_ + L"\\tmp";
        ::SetEnvironmentVariableW(L"TMP", tmp.c_str());
        ::SetEnvironmentVariableW(L"TEMP", tmp.c_str());
        std::wstring line = L"\"" + setupFile + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    folder_.c_str(), &startup, &process) != FALSE;
        if (started_) {
            process_.Reset(process.hProcess);
            UniqueHandle thread(process.hThread);
            id_ = process.dwProcessId;
        }
    }
    ~SetupRun() {
        if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.Get(), 99);
            ::WaitForSingleObject(process_.Get(), 10000);
        }
    }

    bool Started() const { return started_; }
    DWORD Id() const { return id_; }

    HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, DWORD timeoutMs = 20000) {
        HWND found = nullptr;
        ui::WaitUntil(
            [&] {
                found = FindProcessWindow(id_, className, caption);
                return found && ::IsWindowVisible(found);
            },
            timeoutMs);
        return found;
    }
    HWND Window(const wchar_t* className, const wchar_t* caption) const {
        return FindProcessWindow(id_, className, caption);
    }

    // Waits for the end and returns the exit code (or ~0 when it does not end).
    DWORD ExitCode(DWORD timeoutMs = 20000) {
        if (!ui::WaitUntil(
                [&] { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; },
                timeoutMs)) {
            return ~DWORD{0};
        }
        DWORD code = ~DWORD{0};
        ::GetExitCodeProcess(process_.Get(), &code);
        return code;
    }

private:
    std::wstring folder_;
    UniqueHandle process_;
    DWORD id_ = 0;
    bool started_ = false;
};

std::string SetupImage() {
    const std::string image =
        ReadBytes(WindowsPath(ui::Environment(L"BRISOMEL_BINARY_DIR") + L"/setup/setup.exe"));
    EXPECT_GT(image.size(), 10000u) << "setup.exe not found";
    return image;
}

std::string SetupFile(const std::string& body) {
    return testpackage::SetupFileOf(SetupImage(), body);
}

const wchar_t kSplashClass[] = L"SetupSplash";
const wchar_t kBackgroundClass[] = L"SetupGround";

// Presses a message box button like a person: a click on it.
void PressButton(HWND box, int id) {
    HWND button = ::GetDlgItem(box, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ui::Click(button);
}

// What an installation of the example package would touch: the files below its install
// folder and its uninstall entry. A damaged package must leave both as they were.
std::vector<std::wstring> InstallSide() {
    std::vector<std::wstring> seen;
    std::error_code ignored;
    for (auto it =
             std::filesystem::recursive_directory_iterator(L"C:\\Program Files\\Brisomel", ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        seen.push_back(it->path().wstring());
    }
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brisomel", 0,
                        KEY_READ, key.Put()) == ERROR_SUCCESS) {
        seen.push_back(L"uninstall entry");
    }
    return seen;
}

TEST(Startup, DamagedPackagesShowTheMessageAndEndWithCode2) {
    const std::string image = SetupImage();
    const std::string body = MakeExamplePackage().Body();
    const std::string goodTrailer = Le32(static_cast<int32_t>(body.size() + 4));
    const ExamplePackage example = MakeExamplePackage();
    std::string flipped =
        testpackage::BodyWithDigest(example.Lines, example.FirstFile + example.SecondFile);
    flipped[flipped.size() - 1000] ^= 0x10;
    struct Case {
        const wchar_t* name;
        std::string file;
    } cases[] = {
        {L"no-package", image},
        {L"trailer-too-large",
         image + body + Le32(static_cast<int32_t>(image.size() + body.size() + 100))},
        {L"trailer-below-4", image + body + Le32(3)},
        {L"bad-count", SetupFile(BodyWith({{50, "abc"}}))},
        {L"count-beyond-script", SetupFile(BodyWith({{57, "9"}}))},
        {L"sizes-not-adding-up", SetupFile(BodyWith({{65 + 5 + 6 + 1, "80000"}}))},
        {L"unsafe-file-name", SetupFile(BodyWith({{65 + 5 + 6, "..\\..\\Windows\\x.dll"}}))},
        {L"payload-bit-flipped", SetupFile(flipped)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        const std::vector<std::wstring> installSideBefore = InstallSide();
        SetupRun run(c.name, c.file);
        ASSERT_TRUE(run.Started());
        HWND box = run.WaitForWindow(L"#32770", L"Ошибка");
        ASSERT_NE(box, nullptr) << "no damaged-data message";
        EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr) << "the message has no owner";
        EXPECT_NE(MessageBoxText(box).find(L"Данные повреждены или отсутствуют!"),
                  std::wstring::npos)
            << "text: " << Narrow(MessageBoxText(box));
        HWND splash = run.Window(kSplashClass, L"SetupProgram");
        EXPECT_TRUE(splash && ::IsWindowVisible(splash)) << "the splash stays while it is shown";
        HWND background = run.Window(kBackgroundClass, L"Ground");
        EXPECT_FALSE(background && ::IsWindowVisible(background));
        if (c.file == image) ui::Screenshot(L"startup-damaged");
        PressButton(box, IDOK);
        EXPECT_EQ(run.ExitCode(), static_cast<DWORD>(kDamagedPackageExitCode));
        EXPECT_EQ(InstallSide(), installSideBefore)
            << "a damaged package wrote to the install side";
    }
}

// While the damaged-data message is up, the splash is still there to be looked at: the
// message is moved aside first.
TEST(Startup, SplashIsAnEllipse) {
    // A window of ours beneath the splash, to see where a click lands.
    static int clicks = 0;
    WNDCLASSW beneathClass{};
    beneathClass.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONDOWN) ++clicks;
        return ::DefWindowProcW(w, m, wp, lp);
    };
    beneathClass.hInstance = ::GetModuleHandleW(nullptr);
    beneathClass.lpszClassName = L"StartupTestBeneath";
    beneathClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    ::RegisterClassW(&beneathClass);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    HWND beneath = ::CreateWindowExW(0, L"StartupTestBeneath", L"beneath", WS_POPUP | WS_VISIBLE,
                                     screenWidth / 2 - 250, screenHeight / 2 - 150, 500, 300,
                                     nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(beneath, nullptr);
    ui::WaitUntil([] { return false; }, 200);

    SetupRun run(L"splash", SetupImage());
    ASSERT_TRUE(run.Started());
    HWND box = run.WaitForWindow(L"#32770", L"Ошибка");
    ASSERT_NE(box, nullptr);
    ::SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND splash = run.Window(kSplashClass, L"SetupProgram");
    ASSERT_NE(splash, nullptr);
    ui::WaitUntil([] { return false; }, 300);
    ui::Screenshot(L"startup-splash");

    RECT rect{};
    ::GetWindowRect(splash, &rect);
    EXPECT_GE(rect.right - rect.left, 284);
    EXPECT_GE(rect.bottom - rect.top, 80);
    EXPECT_NEAR((rect.left + rect.right) / 2, screenWidth / 2, 1) << "centred";
    EXPECT_NEAR((rect.top + rect.bottom) / 2, screenHeight / 2, 1) << "centred";
    EXPECT_EQ(::GetWindowLongPtrW(splash, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0)
        << "no frame";
    EXPECT_EQ(::GetWindowLongPtrW(splash, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "not topmost";

    UniqueRgn region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(splash, region.Get()), ERROR);
    struct Point {
        int x, y;
        bool inside;
    } points[] = {{144, 42, true}, {6, 42, true},  {282, 42, true},  {144, 5, true}, {8, 8, false},
                  {279, 8, false}, {8, 77, false}, {279, 77, false}, {2, 42, false}};
    for (const Point& p : points) {
        EXPECT_EQ(::PtInRegion(region.Get(), p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
    }
    RECT extent{};
    ::GetRgnBox(region.Get(), &extent);
    EXPECT_EQ(extent.left, 4);
    EXPECT_EQ(extent.top, 4);
    EXPECT_NEAR(extent.right, 284, 1);
    EXPECT_NEAR(extent.bottom, 80, 1);

    // A click just inside the rectangle's corner goes to the window beneath.
    clicks = 0;
    ui::ClickAt(rect.left + 8, rect.top + 8);
    EXPECT_TRUE(ui::WaitUntil([] { return clicks == 1; }, 3000)) << "clicks beneath: " << clicks;

    PressButton(box, IDOK);
    EXPECT_EQ(run.ExitCode(), static_cast<DWORD>(kDamagedPackageExitCode));
    ::DestroyWindow(beneath);
}

TEST(Startup, WindowsAreOwnedByTheApplicationWindow) {
    SetupRun run(L"owners", SetupFile(BodyWith({{1, "0"}})));
    ASSERT_TRUE(run.Started());
    HWND application = run.WaitForWindow(L"SetupApplication", L"Setup");
    ASSERT_NE(application, nullptr) << "the taskbar entry's window";
    EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    ASSERT_TRUE(ui::WaitUntil([&] {
        HWND splash = run.Window(kSplashClass, L"SetupProgram");
        return splash && !::IsWindowVisible(splash);
    })) << "the splash is hidden once the package is loaded";
    HWND splash = run.Window(kSplashClass, L"SetupProgram");
    EXPECT_EQ(::GetWindow(splash, GW_OWNER), application);
    HWND background = run.Window(kBackgroundClass, L"Ground");
    EXPECT_FALSE(background && ::IsWindowVisible(background))
        << "header line 1 is 0: no background";
    // Closing the splash ends the program.
    ::PostMessageW(splash, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.ExitCode(), 0u);
}

// Screen pixels (the background covers the screen, so it is what the screen shows).
COLORREF ScreenPixel(int x, int y) {
    ScopedDC screen(nullptr);
    return ::GetPixel(screen.Get(), x, y);
}

TEST(Startup, BackgroundCoversTheScreenWithItsGradientAndLabels) {
    struct Case {
        const wchar_t* name;
        const char* direction;  // header line 48
        bool vertical;
    } cases[] = {{L"background-vertical", "1", true}, {L"background-horizontal", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        SetupRun run(c.name, SetupFile(BodyWith({{48, c.direction}})));
        ASSERT_TRUE(run.Started());
        HWND background = run.WaitForWindow(kBackgroundClass, L"Ground");
        ASSERT_NE(background, nullptr);
        ui::WaitUntil([] { return false; }, 500);
        ui::Screenshot(c.name);
        EXPECT_TRUE(::IsZoomed(background)) << "maximised";
        EXPECT_EQ(::GetWindow(background, GW_OWNER), run.Window(L"SetupApplication", L"Setup"));
        RECT rect{};
        ::GetWindowRect(background, &rect);
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);

        // First colour 16744448 (red 0, green 128, blue 255) at the top or left, going
        // towards green (65280) at the bottom or right. Sampled away from the labels.
        const POINT start = c.vertical ? POINT{width / 2, 2} : POINT{2, height / 2};
        const POINT end = c.vertical ? POINT{width / 2, height - 3} : POINT{width - 3, height / 2};
        const COLORREF first = ScreenPixel(start.x, start.y);
        const COLORREF last = ScreenPixel(end.x, end.y);
        EXPECT_LE(GetRValue(first), 2);
        EXPECT_NEAR(GetGValue(first), 128, 2);
        EXPECT_GE(GetBValue(first), 250) << std::hex << first;
        EXPECT_GE(GetGValue(last), 250) << std::hex << last;
        EXPECT_LE(GetBValue(last), 6) << std::hex << last;

        // Label1 at (8, 8) and Label2 near the bottom, on the panel inside its border.
        std::vector<HWND> labels;
        ::EnumChildWindows(
            background,
            [](HWND child, LPARAM param) -> BOOL {
                if (ClassOf(child) == L"SetupLabel")
                    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&labels));
        ASSERT_EQ(labels.size(), 2u);
        RECT label1{}, label2{};
        ::GetWindowRect(labels[0], &label1);
        ::GetWindowRect(labels[1], &label2);
        EXPECT_EQ(TextOf(labels[0]), L"начинаем Ынсталляцию :-)");
        EXPECT_EQ(TextOf(labels[1]), L"(c) 2004 Tolvane Team");
        EXPECT_EQ(label1.left, 1 + 8);
        EXPECT_EQ(label1.top, 1 + 8);
        EXPECT_NEAR(label1.bottom - label1.top, 43, 1) << "size 28: cell height 43";
        // Size 10: cell height 16, so y = height - 24 on the panel.
        EXPECT_EQ(label2.top, 1 + height - 24);
        EXPECT_TRUE(::IsWindowVisible(labels[0]) && ::IsWindowVisible(labels[1]));

        ::PostMessageW(run.Window(kSplashClass, L"SetupProgram"), WM_CLOSE, 0, 0);
        EXPECT_EQ(run.ExitCode(), 0u);
    }
}

TEST(Startup, CloseRequestToTheBackgroundAsksFirst) {
    SetupRun run(L"background-close", SetupFile(MakeExamplePackage().Body()));
    ASSERT_TRUE(run.Started());
    HWND background = run.WaitForWindow(kBackgroundClass, L"Ground");
    ASSERT_NE(background, nullptr);
    HMENU menu = ::GetSystemMenu(background, FALSE);
    EXPECT_EQ(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1))
        << "no Close in the system menu";

    struct Case {
        int answer;
        bool ends;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "Yes" : "No");
        ::PostMessageW(background, WM_CLOSE, 0, 0);
        HWND box = run.WaitForWindow(L"#32770", L"Прервать инсталяцию");
        ASSERT_NE(box, nullptr) << "no question";
        EXPECT_EQ(::GetWindow(box, GW_OWNER), background);
        EXPECT_EQ(
            MessageBoxText(box),
            L"Инсталляция не завершена. Если Вы выйдете, программа не будет\r\nинсталлирована."
            L"\r\n\r\nВы можете завершить инсталяцию позже.\r\n\r\nВыйти?");
        ui::Screenshot(L"startup-close-question");
        PressButton(box, c.answer);
        if (c.ends) {
            EXPECT_EQ(run.ExitCode(), 0u);
        } else {
            ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(box); }));
            EXPECT_TRUE(::IsWindowVisible(background)) << "No: everything stays";
        }
    }
}

// A shown child window of parent with this class and text, or null.
HWND ShownChild(HWND parent, const wchar_t* className, const wchar_t* text) {
    struct Search {
        const wchar_t* className;
        const wchar_t* text;
        HWND found;
    } search{className, text, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (!::IsWindowVisible(child) || _wcsicmp(ClassOf(child).c_str(), s->className) != 0 ||
                TextOf(child) != s->text) {
                return TRUE;
            }
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A Yes to the background's close question while the installation ran used to end the setup
// beneath it: the splash went and released the script the installation was reading, which
// then ended in "Application Error". The background's question now stops the installation
// after its current file, as the wizard's does, and the program ends normally.
TEST(Startup, CloseRequestToTheBackgroundWhileInstallingStopsAfterTheCurrentFile) {
    const std::wstring folder = WindowsPath(ui::Environment(L"BRISOMEL_BINARY_DIR") +
                                            L"/startup-runs/background-installing-app");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // A first file large enough that the installation is still at it when the question comes
    // (the window gets its messages every few megabytes).
    ExamplePackage package = MakeExamplePackage();
    const int firstFile = kHeaderLineCount + kRegistryEntryLines + kShortcutEntryLines;
    package.FirstFile = testpackage::PayloadBytes(24 << 20, 1);
    package.Lines[firstFile + static_cast<int>(FileLine::FileSize)] =
        std::to_string(package.FirstFile.size());
    package.Lines[LineNumber(Line::InstallFolder)] = Narrow(folder);
    SetupRun run(L"background-installing", SetupFile(package.Body()));
    ASSERT_TRUE(run.Started());
    HWND background = run.WaitForWindow(kBackgroundClass, L"Ground");
    HWND wizard = run.WaitForWindow(L"BrisomelSetupForm", nullptr);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(wizard, nullptr);

    // Welcome, folder and shortcuts pages, then "Установить" on the ready page.
    HWND next = ShownChild(wizard, L"Button", L"Далее ->");
    ASSERT_NE(next, nullptr);
    const auto browseShown = [&] { return ShownChild(wizard, L"Button", L"Выбрать") != nullptr; };
    ui::Click(next);
    ASSERT_TRUE(ui::WaitUntil(browseShown)) << "not on the folder page";
    ui::Click(next);
    ASSERT_TRUE(ui::WaitUntil([&] { return !browseShown(); })) << "not on the shortcuts page";
    ui::Click(next);
    ASSERT_TRUE(ui::WaitUntil([&] { return TextOf(next) == L"Установить"; }))
        << "not on the ready page: " << Narrow(TextOf(next));
    ui::Click(next);
    // The installing page hides the button before the installation starts.
    ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindowVisible(next); }));
    ::PostMessageW(background, WM_CLOSE, 0, 0);

    HWND box = run.WaitForWindow(L"#32770", L"Прервать инсталяцию");
    ASSERT_NE(box, nullptr) << "no question";
    EXPECT_EQ(::GetWindow(box, GW_OWNER), background);
    PressButton(box, IDYES);

    const DWORD exitCode = run.ExitCode(60000);
    EXPECT_EQ(exitCode, 0u) << (run.Window(L"#32770", L"Application Error") ? "Application Error"
                                                                            : "");
    // The question may come before the first file or while it is written: either none is
    // there or it is whole, and no later file is.
    std::error_code absent;
    const uintmax_t written = std::filesystem::file_size(folder + L"\\Brisomel.exe", absent);
    EXPECT_TRUE(absent || written == package.FirstFile.size()) << "written: " << written;
    EXPECT_FALSE(std::filesystem::exists(folder + L"\\Uninstall.exe"));
    EXPECT_FALSE(std::filesystem::exists(folder + L"\\Uninstall.ini"));
    std::filesystem::remove_all(folder, ignored);
}

TEST(Startup, BadColourLineEndsThroughApplicationError) {
    SetupRun run(L"bad-colour", SetupFile(BodyWith({{4, "abc"}})));
    ASSERT_TRUE(run.Started());
    HWND box = run.WaitForWindow(L"#32770", L"Application Error");
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"'abc' is not a valid integer value"), std::wstring::npos) << Narrow(text);
    HWND background = run.Window(kBackgroundClass, L"Ground");
    EXPECT_FALSE(background && ::IsWindowVisible(background)) << "the background is not shown";
    PressButton(box, IDOK);
    EXPECT_EQ(run.ExitCode(), 1u);
}

}  // namespace
