// Whole installations timed side by side: setup.exe driven through its wizard as a person
// drives it, and other installers run to their end. nsis-compare.sh builds the setup files and
// the peers from the same payload and runs this program with them; uninstall-bench.sh times
// the removal of an installation by its Uninstall.exe beside the installation itself.
//   install_bench.exe RUNS ((setup | peer | floor | msi | msi-basic | uninstall) NAME PROGRAM
//                            SOURCE FOLDER)...
// Each installation goes into FOLDER, emptied before every run, and must leave there exactly
// the files of SOURCE, the payload it was built from (sizes and SHA-256 digests), or the
// benchmark fails and leaves FOLDER as the run left it. Each figure is the best of RUNS.
// Every installer is timed the same way: its whole process, from its start to its end. For
// setup, less the waits it makes on purpose (the load timer and the status pauses its script
// asks for, as setup itself defines them), and with its parts beside it: the load (from the
// splash to the wizard, less the load timer) and the installation (from the press on
// "Установить" until the finish page, less the pauses); the rest is the wizard's pages, driven
// as fast as they answer, and the end after "Готово". Also the peak working set of setup's
// process. Each setup file is compared with every peer of the same payload; "floor" names the
// bare loop of install_floor.exe, given the setup file whose payload it writes. "msi" and
// "msi-basic" name an MSI package as the program: msiexec installs it into FOLDER (its INSTALLDIR)
// without any window (/qn) or with its basic progress window (/qb), and after each checked run
// removes it again (/x, not timed), so that the next run installs a product that is not there
// yet. For uninstall:
// a setup file whose package writes the uninstall entry and asks nothing before the removal;
// after each run of setup, its files are written to the disk and FOLDER's Uninstall.exe is timed
// from its start to its end (exit code 0, FOLDER gone), with its start (until its progress
// window shows) apart; then install_floor.exe writes the same files again and remove_floor.exe,
// the bare loop that deletes them, is timed the same way. Like is held against like: the
// removal from the progress window to the end against the installation from the press to the
// finish page, and Uninstall.exe's whole process against setup's less its pages (what a person
// takes there) and designed waits; and the uninstaller against that floor.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "setup/engine/DesignedWaits.h"
#include "tests/bench/support/FileTree.h"
#include "tests/bench/support/SetupScript.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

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

// The status pauses the setup file's installation makes, counted on its own script.
std::optional<int> StatusPausesOf(const std::wstring& setupFile) {
    const std::optional<SetupScript> setup = ReadSetupScript(setupFile);
    if (!setup) return std::nullopt;
    return StatusPauseCount(setup->Script);
}

// The whole run and its parts, one after the other.
struct SetupFigures {
    double wholeMs = -1;    // from the start to the end, less the designed waits
    double startMs = -1;    // from the start to the splash
    double loadMs = -1;     // from the splash to the wizard, beyond the load timer
    double pagesMs = -1;    // from the wizard to the press on "Установить"
    double installMs = -1;  // from the press to the finish page, less the status pauses
    double endMs = -1;      // from the finish page to the end of the process
    double peakMb = -1;
};

// Splash, wizard, "Далее ->" through the pages up to "Установить", the installation, "Готово"
// and the end of the process.
bool RunSetup(const std::wstring& setupFile, int statusPauses, SetupFigures& figures) {
    const double pausesMs = statusPauses * kStatusPauseMs;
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
    const double wizardShown = clock.Ms();
    figures.startMs = splash;
    figures.loadMs = wizardShown - splash - kLoadTimerMs;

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
    figures.pagesMs = pressed - wizardShown;
    figures.installMs = finished - pressed - pausesMs;

    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(setup.Handle(), &memory, sizeof memory)) {
        figures.peakMb = static_cast<double>(memory.PeakWorkingSetSize) / (1 << 20);
    }
    Click(install);
    if (::WaitForSingleObject(setup.Handle(), kRunMs) != WAIT_OBJECT_0) {
        return Failed("setup did not end after \"Готово\"");
    }
    const double ended = clock.Ms();
    figures.endMs = ended - finished;
    figures.wholeMs = ended - kLoadTimerMs - pausesMs;
    return true;
}

double RunPeer(const std::wstring& program, const std::wstring& arguments) {
    Clock clock;
    Process peer(program, {.Arguments = arguments});
    if (!peer.Started()) return -1;
    const auto exitCode = peer.WaitExit(kRunMs);
    const double ms = clock.Ms();
    if (!exitCode || *exitCode != 0) {
        if (exitCode) {
            std::printf("peer: ended with exit code %lu\n", static_cast<unsigned long>(*exitCode));
        } else {
            std::printf("peer: did not end\n");
        }
        return -1;
    }
    return ms;
}

// An uninstaller's run: its start (reading, checking and planning, until its progress window
// shows) and the removal after it, until its process ends with exit code 0.
struct RemovalFigures {
    double wholeMs = -1;
    double startMs = -1;
    double RemovalMs() const { return wholeMs - startMs; }
};

std::optional<RemovalFigures> RunUninstaller(const std::wstring& program) {
    Clock clock;
    Process uninstaller(program);
    if (!uninstaller.Started()) return std::nullopt;
    RemovalFigures figures;
    // Polled every millisecond, as the wizard is; the window is made hidden at the start.
    while (clock.Ms() < kRunMs &&
           ::WaitForSingleObject(uninstaller.Handle(), 1) == WAIT_TIMEOUT) {
        if (VisibleTopLevel(uninstaller.Id(), L"Brisomel.UninstallProgress")) {
            figures.startMs = clock.Ms();
            break;
        }
    }
    const auto exitCode = uninstaller.WaitExit(kRunMs);
    figures.wholeMs = clock.Ms();
    if (!exitCode || *exitCode != 0 || figures.startMs < 0) {
        std::printf("Uninstall.exe: %s\n", !exitCode       ? "did not end"
                                           : *exitCode != 0 ? "ended with an exit code not 0"
                                                            : "showed no progress window");
        return std::nullopt;
    }
    return figures;
}

// A program built beside this one (install_floor.exe, remove_floor.exe).
std::wstring SiblingProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    return program.substr(0, program.rfind(L'\\') + 1) + name;
}

std::wstring SystemProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    return std::wstring(path, length) + L"\\" + name;
}

// Writes every file's data to the disk (the host's sync, through Wine's start). Before every
// timed run, so that no run pays for the write-back of the one before it (the 200 MB an
// installer wrote, the files just deleted), which lands on whoever writes next. And a removal
// usually comes long after the installation, when the files are on the disk, and there
// deleting a file can cost far more than it does while its data is only in memory (on this
// machine's ext4 with online discard, about 0.8 ms a file against 0.02): every removal here
// meets its files there, whatever the timing of the host's own write-back.
bool SyncDisks() {
    return RunPeer(SystemProgram(L"start.exe"), L"/wait /unix /bin/sync") >= 0;
}

enum class Kind { Setup, Peer, Uninstall };

struct Installer {
    Kind kind = Kind::Peer;
    std::wstring name, program, source, folder;
    std::wstring arguments;      // for a peer
    std::wstring undo;           // for a peer that must be taken away before its next run
    int statusPauses = 0;        // for setup and uninstall
    SetupFigures setup;          // for setup and uninstall
    double runMs = -1;           // for a peer
    RemovalFigures removal;      // for uninstall
    double removalFloorMs = -1;  // for uninstall: remove_floor.exe on the same files
    bool IsSetup() const { return kind != Kind::Peer; }
    double Ms() const { return IsSetup() ? setup.wholeMs : runMs; }
};

// Every run must leave the source's files in the folder; the folder is emptied only after it
// was read, and kept as it is when it does not match.
bool Measure(Installer& installer, const FileTree& source, int runs) {
    for (int run = 0; run < runs; ++run) {
        DeleteTree(installer.folder);
        if (!SyncDisks()) return Failed("the disk could not be brought up to date");
        if (installer.IsSetup()) {
            SetupFigures once;
            if (!RunSetup(installer.program, installer.statusPauses, once)) return false;
            if (installer.setup.wholeMs < 0 || once.wholeMs < installer.setup.wholeMs) {
                installer.setup = once;
            }
        } else {
            const double once = RunPeer(installer.program, installer.arguments);
            if (once < 0) return false;
            if (installer.runMs < 0 || once < installer.runMs) installer.runMs = once;
        }
        const bool uninstall = installer.kind == Kind::Uninstall;
        if (!FolderMatches(source, installer.folder, uninstall ? L"Uninstall.ini" : L"")) {
            std::printf("%s: kept as the run left it\n", ToUtf8(installer.folder).c_str());
            return false;
        }
        if (!installer.undo.empty() && RunPeer(installer.program, installer.undo) < 0) {
            std::printf("%s: not taken away after its run\n", ToUtf8(installer.name).c_str());
            return false;
        }
        if (uninstall) {
            if (!SyncDisks()) return Failed("the files could not be written to the disk");
            const std::optional<RemovalFigures> removal =
                RunUninstaller(installer.folder + L"\\Uninstall.exe");
            if (!removal) return Failed("no figure of the removal");
            // Its copy removes Uninstall.exe and the folder once the uninstaller has ended.
            const bool gone = WaitUntil([&] {
                return ::GetFileAttributesW(installer.folder.c_str()) == INVALID_FILE_ATTRIBUTES;
            });
            if (!gone) return Failed("the install folder is still there after the removal");
            if (installer.removal.wholeMs < 0 || removal->wholeMs < installer.removal.wholeMs)
                installer.removal = *removal;
            // The same files written again by the bare loop, and deleted by its counterpart,
            // which fails unless it finds every file and leaves no folder.
            const std::wstring files =
                L"\"" + installer.program + L"\" \"" + installer.folder + L"\"";
            if (RunPeer(SiblingProgram(L"install_floor.exe"), files) < 0 || !SyncDisks()) {
                return Failed("the bare loop did not write the files again");
            }
            const double floor = RunPeer(SiblingProgram(L"remove_floor.exe"), files);
            if (floor < 0) return Failed("the bare loop did not remove the files");
            if (installer.removalFloorMs < 0 || floor < installer.removalFloorMs)
                installer.removalFloorMs = floor;
        }
    }
    DeleteTree(installer.folder);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: install_bench RUNS ((setup | peer | floor | msi | msi-basic | "
                     "uninstall) NAME PROGRAM SOURCE FOLDER)...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    std::vector<Installer> installers;
    for (int i = 2; i < argc;) {
        const std::wstring kind = argv[i];
        if ((kind == L"setup" || kind == L"peer" || kind == L"floor" || kind == L"msi" ||
             kind == L"msi-basic" || kind == L"uninstall") &&
            i + 4 < argc) {
            Installer installer;
            installer.kind = kind == L"setup"       ? Kind::Setup
                             : kind == L"uninstall" ? Kind::Uninstall
                                                    : Kind::Peer;
            installer.name = argv[i + 1];
            installer.program = argv[i + 2];
            installer.source = argv[i + 3];
            installer.folder = argv[i + 4];
            // The floor writes the payload of the setup file named as its program.
            if (kind == L"floor") {
                installer.arguments =
                    L"\"" + installer.program + L"\" \"" + installer.folder + L"\"";
                installer.program = SiblingProgram(L"install_floor.exe");
            }
            if (kind == L"msi" || kind == L"msi-basic") {
                const std::wstring package = L" \"" + installer.program + L"\" ";
                installer.arguments = L"/i" + package + (kind == L"msi" ? L"/qn" : L"/qb") +
                                      L" INSTALLDIR=\"" + installer.folder + L"\"";
                installer.undo = L"/x" + package + L"/qn";
                installer.program = SystemProgram(L"msiexec.exe");
            }
            installers.push_back(installer);
            i += 5;
        } else {
            std::fprintf(stderr, "install_bench: cannot read the arguments from %ls on\n", argv[i]);
            return 2;
        }
    }
    // Each source is read once; its digests are what every run's files are held against.
    std::map<std::wstring, FileTree> sources;
    for (Installer& installer : installers) {
        FileTree& source = sources[installer.source];
        if (source.empty()) source = ReadFileTree(installer.source);
        if (source.empty()) {
            std::printf("%s: no files in %s\n", ToUtf8(installer.name).c_str(),
                        ToUtf8(installer.source).c_str());
            return 1;
        }
        if (installer.IsSetup()) {
            const std::optional<int> pauses = StatusPausesOf(installer.program);
            if (!pauses) {
                std::printf("%s: cannot read the script of %s\n", ToUtf8(installer.name).c_str(),
                            ToUtf8(installer.program).c_str());
                return 1;
            }
            installer.statusPauses = *pauses;
        }
    }

    for (Installer& installer : installers) {
        if (!Measure(installer, sources[installer.source], runs)) {
            std::printf("%s: no figure, the installation failed (above)\n",
                        ToUtf8(installer.name).c_str());
            return 1;
        }
        if (installer.IsSetup()) {
            const SetupFigures& f = installer.setup;
            std::printf(
                "%s: whole process %.0f ms less the load timer and %d status pauses of %u ms = "
                "start %.0f + load %.0f beyond the timer + pages %.0f + installation %.0f "
                "less the pauses + end %.0f; peak working set %.1f MB\n",
                ToUtf8(installer.name).c_str(), f.wholeMs, installer.statusPauses, kStatusPauseMs,
                f.startMs, f.loadMs, f.pagesMs, f.installMs, f.endMs, f.peakMb);
            if (installer.kind == Kind::Uninstall) {
                // Each program's work from the window that shows it under way to its end, and
                // each whole process less what a person and the designed waits take.
                const RemovalFigures& r = installer.removal;
                const double setupAlone = f.wholeMs - f.pagesMs;
                std::printf(
                    "%s: installation %.0f ms less the pauses, removal %.0f ms from the progress "
                    "window to the end: the removal takes %.2fx the installation\n"
                    "%s: setup's whole process less its pages %.0f ms, Uninstall.exe's whole "
                    "process %.0f ms (start %.0f to the progress window): %.2fx\n"
                    "%s: the bare removal loop's whole process %.0f ms (Uninstall.exe %.2fx "
                    "that)\n",
                    ToUtf8(installer.name).c_str(), f.installMs, r.RemovalMs(),
                    r.RemovalMs() / f.installMs, ToUtf8(installer.name).c_str(), setupAlone,
                    r.wholeMs, r.startMs, r.wholeMs / setupAlone, ToUtf8(installer.name).c_str(),
                    installer.removalFloorMs, r.wholeMs / installer.removalFloorMs);
            }
        } else {
            std::printf("%s: whole process %.0f ms\n", ToUtf8(installer.name).c_str(),
                        installer.runMs);
        }
        std::fflush(stdout);
    }
    // Each setup file against every other installer of the same payload, NSIS's time (or the
    // floor's) divided by setup's: whole process against whole process, and setup's load and
    // installation alone (what it does without a person) against the same.
    for (const Installer& setup : installers) {
        if (!setup.IsSetup()) continue;
        const double work = setup.setup.loadMs + setup.setup.installMs;
        for (const Installer& peer : installers) {
            if (peer.IsSetup() || peer.source != setup.source) continue;
            std::printf("%s against %s: %.2fx whole, %.2fx load and installation (%.0f ms)\n",
                        ToUtf8(setup.name).c_str(), ToUtf8(peer.name).c_str(),
                        peer.Ms() / setup.Ms(), peer.Ms() / work, work);
        }
    }
    std::printf("all files of every run matched their source\n");
    return 0;
}
