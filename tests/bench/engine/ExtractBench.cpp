// Extraction benchmark: writes <files> files of mixed sizes, <megabytes> MB in all, into
// <folder>\source, a package copy of them into <folder>, extracts it into <folder>\out and
// prints the wall time and the peak working set; it fails unless out holds exactly the files of
// source (sizes and SHA-256 digests). extract-bench.sh runs it and compares with cp -r of the
// same files.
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
#include "tests/bench/support/FileTree.h"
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

std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The payload's source: each file of its size, its bytes from a fixed seed.
bool WriteSource(const std::wstring& source, const std::vector<std::string>& names,
                 const std::vector<uint64_t>& sizes) {
    std::mt19937 generator(2);
    std::vector<uint32_t> block(256 * 1024);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring path = source + Widen(names[i]);
        ::CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
        UniqueFile file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!file) return false;
        for (uint64_t size = sizes[i]; size > 0;) {
            for (auto& word : block) word = generator();
            const DWORD chunk =
                static_cast<DWORD>(std::min<uint64_t>(size, block.size() * sizeof(uint32_t)));
            DWORD written = 0;
            if (!::WriteFile(file.Get(), block.data(), chunk, &written, nullptr)) return false;
            size -= chunk;
        }
    }
    return true;
}

// The script, then the source's files one after the other, as the builder lays them out.
bool WritePackage(const std::wstring& path, const std::string& text, const std::wstring& source,
                  const std::vector<std::string>& names) {
    UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return false;
    DWORD written = 0;
    if (!::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return false;
    }
    std::vector<char> block(1 << 20);
    for (const std::string& name : names) {
        UniqueFile from(::CreateFileW((source + Widen(name)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
        if (!from) return false;
        DWORD got = 0;
        while (
            ::ReadFile(from.Get(), block.data(), static_cast<DWORD>(block.size()), &got, nullptr) &&
            got > 0) {
            if (!::WriteFile(file.Get(), block.data(), got, &written, nullptr)) return false;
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
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("dir" + std::to_string(i / 50) + "\\file" + std::to_string(i) + ".bin");
        builder.AddFileEntry(names.back(), std::to_string(sizes[i]));
    }
    const PackageScript script = builder.Script();
    const std::wstring source = folder + L"source\\";
    ::CreateDirectoryW(source.c_str(), nullptr);
    if (!WriteSource(source, names, sizes)) {
        std::fprintf(stderr, "cannot write the source in %s\n", Ascii(source).c_str());
        return 1;
    }
    const std::wstring package = folder + L"package.tmp";
    if (!WritePackage(package, builder.Text(), source, names)) {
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
    if (!FolderMatches(ReadFileTree(source), folder + L"out\\")) return 1;

    std::printf(
        "payload_mb=%llu files=%d extract_seconds=%.3f peak_before_kb=%llu "
        "peak_after_kb=%llu\n",
        static_cast<unsigned long long>(megabytes), count, seconds,
        static_cast<unsigned long long>(peakBefore / 1024),
        static_cast<unsigned long long>(PeakWorkingSet() / 1024));
    return 0;
}
