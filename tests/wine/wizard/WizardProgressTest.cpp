// The installing page as a person sees it: every status text the installation holds for a
// pause is on the display during that pause (not only in the window's own copy of its
// drawing), and the bar ends full. The display is read through GDI, which under Wine reads the
// X screen: a pause is 150 ms, too short for a screenshot through a Unix program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "common/Unique.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/wizard/WizardDriver.h"

namespace {

using Id = WizardControlId;

const std::wstring kValuesKey = L"Software\\BrisomelWizardProgress";
const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brisomel Wizard Progress";
const std::wstring kGroup = L"Часы хода";
constexpr COLORREF kNavy = RGB(0, 0, 128);  // the bar's fill

// The window's text as the window manager holds it: no message to a process that is pausing.
std::wstring HeldText(HWND window) {
    wchar_t text[256] = L"";
    ::GetWindowTextW(window, text, 256);
    return text;
}

// The display's colours in the window's client area, row by row, as 0x00BBGGRR.
std::vector<COLORREF> DisplayPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    const int width = client.right, height = client.bottom;
    ScopedDC screen(nullptr);
    UniqueMemDC memory(::CreateCompatibleDC(screen.Get()));
    UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), width, height));
    {
        ScopedSelect select(memory.Get(), bitmap.Get());
        ::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> quads(static_cast<size_t>(width) * height);
    ::GetDIBits(memory.Get(), bitmap.Get(), 0, height, quads.data(), &info, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels;
    for (const RGBQUAD& q : quads) pixels.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    return pixels;
}

// One past the rightmost column with a pixel other than the background (the commonest colour).
int InkRight(const std::vector<COLORREF>& pixels, int width) {
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : pixels) ++counts[pixel];
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    int right = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != background) right = std::max(right, static_cast<int>(i % width) + 1);
    }
    return right;
}

// How wide the status line draws the text: the wizard's font, "MS Sans Serif" of 11 pixels.
int TextWidth(const std::wstring& text) {
    ScopedDC screen(nullptr);
    UniqueFont font(::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH, L"MS Sans Serif"));
    ScopedSelect select(screen.Get(), font.Get());
    SIZE size{};
    ::GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

TEST(WizardProgress, EveryHeldStatusIsOnTheDisplayDuringItsPause) {
    const std::wstring work = FreshFolder(L"progress");
    const std::wstring folder = work + L"\\app";
    const auto shellFolder = ReadRegValue(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        L"Programs");
    const std::wstring group = (shellFolder ? RegString(*shellFolder) : L"") + L"\\" + kGroup;
    const auto clean = [&] {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kValuesKey.c_str());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
        DeleteTree(group);
    };
    clean();
    ScriptBuilder script = BasicScript();
    script.Set(Line::InstallFolder, Narrow(folder))
        .Set(Line::CreateShortcuts, "1")
        .Set(Line::ProgramGroup, Narrow(kGroup))
        .Set(Line::WriteRegistry, "1")
        .Set(Line::WriteUninstallInfo, "1")
        .Set(Line::UninstallName, "Brisomel Wizard Progress")
        .AddRegistry("HKEY_CURRENT_USER", Narrow(kValuesKey), "Path", "%ProgDr%", "String");
    AddClockShortcut(script, "Пуск->Программы");
    script.AddFile("Clock.exe", "clock");
    for (int i = 1; i < 40; ++i) script.AddFile("Data\\f" + std::to_string(i) + ".bin", "data");
    // Each status held for a pause, and the one the display would still show if the pause came
    // before the drawing reached it: their widths must differ for the check to tell them apart.
    const std::vector<std::wstring> held = {L"Добавление данных в реестр...",
                                            L"Создание ярлыков...", L"Информация для удаления...",
                                            L"Готово"};
    const std::vector<std::wstring> before = {L"f39.bin", held[0], held[1], L"Удаление *.tmp"};
    for (size_t i = 0; i < held.size(); ++i) {
        ASSERT_GT(std::abs(TextWidth(held[i]) - TextWidth(before[i])), 4) << ToUtf8(held[i]);
    }

    SetupRun run(WriteSetupFile(script, work));
    HWND wizard = run.Wizard();
    ASSERT_NE(wizard, nullptr) << "the wizard did not appear";
    HWND next = WizardControl(wizard, Id::NextButton);
    for (int page = 0; page < 6 && TextOf(next) != L"Установить"; ++page) {
        const std::wstring title = TextOf(WizardControl(wizard, Id::HeaderTitle));
        Click(next);
        ASSERT_TRUE(WaitUntil([&] {
            return TextOf(WizardControl(wizard, Id::HeaderTitle)) != title ||
                   TextOf(next) == L"Установить";
        }));
    }
    ASSERT_EQ(ToUtf8(TextOf(next)), "Установить");
    HWND status = WizardControl(wizard, Id::StatusText);
    HWND bar = WizardControl(wizard, Id::ProgressPanel);
    Click(next);

    // The last sight of each text while the page showed it: the end of its pause. Read with
    // nothing but the window manager's state, before and after, so that a sight taken across a
    // change of text or page is dropped.
    std::map<std::wstring, std::vector<COLORREF>> lastSight;
    std::vector<COLORREF> lastBar;
    WaitUntil(
        [&] {
            const std::wstring text = HeldText(status);
            const bool shown = IsShown(status);
            std::vector<COLORREF> pixels = DisplayPixels(status);
            std::vector<COLORREF> barPixels = DisplayPixels(bar);
            if (shown && IsShown(status) && HeldText(status) == text) {
                lastSight[text] = std::move(pixels);
                if (text == held.back()) lastBar = std::move(barPixels);
            }
            return HeldText(next) == L"Готово";
        },
        20000);
    ASSERT_EQ(ToUtf8(HeldText(next)), "Готово") << "the finish page did not come";

    RECT client{};
    ::GetClientRect(status, &client);
    for (const std::wstring& text : held) {
        SCOPED_TRACE(ToUtf8(text));
        ASSERT_TRUE(lastSight.count(text)) << "never seen on the page";
        EXPECT_NEAR(InkRight(lastSight[text], client.right), TextWidth(text), 2)
            << "the display showed another text at the end of the pause";
    }
    // The bar on "Готово": filled to its full 456 pixels, the outline at its end.
    ::GetClientRect(bar, &client);
    ASSERT_EQ(lastBar.size(), static_cast<size_t>(client.right * client.bottom));
    const size_t row = static_cast<size_t>(client.right) * 8;
    EXPECT_EQ(lastBar[row + 454], kNavy) << "the bar's fill reaches its end";
    EXPECT_EQ(lastBar[row + 455], RGB(0, 0, 0)) << "the bar's outline";
    EXPECT_NE(lastBar[row + 456], kNavy) << "and no further";
    Screenshot(wizard, "wizard-progress-finish");

    Click(next);
    EXPECT_EQ(run.WaitExit(), std::optional<DWORD>(0));
    clean();
    DeleteTree(work);
}
