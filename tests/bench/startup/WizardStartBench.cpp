// Starts setup.exe with a package of N empty files and measures how long it takes until the
// wizard is on screen, less the 500 ms the load timer waits before loading. A package with no
// file entries gives the baseline of starting the program at all; each figure is the best of
// three runs.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Unique.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ScriptWriter.h"

namespace {

constexpr DWORD kLoadTimerMs = 500;

PackageScript BenchScript(int entries) {
    PackageScript script;
    script.HeaderLines.assign(kHeaderLineCount, "0");
    script.Header(Line::WizardCaption) = "Bench";
    script.Header(Line::ProgramName) = "Bench";
    script.Header(Line::ProgramGroup) = "Bench";
    script.Header(Line::LicenseText) = "";
    script.Header(Line::LicenseFontSize) = "8";
    script.Header(Line::LicenseFontName) = "MS Sans Serif";
    script.Header(Line::LicenseCharset) = "1";
    script.Header(Line::InstallFolder) = "C:\\Bench\\";
    for (int i = 0; i < entries; ++i) {
        std::string name = "data\\file";
        name += std::to_string(i);
        name += ".txt";
        script.FileLines.push_back(name);
        script.FileLines.push_back("0");
        script.FileLines.push_back("32");
    }
    return script;
}

struct WizardSearch {
    DWORD processId;
    bool found;
};

BOOL CALLBACK FindWizard(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WizardSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    if (owner == search->processId && ::IsWindowVisible(window) &&
        std::wstring(className) == L"BrisomelSetupForm") {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from CreateProcess to a visible wizard, or -1 when it never came.
long long TimeToWizard(const std::filesystem::path& setupFile) {
    std::wstring commandLine = L"\"" + setupFile.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        return -1;
    }
    UniqueHandle process(info.hProcess), thread(info.hThread);
    WizardSearch search{info.dwProcessId, false};
    long long elapsed = -1;
    for (int i = 0; i < 120000 && ::WaitForSingleObject(process.Get(), 1) == WAIT_TIMEOUT; ++i) {
        ::EnumWindows(FindWizard, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            ::QueryPerformanceCounter(&now);
            elapsed = (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
            break;
        }
    }
    ::TerminateProcess(process.Get(), 0);
    ::WaitForSingleObject(process.Get(), 10000);
    return elapsed;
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
        WriteSetupFile(stub, WriteScript(BenchScript(count)), {}, setupFile);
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
