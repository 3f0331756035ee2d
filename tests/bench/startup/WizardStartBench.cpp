// Starts setup.exe with a package of N empty files and measures how long it takes until the
// splash and then the wizard are on screen. The load timer starts just before the splash shows,
// so from the splash to the wizard is the load timer plus what loading and bringing up the
// windows cost. A package with no file entries gives the baseline of starting the program at
// all; a package of one large file, its payload digest in the banner as packsetup writes it,
// shows the copy with its SHA-256 check, against the system's own copy (CopyFileW) of the same
// setup file. Each figure is the best of three runs.
//   wizard_start_bench.exe SETUP.EXE [entries] [megabytes]
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "format/PayloadDigest.h"
#include "format/ScriptWriter.h"
#include "setup/engine/DesignedWaits.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Process.h"

namespace {

// One file of the given size, bytes from a fixed seed.
std::filesystem::path LargeFile(const std::filesystem::path& folder, uint64_t megabytes) {
    const std::filesystem::path path = folder / "large.bin";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 generator(1);
    std::vector<uint32_t> block(256 * 1024);
    for (uint64_t i = 0; i < megabytes; ++i) {
        for (auto& word : block) word = generator();
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * sizeof(uint32_t)));
    }
    return path;
}

// `entries` files of fileSize bytes each; the banner asks WriteSetupFile for the payload's digest.
ScriptBuilder BenchScript(int entries, uint64_t fileSize) {
    ScriptBuilder script;
    for (int line = 0; line < kHeaderLineCount; ++line) script.Set(static_cast<Line>(line), "0");
    script.Set(Line::Banner, BannerWithDigest("bench", {}))
        .Set(Line::WizardCaption, "Bench")
        .Set(Line::ProgramName, "Bench")
        .Set(Line::ProgramGroup, "Bench")
        .Set(Line::LicenseText, "")
        .Set(Line::LicenseFontSize, "8")
        .Set(Line::LicenseFontName, "MS Sans Serif")
        .Set(Line::LicenseCharset, "1")
        .Set(Line::InstallFolder, "C:\\Bench\\");
    for (int i = 0; i < entries; ++i) {
        script.AddFileEntry("data\\file" + std::to_string(i) + ".txt", std::to_string(fileSize));
    }
    return script;
}

long long MillisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
}

struct StartTimes {
    long long splash = -1;  // milliseconds from CreateProcess to the visible splash
    long long wizard = -1;  // ... to the visible wizard
};

StartTimes TimeToWizard(const std::filesystem::path& setupFile) {
    LARGE_INTEGER start;
    ::QueryPerformanceCounter(&start);
    StartTimes times;
    Process setup(setupFile.wstring());
    if (!setup.Started()) return times;
    // Polled every millisecond rather than through WaitUntil, whose steps would blur the figure.
    for (int i = 0; i < 120000 && ::WaitForSingleObject(setup.Handle(), 1) == WAIT_TIMEOUT; ++i) {
        const long long elapsed = MillisecondsSince(start);
        if (times.splash < 0 && VisibleTopLevel(setup.Id(), L"SetupSplash")) times.splash = elapsed;
        if (VisibleTopLevel(setup.Id(), L"BrisomelSetupForm")) {
            times.wizard = elapsed;
            break;
        }
    }
    return times;
}

// The best of a few runs: the rest is the machine's noise, not the loader's work.
StartTimes BestOfThree(const std::filesystem::path& setupFile) {
    StartTimes best;
    for (int run = 0; run < 3; ++run) {
        const StartTimes once = TimeToWizard(setupFile);
        if (once.splash < 0 || once.wizard < 0) continue;
        if (best.wizard < 0 || once.wizard - once.splash < best.wizard - best.splash) best = once;
    }
    return best;
}

long long CopyMilliseconds(const std::filesystem::path& from, const std::filesystem::path& to) {
    LARGE_INTEGER start;
    ::QueryPerformanceCounter(&start);
    if (!::CopyFileW(from.c_str(), to.c_str(), FALSE)) return -1;
    const long long ms = MillisecondsSince(start);
    ::DeleteFileW(to.c_str());
    return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wizard_start_bench SETUP.EXE [entries] [megabytes]\n");
        return 2;
    }
    const std::filesystem::path stub = argv[1];
    const int entries = argc > 2 ? std::stoi(argv[2]) : 10000;
    const uint64_t megabytes = argc > 3 ? std::stoull(argv[3]) : 0;
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / "wizard-start-bench";
    std::filesystem::create_directories(work);

    struct Run {
        int entries;
        uint64_t megabytes;
    };
    std::vector<Run> runs{{0, 0}, {entries, 0}};
    if (megabytes > 0) runs.push_back({1, megabytes});
    for (const Run& run : runs) {
        std::wstring name = L"setup-" + std::to_wstring(run.entries) + L"-" +
                            std::to_wstring(run.megabytes) + L"mb.exe";
        const std::filesystem::path setupFile = work / name;
        std::vector<PayloadSource> payload;
        if (run.megabytes > 0) {
            payload.push_back({LargeFile(work, run.megabytes), run.megabytes << 20});
        }
        const Result<SetupFileLayout> written = WriteSetupFile(
            stub, BenchScript(run.entries, run.megabytes << 20).Text(), payload, setupFile);
        if (!written) {
            std::printf("cannot write the setup file: %s\n", written.Error().c_str());
            return 1;
        }
        const StartTimes best = BestOfThree(setupFile);
        if (best.wizard < 0) {
            std::printf("%d file entries, %llu MB: the splash or the wizard did not appear\n",
                        run.entries, static_cast<unsigned long long>(run.megabytes));
            return 1;
        }
        std::printf(
            "%d file entries, %llu MB: splash at %lld ms, wizard at %lld ms: %lld ms from the "
            "splash to the wizard, %lld ms beyond the load timer",
            run.entries, static_cast<unsigned long long>(run.megabytes), best.splash, best.wizard,
            best.wizard - best.splash, best.wizard - best.splash - kLoadTimerMs);
        if (run.megabytes > 0) {
            std::printf("; CopyFileW of the setup file: %lld ms",
                        CopyMilliseconds(setupFile, work / "copy.tmp"));
        }
        std::printf("\n");
    }
    return 0;
}
