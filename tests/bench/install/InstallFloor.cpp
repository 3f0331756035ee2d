// The floor under every installer here: the payload of a setup file written by the barest loop
// that can write it under the same Wine. Each folder is made once; each file is created, filled
// from the one stream of the setup file and closed; nothing is shown, asked, recorded or set.
// install_bench times its whole process beside setup and NSIS, and checks its files alike.
//   install_floor.exe SETUPFILE FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "format/ScriptLayout.h"
#include "format/ValueForms.h"
#include "setup/WideCp1251_win.h"
#include "tests/bench/support/SetupScript.h"

namespace {

constexpr DWORD kBlockSize = 256 * 1024;

// The folder and its missing parents; what exists already is no error.
void MakeFolders(const std::wstring& folder) {
    for (size_t slash = folder.find(L'\\', 3); slash != std::wstring::npos;
         slash = folder.find(L'\\', slash + 1)) {
        ::CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_floor SETUPFILE FOLDER\n");
        return 2;
    }
    const std::optional<SetupScript> setup = ReadSetupScript(argv[1]);
    if (!setup) {
        std::fprintf(stderr, "install_floor: no package in %ls\n", argv[1]);
        return 1;
    }
    UniqueFile package(::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(setup->PayloadOffset);
    if (!package || !::SetFilePointerEx(package.Get(), offset, nullptr, FILE_BEGIN)) return 1;

    std::wstring folder = argv[2];
    if (folder.back() != L'\\') folder += L'\\';
    std::set<std::wstring> made;
    std::vector<char> buffer(kBlockSize);
    for (size_t i = 0; i < setup->Script.FileEntries(); ++i) {
        const std::wstring target =
            folder + WidenCp1251(setup->Script.Entry(i, FileLine::FileName));
        if (const std::wstring parent = target.substr(0, target.rfind(L'\\') + 1);
            made.insert(parent).second) {
            MakeFolders(parent);
        }
        UniqueFile file(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return 1;
        const Result<int32_t> size = ParseInteger(setup->Script.Entry(i, FileLine::FileSize));
        for (uint64_t left = size ? static_cast<uint64_t>(*size) : 0; left > 0;) {
            const DWORD want = static_cast<DWORD>(std::min<uint64_t>(left, kBlockSize));
            DWORD got = 0, written = 0;
            if (!::ReadFile(package.Get(), buffer.data(), want, &got, nullptr) || got != want ||
                !::WriteFile(file.Get(), buffer.data(), want, &written, nullptr) ||
                written != want) {
                return 1;
            }
            left -= want;
        }
    }
    return 0;
}
