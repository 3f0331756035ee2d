// Starts setup.exe with a package of N empty files and measures how long it takes until the
// wizard is on screen, less the 500 ms the load timer waits before loading. A package with no
// file entries gives the baseline of starting the program at all; each figure is the best of
// three runs.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "setup/package/format/ScriptWriter.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Process.h"

namespace {

constexpr DWORD kLoadTimerMs = 500;

ScriptBuilder BenchScript(int entries) {
    ScriptBuilder script;
    for (int line = 0; line < kHeaderLineCount; ++line) script.Set(static_cast<Line>(line), "0");
    script.Set(Line::WizardCaption, "Bench")
        .Set(Line::ProgramName, "Bench")
        .Set(Line::ProgramGroup, "Bench")
        .Set(Line::LicenseText, "")
        .Set(Line::LicenseFontSize, "8")
        .Set(Line::LicenseFontName, "MS Sans Serif")
        .Set(Line::LicenseCharset, "1")
        .Set(Line::InstallFolder, "C:\\Bench\\");
    for (int i = 0; i < entries; ++i) {
        script.AddFileEntry("data\\file" + std::to_string(i) + ".txt", "0");
    }
    return script;
}

// Milliseconds from CreateProcess to a visible wizard, or -1 when it never came.
long long TimeToWizard(const std::filesystem::path& setupFile) {
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    Process setup(setupFile.wstring());
    if (!setup.Started()) return -1;
    // Polled every millisecond rather than through WaitUntil, whose steps would blur the figure.
    for (int i = 0; i < 120000 && ::WaitForSingleObject(setup.Handle(), 1) == WAIT_TIMEOUT; ++i) {
        if (VisibleTopLevel(setup.Id(), L"BrisomelSetupForm")) {
            ::QueryPerformanceCounter(&now);
            return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
        }
    }
    return -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wizard_start_bench SETUP.EXE [entries]\n");
        return 2;
    }
    const std::filesystem::path stub = argv[1];
    const int entries = argc > 2 ? std::stoi(argv[2]) : 10000;
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / "wizard-start-bench";
    std::filesystem::create_directories(work);

    for (int count : {0, entries}) {
        std::wstring name = L"setup-";
        name += std::to_wstring(count);
        name += L".exe";
        const std::filesystem::path setupFile = work / name;
        WriteSetupFile(stub, BenchScript(count).Text(), {}, setupFile);
        // The best of a few runs: the rest is the machine's noise, not the loader's work.
        long long ms = -1;
        for (int run = 0; run < 3; ++run) {
            const long long once = TimeToWizard(setupFile);
            if (once >= 0 && (ms < 0 || once < ms)) ms = once;
        }
        if (ms < 0) {
            std::printf("%d file entries: the wizard did not appear\n", count);
            return 1;
        }
        std::printf("%d file entries: %lld ms to the wizard, %lld ms without the load timer\n",
                    count, ms, ms - kLoadTimerMs);
    }
    return 0;
}
