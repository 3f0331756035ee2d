// Extraction benchmark: writes a package copy of <megabytes> MB in <files> files of mixed
// sizes into <folder>, extracts it into <folder>\out and prints the wall time and the peak
// working set. extract-bench.sh runs it and compares with cp -r of the same files.
//   extract_bench.exe <megabytes> <files> <folder>
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "setup/engine/PackageCopy_win.h"
#include "setup/engine/PayloadFiles_win.h"
#include "setup/engine/Transaction_win.h"
#include "tests/support/FakeContext.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/Wait.h"

namespace {

// Sizes spread over three orders of magnitude, scaled to the total; fixed seed.
std::vector<uint64_t> MixedSizes(uint64_t total, int count) {
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> exponent(0.0, std::log(1000.0));
    std::vector<double> weights(count);
    double sum = 0;
    for (auto& w : weights) sum += (w = std::exp(exponent(generator)));
    std::vector<uint64_t> sizes(count);
    uint64_t assigned = 0;
    for (int i = 0; i < count; ++i) {
        sizes[i] = static_cast<uint64_t>(weights[i] / sum * static_cast<double>(total));
        assigned += sizes[i];
    }
    sizes[0] += total - assigned;
    return sizes;
}

std::string Ascii(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

bool WritePackage(const std::wstring& path, const std::string& text,
                  const std::vector<uint64_t>& sizes) {
    UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return false;
    DWORD written = 0;
    ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    std::mt19937 generator(2);
    std::vector<uint32_t> block(256 * 1024);
    for (uint64_t size : sizes) {
        while (size > 0) {
            for (auto& word : block) word = generator();
            const DWORD chunk =
                static_cast<DWORD>(std::min<uint64_t>(size, block.size() * sizeof(uint32_t)));
            if (!::WriteFile(file.Get(), block.data(), chunk, &written, nullptr)) return false;
            size -= chunk;
        }
    }
    return true;
}

SIZE_T PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: extract_bench <megabytes> <files> <folder>\n");
        return 2;
    }
    const uint64_t megabytes = std::wcstoull(argv[1], nullptr, 10);
    const int count = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    std::wstring folder = argv[3];
    if (folder.back() != L'\\') folder += L'\\';
    ::CreateDirectoryW(folder.c_str(), nullptr);

    ScriptBuilder builder;
    const std::vector<uint64_t> sizes = MixedSizes(megabytes * 1024 * 1024, count);
    for (int i = 0; i < count; ++i) {
        builder.AddFileEntry("dir" + std::to_string(i / 50) + "\\file" + std::to_string(i) + ".bin",
                             std::to_string(sizes[i]));
    }
    const PackageScript script = builder.Script();
    const std::wstring package = folder + L"package.tmp";
    if (!WritePackage(package, builder.Text(), sizes)) {
        std::fprintf(stderr, "cannot write %s\n", Ascii(package).c_str());
        return 1;
    }
    // Held the way the loader holds its copy, and read through that handle.
    PackageCopy copy;
    copy.File.Reset(::CreateFileW(package.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    copy.Path = package;
    copy.PayloadOffset = script.ScriptLength;
    const SIZE_T peakBefore = PeakWorkingSet();

    FakeContext context(Ascii(folder) + "out\\");
    context.OnPump = [](FakeContext&) { PumpPendingMessages(); };
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    // The journal's cost is part of the figure.
    Transaction transaction;
    if (const Status begun = transaction.Begin(); !begun) {
        std::fprintf(stderr, "no journal: %s\n", begun.Error().c_str());
        return 1;
    }
    if (const Result<InstallOutcome> extracted =
            ExtractPayloadFiles(script, context, copy, transaction);
        !extracted || !transaction.Commit()) {
        std::fprintf(stderr, "extraction failed: %s\n",
                     extracted ? "commit" : extracted.Error().c_str());
        return 1;
    }
    ::QueryPerformanceCounter(&end);
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    ::DeleteFileW(package.c_str());
    copy.File.Reset();

    std::printf(
        "payload_mb=%llu files=%d extract_seconds=%.3f peak_before_kb=%llu "
        "peak_after_kb=%llu\n",
        static_cast<unsigned long long>(megabytes), count, seconds,
        static_cast<unsigned long long>(peakBefore / 1024),
        static_cast<unsigned long long>(PeakWorkingSet() / 1024));
    return 0;
}
