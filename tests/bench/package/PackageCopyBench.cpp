// Loads a setup file with a payload of N MB (default 256) from a private temporary folder and
// reports the copy rate and the process's peak working set, which must stay far below the
// payload size since the loader streams the body.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "setup/package/LoadPackage_win.h"
#include "setup/package/format/SetupError.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/Paths.h"

namespace {

// Makes one WriteFile call and throws SetupError on a failed or short write, so any write error
// ends the run through the catch in wmain.
void WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw SetupError("cannot write the setup file");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        const int megabytes = argc > 1 ? _wtoi(argv[1]) : 256;
        // The payload size in bytes; the default 256 MB gives 268435456.
        const uint64_t payloadSize = uint64_t(megabytes) << 20;

        // TMP points at this private folder, so temporary files resolved through TMP land here and
        // are deleted with it.
        const std::wstring folder = TempFolder() + L"brisomel-bench\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::SetEnvironmentVariableW(L"TMP", folder.c_str());
        const std::wstring setupPath = folder + L"setup.exe";

        const std::string script =
            ScriptBuilder().AddFileEntry("Big.bin", std::to_string(payloadSize)).Text();
        {
            UniqueFile setup(::CreateFileW(setupPath.c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_ALWAYS, 0, nullptr));
            if (!setup) throw SetupError("cannot create the setup file");
            // The setup file is laid out as 100000 filler bytes, the script, the payload in 1 MB
            // blocks, then a 32-bit trailer.
            WriteAll(setup.Get(), std::string(100000, 'i'));
            WriteAll(setup.Get(), script);
            const std::string block = PayloadBytes(1 << 20, 5);
            for (int i = 0; i < megabytes; ++i) WriteAll(setup.Get(), block);
            // The trailer counts the script, the payload and its own 4 bytes; a script of S bytes
            // with 256 MB gives S + 268435460.
            WriteAll(setup.Get(), Le32(static_cast<int32_t>(script.size() + payloadSize + 4)));
        }

        PackageScript loaded;
        const auto start = std::chrono::steady_clock::now();
        // Only the load itself is timed, not the writing of the setup file.
        PackageCopy copy = LoadPackageFrom(setupPath, loaded);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // The peak covers the whole process, including the writing of the setup file above.
        PROCESS_MEMORY_COUNTERS memory{};
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        std::printf("payload %d MB: loaded in %.2f s (%.0f MB/s), peak working set %.1f MB\n",
                    megabytes, seconds, megabytes / seconds, memory.PeakWorkingSetSize / 1048576.0);
        // Closes the copy's handle first, so that its file can then be deleted.
        copy.File.Reset();
        ::DeleteFileW(PackageCopyPath().c_str());
        ::DeleteFileW(setupPath.c_str());
        return 0;
    } catch (const SetupError& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
