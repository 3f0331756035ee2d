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
#include "setup/WideCp1251_win.h"
#include "setup/startup/LoadPackage_win.h"
#include "tests/support/ExamplePackage.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

// One run of setup.exe on a setup file of the test's own.
class SetupRun {
public:
    SetupRun(const std::wstring& name, const std::string& setupFileBytes)
        : folder_(MakeEmptyFolder(BuildPath(L"startup-runs/" + name))),
          process_(Start(folder_, setupFileBytes)) {}

    bool Started() const { return process_.Started(); }
    DWORD Id() const { return process_.Id(); }

    HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, DWORD timeoutMs = 20000) {
        HWND found = nullptr;
        WaitUntil([&] { return (found = VisibleTopLevel(Id(), className, caption)) != nullptr; },
                  timeoutMs);
        return found;
    }
    HWND Window(const wchar_t* className, const wchar_t* caption) const {
        const std::vector<HWND> windows = TopLevelWindows(Id(), className, caption);
        return windows.empty() ? nullptr : windows.front();
    }

    // Waits for the end and returns the exit code (nullopt when it does not end).
    std::optional<DWORD> ExitCode(DWORD timeoutMs = 20000) { return process_.WaitExit(timeoutMs); }

private:
    // The package copy goes to a temporary folder of this run alone.
    static Process Start(const std::wstring& folder, const std::string& setupFileBytes) {
        const std::wstring setupFile = folder + L"\\setup.exe";
        WriteFileBytes(setupFile, setupFileBytes);
        const std::wstring tmp = MakeEmptyFolder(folder + L"\\tmp");
        ::SetEnvironmentVariableW(L"TMP", tmp.c_str());
        ::SetEnvironmentVariableW(L"TEMP", tmp.c_str());
        return Process(setupFile, {.WorkingFolder = folder});
    }

    std::wstring folder_;
    Process process_;
};

std::string SetupImage() {
    const std::string image = ReadFileBytes(BuildPath(L"setup/setup.exe")).value_or("");
    EXPECT_GT(image.size(), 10000u) << "setup.exe not found";
    return image;
}

std::string SetupFile(const ScriptBuilder& package) {
    return package.SetupFile(SetupImage());
}

const wchar_t kSplashClass[] = L"SetupSplash";
const wchar_t kBackgroundClass[] = L"SetupGround";

// Presses a message box button like a person: a click on it.
void PressButton(HWND box, int id) {
    HWND button = ::GetDlgItem(box, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    Click(button);
}

// A close request to the splash, which ends the program only through the one close question.
void EndThroughTheSplash(SetupRun& run) {
    ::PostMessageW(run.Window(kSplashClass, L"SetupProgram"), WM_CLOSE, 0, 0);
    HWND box = run.WaitForWindow(L"#32770", L"Прервать инсталяцию");
    ASSERT_NE(box, nullptr) << "no question";
    PressButton(box, IDYES);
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
    if (RegKeyExists(HKEY_LOCAL_MACHINE,
                     L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brisomel")) {
        seen.push_back(L"uninstall entry");
    }
    return seen;
}

// One damaged setup file: the message, the splash behind it, exit code 2, nothing installed. A
// row that fails ends here, and the table goes on to the next.
void ExpectDamagedPackageMessage(const wchar_t* name, const std::string& file,
                                 bool takeScreenshot) {
    const std::vector<std::wstring> installSideBefore = InstallSide();
    SetupRun run(name, file);
    ASSERT_TRUE(run.Started());
    HWND box = run.WaitForWindow(L"#32770", L"Ошибка");
    ASSERT_NE(box, nullptr) << "no damaged-data message";
    EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr) << "the message has no owner";
    EXPECT_NE(DialogText(box).find(L"Данные повреждены или отсутствуют!"), std::wstring::npos)
        << "text: " << ToUtf8(DialogText(box));
    HWND splash = run.Window(kSplashClass, L"SetupProgram");
    EXPECT_TRUE(splash && ::IsWindowVisible(splash)) << "the splash stays while it is shown";
    HWND background = run.Window(kBackgroundClass, L"Ground");
    EXPECT_FALSE(background && ::IsWindowVisible(background));
    if (takeScreenshot) Screenshot("startup-damaged");
    PressButton(box, IDOK);
    EXPECT_EQ(run.ExitCode(), static_cast<DWORD>(kDamagedPackageExitCode));
    EXPECT_EQ(InstallSide(), installSideBefore) << "a damaged package wrote to the install side";
}

TEST(Startup, DamagedPackagesShowTheMessageAndEndWithCode2) {
    const std::string image = SetupImage();
    const std::string body = ExamplePackage().Body();
    const std::string goodTrailer = Le32(static_cast<int32_t>(body.size() + 4));
    std::string flipped = ExamplePackage().SealPayload().Body();
    flipped[flipped.size() - 1000] ^= 0x10;
    struct Case {
        const wchar_t* name;
        std::string file;
    } cases[] = {
        {L"no-package", image},
        {L"trailer-too-large",
         image + body + Le32(static_cast<int32_t>(image.size() + body.size() + 100))},
        {L"trailer-below-4", image + body + Le32(3)},
        {L"bad-count", SetupFile(ExamplePackage().Set(Line::RegistryCount, "abc"))},
        {L"count-beyond-script", SetupFile(ExamplePackage().Set(Line::FileCount, "9"))},
        {L"sizes-not-adding-up",
         SetupFile(ExamplePackage().SetEntry(0, FileLine::FileSize, "80000"))},
        {L"unsafe-file-name",
         SetupFile(ExamplePackage().SetEntry(0, FileLine::FileName, "..\\..\\Windows\\x.dll"))},
        {L"payload-bit-flipped", SetupFileOf(image, flipped)},
        {L"slash-in-file-name",
         SetupFile(ExamplePackage().SetEntry(0, FileLine::FileName, "Data/Brisomel.exe"))},
        {L"device-file-name",
         SetupFile(ExamplePackage().SetEntry(1, FileLine::FileName, "COM1.exe"))},
        {L"empty-uninstall-name", SetupFile(ExamplePackage().Set(Line::UninstallName, ""))},
        {L"uninstall-name-ending-in-backslash",
         SetupFile(ExamplePackage().Set(Line::UninstallName, "Brisomel\\"))},
        // It installed, into a key the system's list of programs never shows.
        {L"uninstall-name-below-a-key",
         SetupFile(ExamplePackage().Set(Line::UninstallName, "a\\b"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        ExpectDamagedPackageMessage(c.name, c.file, c.file == image);
    }
}

// A window of ours beneath the splash, to see where a click lands.
int clicks = 0;

LRESULT CALLBACK BeneathProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++clicks;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// While the damaged-data message is up, the splash is still there to be looked at: the
// message is moved aside first.
TEST(Startup, SplashIsAnEllipse) {
    WNDCLASSW beneathClass{};
    beneathClass.lpfnWndProc = BeneathProc;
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
    ASSERT_TRUE(WaitUntil([&] {
        ScopedDC screen(nullptr);
        return ::GetPixel(screen.Get(), screenWidth / 2, screenHeight / 2) == RGB(128, 128, 128);
    })) << "the window beneath is not drawn";

    SetupRun run(L"splash", SetupImage());
    ASSERT_TRUE(run.Started());
    HWND box = run.WaitForWindow(L"#32770", L"Ошибка");
    ASSERT_NE(box, nullptr);
    ::SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND splash = run.Window(kSplashClass, L"SetupProgram");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        RECT moved{};
        return ::GetWindowRect(box, &moved) && moved.left == 0 && moved.top == 0;
    })) << "the message is not moved aside";
    Screenshot("startup-splash");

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
    ClickAt(rect.left + 8, rect.top + 8);
    EXPECT_TRUE(WaitUntil([] { return clicks == 1; }, 3000)) << "clicks beneath: " << clicks;

    PressButton(box, IDOK);
    EXPECT_EQ(run.ExitCode(), static_cast<DWORD>(kDamagedPackageExitCode));
    ::DestroyWindow(beneath);
}

TEST(Startup, WindowsAreOwnedByTheApplicationWindow) {
    SetupRun run(L"owners", SetupFile(ExamplePackage().Set(Line::ShowBackground, "0")));
    ASSERT_TRUE(run.Started());
    HWND application = run.WaitForWindow(L"SetupApplication", L"Setup");
    ASSERT_NE(application, nullptr) << "the taskbar entry's window";
    EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    ASSERT_TRUE(WaitUntil([&] {
        HWND splash = run.Window(kSplashClass, L"SetupProgram");
        return splash && !::IsWindowVisible(splash);
    })) << "the splash is hidden once the package is loaded";
    HWND splash = run.Window(kSplashClass, L"SetupProgram");
    EXPECT_EQ(::GetWindow(splash, GW_OWNER), application);
    HWND background = run.Window(kBackgroundClass, L"Ground");
    EXPECT_FALSE(background && ::IsWindowVisible(background))
        << "Line::ShowBackground is 0: no background";
    // Closing the splash ends the program, once the user has said so.
    EndThroughTheSplash(run);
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
        const char* direction;  // Line::VerticalGradient
        bool vertical;
    } cases[] = {{L"background-vertical", "1", true}, {L"background-horizontal", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        SetupRun run(c.name, SetupFile(ExamplePackage().Set(Line::VerticalGradient, c.direction)));
        ASSERT_TRUE(run.Started());
        HWND background = run.WaitForWindow(kBackgroundClass, L"Ground");
        ASSERT_NE(background, nullptr);
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        // First colour 16744448 (red 0, green 128, blue 255) at the top or left, going
        // towards green (65280) at the bottom or right. Sampled away from the labels, once
        // the background has painted both ends (or the wait has given up).
        const POINT start = c.vertical ? POINT{width / 2, 2} : POINT{2, height / 2};
        const POINT end = c.vertical ? POINT{width / 2, height - 3} : POINT{width - 3, height / 2};
        COLORREF first = 0, last = 0;
        WaitUntil([&] {
            first = ScreenPixel(start.x, start.y);
            last = ScreenPixel(end.x, end.y);
            return GetBValue(first) >= 250 && GetGValue(last) >= 250;
        });
        Screenshot(ToUtf8(c.name));
        EXPECT_TRUE(::IsZoomed(background)) << "maximised";
        EXPECT_EQ(::GetWindow(background, GW_OWNER), run.Window(L"SetupApplication", L"Setup"));
        RECT rect{};
        ::GetWindowRect(background, &rect);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);
        EXPECT_LE(GetRValue(first), 2);
        EXPECT_NEAR(GetGValue(first), 128, 2);
        EXPECT_GE(GetBValue(first), 250) << std::hex << first;
        EXPECT_GE(GetGValue(last), 250) << std::hex << last;
        EXPECT_LE(GetBValue(last), 6) << std::hex << last;

        // Label1 at (8, 8) and Label2 near the bottom, on the panel inside its border.
        const std::vector<HWND> labels = ChildWindows(background, L"SetupLabel");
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

        EndThroughTheSplash(run);
        EXPECT_EQ(run.ExitCode(), 0u);
    }
}

TEST(Startup, CloseRequestToTheBackgroundAsksFirst) {
    SetupRun run(L"background-close", SetupFile(ExamplePackage()));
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
            DialogText(box),
            L"Инсталляция не завершена. Если Вы выйдете, программа не будет\r\nинсталлирована."
            L"\r\n\r\nВы можете завершить инсталяцию позже.\r\n\r\nВыйти?");
        Screenshot("startup-close-question");
        PressButton(box, c.answer);
        if (c.ends) {
            EXPECT_EQ(run.ExitCode(), 0u);
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
            EXPECT_TRUE(::IsWindowVisible(background)) << "No: everything stays";
        }
    }
}

// Whether window lies above other in the z-order.
bool IsAbove(HWND window, HWND other) {
    for (HWND w = ::GetWindow(other, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV)) {
        if (w == window) return true;
    }
    return false;
}

// A click on the background, away from the wizard, brings the wizard back in front of it and
// makes it the window the user works with: the background never hides the wizard.
TEST(Startup, ClickOnTheBackgroundBringsTheWizardForward) {
    SetupRun run(L"background-click", SetupFile(ExamplePackage()));
    ASSERT_TRUE(run.Started());
    HWND wizard = run.WaitForWindow(L"BrisomelSetupForm", nullptr);
    ASSERT_NE(wizard, nullptr);
    HWND background = run.Window(kBackgroundClass, L"Ground");
    ASSERT_TRUE(background && ::IsWindowVisible(background));
    // The wizard sent behind the background, as a click elsewhere may leave it.
    ::SetWindowPos(wizard, background, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return IsAbove(background, wizard); })) << "still in front";

    // Left of the wizard, half-way down: the gradient, away from both labels.
    RECT rect{};
    ::GetWindowRect(wizard, &rect);
    ASSERT_GT(rect.left, 40) << "no room for a click beside the wizard";
    ClickAt(POINT{rect.left / 2, (rect.top + rect.bottom) / 2});
    EXPECT_TRUE(WaitUntil([&] { return IsAbove(wizard, background); }))
        << "the wizard stays behind the background";
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == wizard; }))
        << "the wizard is not the active window";
    EndThroughTheSplash(run);
    EXPECT_EQ(run.ExitCode(), 0u);
}

// Welcome and folder pages, then "Установить" on the ready page; returns once the installing
// page has hidden the button. The packages here make no shortcuts, so their wizard has no
// shortcut page: one click too many pressed "Установить" early and then met a wizard disabled
// under the installation's questions.
void StartInstalling(HWND wizard) {
    HWND next = ShownChild(wizard, L"Button", L"Далее ->");
    ASSERT_NE(next, nullptr);
    const auto browseShown = [&] { return ShownChild(wizard, L"Button", L"Выбрать") != nullptr; };
    Click(next);
    ASSERT_TRUE(WaitUntil(browseShown)) << "not on the folder page";
    Click(next);
    ASSERT_TRUE(WaitUntil([&] { return !browseShown() && TextOf(next) == L"Установить"; }))
        << "not on the ready page: " << ToUtf8(TextOf(next));
    Click(next);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(next); }));
}

// The example package installed into a folder of its own, with an uninstall entry and a
// registry value under names of its own ("Brisomel<test>Test"), no shortcuts and nothing run at
// the end; the folder, the entry and the value are cleared before and after each run.
struct OwnInstallation {
    OwnInstallation(const std::wstring& test, const std::wstring& run)
        : name(L"Brisomel" + test + L"Test"),
          uninstallKey(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name),
          valueKey(L"Software\\" + name),
          folder(MakeEmptyFolder(BuildPath(L"startup-runs/" + run + L"-app"))) {
        ClearRegistry();
    }
    ~OwnInstallation() {
        DeleteTree(folder);
        ClearRegistry();
    }
    ScriptBuilder Package() const {
        return ExamplePackage()
            .Set(Line::InstallFolder, Narrow(folder))
            .Set(Line::RunAtFinish, "0")
            .Set(Line::CreateShortcuts, "0")
            .Set(Line::UninstallName, Narrow(name))
            .SetEntry(0, RegistryLine::RootKey, "HKEY_CURRENT_USER")
            .SetEntry(0, RegistryLine::KeyPath, Narrow(valueKey));
    }
    // Whether the installation got as far as its registry value, its uninstall entry and
    // "Uninstall.ini", which it writes after the files.
    void ExpectRegistered(bool registered) const {
        EXPECT_EQ(FileExists(folder + L"\\Uninstall.ini"), registered) << "Uninstall.ini";
        EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, valueKey, L"Brisomel").has_value(), registered)
            << "the registry value";
        EXPECT_EQ(RegKeyExists(HKEY_LOCAL_MACHINE, uninstallKey), registered)
            << "the uninstall entry";
    }
    void ClearRegistry() const {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, uninstallKey.c_str());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, valueKey.c_str());
    }

    const std::wstring name, uninstallKey, valueKey, folder;
};

// A close request while the installation runs, whichever window it reaches, asks the one
// question. A Yes to it used to end the setup beneath the installation: closing the
// application window "Setup" (the taskbar's Close, End task) or the hidden splash destroyed
// every window at once, the splash released the script the installation was reading, and the
// setup ended in "Application Error" with exit code 1 and half an installation; the background
// did the same on Yes. Now Yes stops the installation after its current file and undoes it, as
// the wizard's question does, and the program ends normally; No lets it run to its end.
TEST(Startup, CloseRequestsWhileInstallingGoToTheOneQuestion) {
    // The window gets its messages every few megabytes of a file: several times in this one.
    const std::string firstFile = PayloadBytes(24 << 20, 1);
    const std::string secondFile = PayloadBytes(80384, 2);
    struct Case {
        const wchar_t* name;
        const wchar_t* windowClass;
        int answer;
        bool questionOwnedByBackground;
    } cases[] = {
        {L"application-yes", L"SetupApplication", IDYES, false},
        {L"application-no", L"SetupApplication", IDNO, false},
        {L"splash-yes", kSplashClass, IDYES, false},
        {L"splash-no", kSplashClass, IDNO, false},
        {L"background-yes", kBackgroundClass, IDYES, true},
        {L"background-no", kBackgroundClass, IDNO, true},
        {L"wizard-yes", L"BrisomelSetupForm", IDYES, false},
        {L"wizard-no", L"BrisomelSetupForm", IDNO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const OwnInstallation own(L"Close", std::wstring(L"close-") + c.name);
        const std::wstring& folder = own.folder;
        // An older uninstaller held open stops the installation at its start with the question
        // about busy targets: a fixed point from which the close request is sent.
        const std::wstring heldFile = folder + L"\\Uninstall.exe";
        WriteFileBytes(heldFile, "old uninstaller");
        UniqueFile held = HoldOpen(heldFile);
        ASSERT_TRUE(held);
        SetupRun run(std::wstring(L"close-") + c.name,
                     SetupFile(own.Package().SetFileBytes(0, firstFile)));
        ASSERT_TRUE(run.Started());
        HWND wizard = run.WaitForWindow(L"BrisomelSetupForm", nullptr);
        ASSERT_NE(wizard, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartInstalling(wizard));
        HWND busy = run.WaitForWindow(L"#32770", L"Установка программы Brisomel");
        ASSERT_NE(busy, nullptr) << "no question about the held file";
        held.Reset();
        // Retry, then the close request, queued in that order: the installation goes on from
        // the question and meets the close request at its first look at the messages, inside
        // the first file. (A click through the display would leave the moment to chance.)
        HWND target = run.Window(c.windowClass, nullptr);
        ASSERT_NE(target, nullptr);
        ::PostMessageW(::GetDlgItem(busy, IDRETRY), BM_CLICK, 0, 0);
        ::PostMessageW(target, WM_CLOSE, 0, 0);

        HWND box = run.WaitForWindow(L"#32770", L"Прервать инсталяцию");
        ASSERT_NE(box, nullptr) << "no question";
        EXPECT_EQ(::GetWindow(box, GW_OWNER),
                  c.questionOwnedByBackground ? run.Window(kBackgroundClass, L"Ground") : wizard)
            << "the question belongs to a window the user sees";
        if (c.answer == IDYES && c.windowClass == std::wstring(L"SetupApplication")) {
            Screenshot("startup-close-question-while-installing");
        }
        PressButton(box, c.answer);

        if (c.answer == IDYES) {
            EXPECT_EQ(run.ExitCode(60000), 0u)
                << (run.Window(L"#32770", L"Application Error") ? "Application Error" : "");
            // The file being written is finished, then undone with everything before it.
            EXPECT_FALSE(FileExists(folder + L"\\Brisomel.exe")) << "the new file stays";
            EXPECT_TRUE(ReadFileBytes(heldFile) == "old uninstaller");
            own.ExpectRegistered(false);
        } else {
            HWND finish = nullptr;
            ASSERT_TRUE(WaitUntil(
                [&] { return (finish = ShownChild(wizard, L"Button", L"Готово")) != nullptr; },
                60000))
                << (run.Window(L"#32770", L"Application Error") ? "Application Error"
                                                                : "no finish page");
            EXPECT_TRUE(::IsWindow(target)) << "no window goes while the setup runs";
            EXPECT_TRUE(ReadFileBytes(folder + L"\\Brisomel.exe") == firstFile);
            EXPECT_TRUE(ReadFileBytes(heldFile) == secondFile);
            own.ExpectRegistered(true);
            Click(finish);
            EXPECT_EQ(run.ExitCode(), 0u);
        }
    }
}

// Installing again while the installed clock ran used to stop halfway with "Cannot create
// file", old and new files mixed. Now a target that cannot be replaced is found before anything
// is written: the user may have the clock closed, retry, or cancel with nothing written.
TEST(Startup, BusyTargetsAreSettledBeforeAnythingIsWritten) {
    const std::string clockBytes = ReadFileBytes(BuildPath(L"clock/Brisomel.exe")).value_or("");
    ASSERT_FALSE(clockBytes.empty()) << "the clock is not built";
    enum class Busy { RunningClock, HeldFile };
    struct Case {
        const wchar_t* name;
        Busy busy;
        int closeAnswer;  // to "close the program?"; 0: not asked
        bool installs;
    } cases[] = {
        {L"clock-closed", Busy::RunningClock, IDYES, true},
        {L"clock-kept", Busy::RunningClock, IDNO, false},
        {L"held-file", Busy::HeldFile, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const OwnInstallation own(L"Busy", std::wstring(L"busy-") + c.name);
        const std::wstring& folder = own.folder;
        // The first installation's files: the real clock and an uninstaller.
        const std::wstring clockFile = folder + L"\\Brisomel.exe";
        const std::wstring uninstaller = folder + L"\\Uninstall.exe";
        WriteFileBytes(clockFile, clockBytes);
        WriteFileBytes(uninstaller, "old uninstaller");
        std::optional<Process> clock;
        UniqueFile held;
        if (c.busy == Busy::RunningClock) {
            clock.emplace(clockFile);
            ASSERT_TRUE(WaitUntil([&] { return VisibleTopLevel(clock->Id(), nullptr); }))
                << "the clock did not start";
        } else {
            held = HoldOpen(uninstaller);
            ASSERT_TRUE(held);
        }
        const ScriptBuilder package = own.Package().Set(Line::UninstallOption4, "Brisomel.exe");
        SetupRun run(std::wstring(L"busy-") + c.name, SetupFile(package));
        ASSERT_TRUE(run.Started());
        HWND wizard = run.WaitForWindow(L"BrisomelSetupForm", nullptr);
        ASSERT_NE(wizard, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartInstalling(wizard));

        const std::wstring caption = L"Установка программы Brisomel";
        HWND box = run.WaitForWindow(L"#32770", caption.c_str());
        ASSERT_NE(box, nullptr) << "no question";
        EXPECT_EQ(::GetWindow(box, GW_OWNER), wizard);
        const std::wstring busyFile = c.busy == Busy::RunningClock ? clockFile : uninstaller;
        EXPECT_NE(DialogText(box).find(busyFile), std::wstring::npos)
            << "the question names the file: " << ToUtf8(DialogText(box));
        if (c.closeAnswer) {
            EXPECT_NE(DialogText(box).find(L"«Brisomel.exe» сейчас работает"), std::wstring::npos)
                << ToUtf8(DialogText(box));
            Screenshot("startup-busy-close-program");
            PressButton(box, c.closeAnswer);
            if (c.closeAnswer == IDNO) {
                ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
                box = run.WaitForWindow(L"#32770", caption.c_str());
                ASSERT_NE(box, nullptr) << "no Retry or Cancel";
            }
        }
        if (!c.installs) {
            EXPECT_NE(DialogText(box).find(L"занят другой программой"), std::wstring::npos)
                << ToUtf8(DialogText(box));
            Screenshot("startup-busy-retry-cancel");
            PressButton(box, IDCANCEL);
            EXPECT_EQ(run.ExitCode(), 0u)
                << (run.Window(L"#32770", L"Application Error") ? "Application Error" : "");
            EXPECT_TRUE(ReadFileBytes(clockFile) == clockBytes) << "nothing written";
            EXPECT_TRUE(ReadFileBytes(uninstaller) == "old uninstaller");
            own.ExpectRegistered(false);
        } else {
            HWND finish = nullptr;
            ASSERT_TRUE(WaitUntil(
                [&] { return (finish = ShownChild(wizard, L"Button", L"Готово")) != nullptr; },
                30000))
                << "no finish page";
            EXPECT_TRUE(clock->HasEnded()) << "the clock was closed";
            EXPECT_TRUE(ReadFileBytes(clockFile) == PayloadBytes(80384, 1));
            EXPECT_TRUE(ReadFileBytes(uninstaller) == PayloadBytes(80384, 2));
            Click(finish);
            EXPECT_EQ(run.ExitCode(), 0u);
        }
    }
}

TEST(Startup, BadColourLineEndsThroughApplicationError) {
    SetupRun run(L"bad-colour", SetupFile(ExamplePackage().Set(Line::GradientFirstColor, "abc")));
    ASSERT_TRUE(run.Started());
    HWND box = run.WaitForWindow(L"#32770", L"Application Error");
    ASSERT_NE(box, nullptr);
    const std::wstring text = DialogText(box);
    EXPECT_NE(text.find(L"'abc' is not a valid integer value"), std::wstring::npos) << ToUtf8(text);
    HWND background = run.Window(kBackgroundClass, L"Ground");
    EXPECT_FALSE(background && ::IsWindowVisible(background)) << "the background is not shown";
    PressButton(box, IDOK);
    EXPECT_EQ(run.ExitCode(), 1u);
}

}  // namespace
