// The script loader and the installation's records at scale, natively: how long reading and
// checking a script of N file entries takes against a script of one entry, and how many bytes a
// file costs in what setup keeps (the loaded script, the journal kept in memory and its plan
// written to the file, the journal's replay at the commit and at an undo, the check of the
// restart's pending file operations against every target, the uninstall record). Bytes are counted
// by this program's own operator new: "held" is what stays allocated once the step is done, "peak"
// the most that was allocated at once during it, each less what the one-entry script needs, divided
// by the extra entries.
//   load_bench [entries=20000] [runs=5]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "format/ScriptReader.h"
#include "setup/engine/Journal.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/PendingOperations.h"
#include "setup/engine/UninstallInfo.h"
#include "tests/support/ScriptBuilder.h"

namespace {

size_t g_live = 0;
size_t g_peak = 0;

// Every allocation carries its size in front, so that a release can be counted.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    g_live += size;
    g_peak = std::max(g_peak, g_live);
    return block + kHeader;
}

void Release(void* pointer) {
    if (!pointer) return;
    char* block = static_cast<char*>(pointer) - kHeader;
    g_live -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

// What a step allocates: held afterwards and at most at once, beyond what was live before it.
struct Bytes {
    size_t held = 0;
    size_t peak = 0;
};

template <typename Step>
Bytes Measure(Step step) {
    const size_t before = g_live;
    g_peak = g_live;
    step();
    return {g_live - before, g_peak - before};
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The body of a script of `entries` files spread over folders of 100, named as packages do.
std::string Body(int entries) {
    ScriptBuilder script = InstallableScript();
    script.Set(Line::InstallFolder, "C:\\Program Files\\Bench\\");
    for (int i = 0; i < entries; ++i) {
        script.AddFileEntry(
            "data\\part" + std::to_string(i / 100) + "\\file" + std::to_string(i) + ".txt", "0");
    }
    return script.Body();
}

// Takes what a writer hands over a piece at a time, and only counts it.
template <typename Sink>
class Counted final : public Sink {
public:
    bool Write(std::string_view piece) override {
        size += piece.size();
        return true;
    }
    size_t size = 0;
};

// What one script costs: the load's time (best of runs) and the bytes of each structure.
struct Figures {
    double loadSeconds = 1e9;
    Bytes script, journal, planFile, commitReplay, undoReplay, pendingOperations, uninstallRecord;
};

Figures Run(int entries, int runs) {
    const std::string body = Body(entries);
    Figures f;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Result<PackageScript> script = ReadPackageScript(body);
        f.loadSeconds = std::min(f.loadSeconds, Seconds(std::chrono::steady_clock::now() - start));
        if (!script) {
            std::fprintf(stderr, "the script does not load: %s\n", script.Error().c_str());
            std::exit(1);
        }
    }
    std::optional<Result<PackageScript>> loaded;
    f.script = Measure([&] { loaded.emplace(ReadPackageScript(body)); });
    const PackageScript& script = **loaded;

    // The journal as an installation of these files into an empty folder keeps it in memory
    // (the plan without its names, which come from the script) and writes it to its file (the
    // plan a piece at a time, here only counted).
    const ScriptPayloadNames names(script, script.FileEntries());
    const std::vector<bool> existed(names.Count());
    std::string journal;
    f.journal = Measure([&] {
        journal = BeginRecord(1);
        AppendUnnamedPlanRecord(journal, script.Header(Line::InstallFolder), {}, names.Count(),
                                existed);
        // And the records after it, such as that of "Uninstall.ini".
        journal += FileRecord(script.Header(Line::InstallFolder) + "Uninstall.ini", 1,
                              FileChange::Created);
    });
    f.planFile = Measure([&] {
        Counted<JournalSink> count;
        if (!WritePlanRecord(script.Header(Line::InstallFolder), {}, names, existed, count) ||
            count.size == 0) {
            std::exit(1);
        }
    });
    const auto replay = [&journal, &names] {
        if (!PlanReplay(journal, names)) std::exit(1);
    };
    f.undoReplay = Measure(replay);
    journal += CommitRecord();
    f.commitReplay = Measure(replay);

    // An uninstall left an operation for the restart, so every target is looked for in it.
    const std::string& folder = script.Header(Line::InstallFolder);
    f.pendingOperations = Measure([&] {
        if (WithoutOperationsOnTargets(u"\\??\\C:\\Other\\x.dll\0\0\0", folder, names)) {
            std::exit(1);
        }
    });
    // Written as setup writes it: a piece at a time, here only counted.
    f.uninstallRecord = Measure([&] {
        Counted<RecordSink> count;
        const Result<bool> written = WriteUninstallIni(script, folder, "", {}, count);
        if (!written || !*written || count.size == 0) std::exit(1);
    });
    return f;
}

double PerFile(size_t large, size_t small, int entries) {
    return (static_cast<double>(large) - static_cast<double>(small)) / (entries - 1);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    Release(pointer);
}

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (entries < 2 || runs < 1) {
        std::fprintf(stderr, "usage: load_bench [entries >= 2] [runs >= 1]\n");
        return 2;
    }
    const Figures one = Run(1, runs);
    const Figures many = Run(entries, runs);
    std::printf("load of 1 entry: %.2f ms; of %d entries: %.2f ms (%.2f ms more)\n",
                one.loadSeconds * 1e3, entries, many.loadSeconds * 1e3,
                (many.loadSeconds - one.loadSeconds) * 1e3);
    const struct {
        const char* what;
        Bytes Figures::*bytes;
    } rows[] = {
        {"loaded script", &Figures::script},
        {"journal kept (unnamed plan)", &Figures::journal},
        {"plan written to its file", &Figures::planFile},
        {"replay at the commit", &Figures::commitReplay},
        {"replay at an undo", &Figures::undoReplay},
        {"pending operations", &Figures::pendingOperations},
        {"uninstall record", &Figures::uninstallRecord},
    };
    std::printf("bytes a file                   held   peak\n");
    for (const auto& row : rows) {
        const Bytes& a = many.*row.bytes;
        const Bytes& b = one.*row.bytes;
        std::printf("%-28s %6.1f %6.1f\n", row.what, PerFile(a.held, b.held, entries),
                    PerFile(a.peak, b.peak, entries));
    }
    return 0;
}
