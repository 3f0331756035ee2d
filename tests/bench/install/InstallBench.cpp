// Whole installations timed side by side: setup.exe driven through its wizard as a person
// drives it, and other installers run to their end. nsis-compare.sh builds the setup files and
// the peers from the same payload and runs this program with them; uninstall-bench.sh times
// the removal of an installation by its Uninstall.exe beside the installation itself.
//   install_bench.exe RUNS ((setup | peer | uninstall) NAME PROGRAM FOLDER)...
// Each installation goes into FOLDER, emptied before every run; each figure is the best of RUNS.
// For setup: the load (from the splash to the wizard, less the load timer: the copy of the
// package with its payload check), the installation (from the press on "Установить" until
// the finish page, less the designed pauses) and the peak working set of the setup process.
// For a peer: the whole run, from its start to its end. The first setup file is compared with
// each peer. For uninstall: a setup file whose package writes the uninstall entry (one more
// designed pause) and asks nothing before the removal; after setup's figures, FOLDER's
// Uninstall.exe is run from its start to its end (exit code 0), and the two are compared.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

constexpr double kLoadTimerMs = 500;
// The installation's designed pauses: before the first file and after "Готово", and one after
// the uninstall entry when it writes one (none of these packages writes registry values or
// shortcuts, which would add theirs).
constexpr double kPauseMs = 150;
constexpr DWORD kRunMs = 300000;

class Clock {
public:
    Clock() {
        ::QueryPerformanceFrequency(&frequency_);
        ::QueryPerformanceCounter(&start_);
    }
    double Ms() const {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 /
               static_cast<double>(frequency_.QuadPart);
    }

private:
    LARGE_INTEGER frequency_, start_;
};

std::wstring TextWithoutMessages(HWND window) {
    // GetWindowTextW reads another process's window text without waiting for that process,
    // which pumps its messages only between files while it installs.
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

HWND ShownButton(HWND wizard, const wchar_t* text) {
    for (HWND button : ChildWindows(wizard, L"Button")) {
        if (IsShown(button) && TextWithoutMessages(button) == text) return button;
    }
    return nullptr;
}

std::vector<HWND> ShownChildren(HWND wizard) {
    std::vector<HWND> shown;
    for (HWND child : ChildWindows(wizard)) {
        if (IsShown(child)) shown.push_back(child);
    }
    return shown;
}

bool Failed(const char* why) {
    std::printf("setup: %s\n", why);
    return false;
}

struct SetupFigures {
    double loadMs = -1;     // beyond the load timer
    double installMs = -1;  // less the designed pauses
    double peakMb = -1;
    double Total() const { return loadMs + installMs; }
};

// Splash, wizard, "Далее ->" through the pages up to "Установить", then the installation.
bool RunSetup(const std::wstring& setupFile, int pauses, SetupFigures& figures) {
    Clock clock;
    Process setup(setupFile);
    if (!setup.Started()) return Failed("setup did not start");
    double splash = -1;
    HWND wizard = nullptr;
    // Polled every millisecond rather than through WaitUntil, whose steps would blur the figure.
    while (!wizard && clock.Ms() < kRunMs &&
           ::WaitForSingleObject(setup.Handle(), 1) == WAIT_TIMEOUT) {
        if (splash < 0 && VisibleTopLevel(setup.Id(), L"SetupSplash")) splash = clock.Ms();
        wizard = VisibleTopLevel(setup.Id(), L"BrisomelSetupForm");
    }
    if (!wizard || splash < 0) return Failed("no splash or no wizard");
    figures.loadMs = clock.Ms() - splash - kLoadTimerMs;

    HWND install = nullptr;
    for (int page = 0; page < 10; ++page) {
        // The wizard may be visible a moment before its buttons are.
        HWND next = nullptr;
        if (!WaitUntil([&] {
                install = ShownButton(wizard, L"Установить");
                next = ShownButton(wizard, L"Далее ->");
                return install || next;
            })) {
            return Failed("neither \"Далее ->\" nor \"Установить\"");
        }
        if (install) break;
        const std::vector<HWND> before = ShownChildren(wizard);
        Click(next);
        if (!WaitUntil([&] { return ShownChildren(wizard) != before; })) {
            return Failed("the page did not change");
        }
    }
    if (!install) return Failed("no \"Установить\"");

    // The press goes out from another thread, so that this one sees the page change at once.
    std::thread press([&] { Click(install); });
    double pressed = -1, finished = -1;
    const Clock installClock;
    while (installClock.Ms() < kRunMs && !setup.HasEnded()) {
        if (pressed < 0 && !::IsWindowVisible(install)) pressed = clock.Ms();
        if (pressed >= 0 && ::IsWindowVisible(install) &&
            TextWithoutMessages(install) == L"Готово") {
            finished = clock.Ms();
            break;
        }
        ::Sleep(1);
    }
    press.join();
    if (finished < 0)
        return Failed(pressed < 0 ? "the press did not start the installation" : "no finish page");
    figures.installMs = finished - pressed - pauses * kPauseMs;

    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(setup.Handle(), &memory, sizeof memory)) {
        figures.peakMb = static_cast<double>(memory.PeakWorkingSetSize) / (1 << 20);
    }
    // The figures are taken; a setup that does not end on "Готово" is ended with the Process.
    Click(install);
    setup.WaitExit();
    return true;
}

double RunPeer(const std::wstring& program) {
    Clock clock;
    Process peer(program);
    if (!peer.Started()) return -1;
    const auto exitCode = peer.WaitExit(kRunMs);
    if (!exitCode || *exitCode != 0) return -1;
    return clock.Ms();
}

enum class Kind { Setup, Peer, Uninstall };

struct Installer {
    Kind kind;
    std::wstring name, program, folder;
    SetupFigures setup;     // for setup and uninstall
    double runMs = -1;      // for a peer
    double removalMs = -1;  // for uninstall
    bool IsSetup() const { return kind != Kind::Peer; }
    double Ms() const { return IsSetup() ? setup.Total() : runMs; }
};

bool Measure(Installer& installer, int runs) {
    for (int run = 0; run < runs; ++run) {
        DeleteTree(installer.folder);
        if (installer.IsSetup()) {
            SetupFigures once;
            const bool uninstall = installer.kind == Kind::Uninstall;
            if (!RunSetup(installer.program, uninstall ? 3 : 2, once)) return false;
            if (installer.setup.loadMs < 0 || once.Total() < installer.setup.Total()) {
                installer.setup = once;
            }
            if (uninstall) {
                const double removal = RunPeer(installer.folder + L"\\Uninstall.exe");
                if (removal < 0) return Failed("Uninstall.exe did not end with exit code 0");
                if (installer.removalMs < 0 || removal < installer.removalMs)
                    installer.removalMs = removal;
            }
        } else {
            const double once = RunPeer(installer.program);
            if (once < 0) return false;
            if (installer.runMs < 0 || once < installer.runMs) installer.runMs = once;
        }
    }
    DeleteTree(installer.folder);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: install_bench RUNS ((setup | peer) NAME PROGRAM FOLDER)...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    std::vector<Installer> installers;
    for (int i = 2; i < argc;) {
        const std::wstring kind = argv[i];
        if ((kind == L"setup" || kind == L"peer" || kind == L"uninstall") && i + 3 < argc) {
            const Kind which = kind == L"setup"  ? Kind::Setup
                               : kind == L"peer" ? Kind::Peer
                                                 : Kind::Uninstall;
            installers.push_back({which, argv[i + 1], argv[i + 2], argv[i + 3], {}, -1, -1});
            i += 4;
        } else {
            std::fprintf(stderr, "install_bench: cannot read the arguments from %ls on\n", argv[i]);
            return 2;
        }
    }

    for (Installer& installer : installers) {
        if (!Measure(installer, runs)) {
            std::printf("%s: the installation did not finish\n", ToUtf8(installer.name).c_str());
            return 1;
        }
        if (installer.IsSetup()) {
            const SetupFigures& f = installer.setup;
            std::printf(
                "%s: load %.0f ms beyond the timer + installation %.0f ms less the "
                "pauses = %.0f ms; peak working set %.1f MB\n",
                ToUtf8(installer.name).c_str(), f.loadMs, f.installMs, f.Total(), f.peakMb);
            if (installer.kind == Kind::Uninstall) {
                std::printf(
                    "%s: installation %.0f ms less the pauses, removal by Uninstall.exe "
                    "%.0f ms from its start to its end: the removal takes %.2fx the "
                    "installation\n",
                    ToUtf8(installer.name).c_str(), f.installMs, installer.removalMs,
                    installer.removalMs / f.installMs);
            }
        } else {
            std::printf("%s: %.0f ms\n", ToUtf8(installer.name).c_str(), installer.runMs);
        }
        std::fflush(stdout);
    }
    // The first setup file against each peer: how many times faster it is.
    const Installer& setup = installers.front();
    for (const Installer& peer : installers) {
        if (setup.IsSetup() && !peer.IsSetup()) {
            std::printf("%s against %s: %.2fx\n", ToUtf8(setup.name).c_str(),
                        ToUtf8(peer.name).c_str(), peer.Ms() / setup.Ms());
        }
    }
    return 0;
}
