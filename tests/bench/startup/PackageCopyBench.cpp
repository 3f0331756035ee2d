// Loads a setup file with a payload of N MB (default 256) from a private temporary folder, once
// with a banner that carries the payload's digest and once without, and reports the time of
// each load (the copy alone, and the copy with the SHA-256 check) and the process's peak
// working set, which must stay far below the payload size since the loader streams the body.
// Each figure is the best of 3. Beside them, the parts a load is made of, each alone on the same
// file: reading it, writing as many bytes to a new file, hashing them in memory.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/PayloadDigest.h"
#include "format/Sha256.h"
#include "setup/startup/LoadPackage_win.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/Paths.h"

namespace {

void WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("cannot write the setup file");
    }
}

// A setup file whose payload is one file of `megabytes` copies of block.
void WriteSetupFile(const std::wstring& path, int megabytes, const std::string& block,
                    const std::string& banner) {
    const uint64_t payloadSize = uint64_t(megabytes) * block.size();
    const std::string script = ScriptBuilder()
                                   .Set(Line::Banner, banner)
                                   .AddFileEntry("Big.bin", std::to_string(payloadSize))
                                   .Text();
    UniqueFile setup(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!setup) throw std::runtime_error("cannot create the setup file");
    WriteAll(setup.Get(), std::string(100000, 'i'));
    WriteAll(setup.Get(), script);
    for (int i = 0; i < megabytes; ++i) WriteAll(setup.Get(), block);
    WriteAll(setup.Get(), Le32(static_cast<int32_t>(script.size() + payloadSize + 4)));
}

template <typename Step>
double BestSeconds(Step step) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The parts of a load, each alone: the setup file read in blocks of 1 MB, as many bytes written
// to a new file in the same folder, and hashed in memory.
void ReportParts(const std::wstring& setupPath, const std::wstring& folder, int megabytes,
                 const std::string& block) {
    std::vector<char> buffer(1 << 20);
    const double read = BestSeconds([&] {
        UniqueFile file(::CreateFileW(setupPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file) throw std::runtime_error("cannot open the setup file");
        DWORD got = 0;
        while (::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                          nullptr) &&
               got > 0) {
        }
    });
    const std::wstring target = folder + L"write.tmp";
    const double write = BestSeconds([&] {
        ::DeleteFileW(target.c_str());
        UniqueFile file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw std::runtime_error("cannot create the written file");
        for (int i = 0; i < megabytes; ++i) WriteAll(file.Get(), block);
    });
    ::DeleteFileW(target.c_str());
    const double hash = BestSeconds([&] {
        Sha256 sha;
        for (int i = 0; i < megabytes; ++i) sha.Update(block.data(), block.size());
        sha.Finish();
    });
    std::printf("parts: read %.3f s, write %.3f s, SHA-256 in memory %.3f s\n", read, write, hash);
}

double LoadSeconds(const std::wstring& setupPath) {
    PackageScript loaded;
    const auto start = std::chrono::steady_clock::now();
    Result<PackageCopy> copy = LoadPackageFrom(setupPath, loaded);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!copy) throw std::runtime_error(copy.Error());
    copy->File.Reset();
    ::DeleteFileW(PackageCopyPath().c_str());
    return seconds;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        const int megabytes = argc > 1 ? _wtoi(argv[1]) : 256;

        const std::wstring folder = TempFolder() + L"brisomel-bench\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::SetEnvironmentVariableW(L"TMP", folder.c_str());
        const std::wstring plain = folder + L"setup.exe";
        const std::wstring sealed = folder + L"setup-sha256.exe";

        const std::string block = PayloadBytes(1 << 20, 5);
        Sha256 hash;
        for (int i = 0; i < megabytes; ++i) hash.Update(block.data(), block.size());
        WriteSetupFile(plain, megabytes, block, "packsetup");
        WriteSetupFile(sealed, megabytes, block, BannerWithDigest("packsetup", hash.Finish()));

        // Each file once before it is timed, so both are read from the system's cache.
        LoadSeconds(plain);
        const double copy = std::min({LoadSeconds(plain), LoadSeconds(plain), LoadSeconds(plain)});
        LoadSeconds(sealed);
        const double checked =
            std::min({LoadSeconds(sealed), LoadSeconds(sealed), LoadSeconds(sealed)});

        ReportParts(sealed, folder, megabytes, block);

        PROCESS_MEMORY_COUNTERS memory{};
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        std::printf(
            "payload %d MB: copy %.2f s (%.0f MB/s), copy with the SHA-256 check %.2f s "
            "(%.0f MB/s), peak working set %.1f MB\n",
            megabytes, copy, megabytes / copy, checked, megabytes / checked,
            memory.PeakWorkingSetSize / 1048576.0);
        ::DeleteFileW(plain.c_str());
        ::DeleteFileW(sealed.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
