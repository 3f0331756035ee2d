// The floor under every removal here: the files a setup file's payload put into a folder,
// deleted by the barest loop that can delete them under the same Wine, then their folders,
// deepest first, and the folder itself. Nothing is opened, checked, shown or recorded.
// install_bench times its whole process beside the uninstaller's.
//   remove_floor.exe SETUPFILE FOLDER
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "setup/WideCp1251_win.h"
#include "tests/bench/support/SetupScript.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: remove_floor SETUPFILE FOLDER\n");
        return 2;
    }
    const std::optional<SetupScript> setup = ReadSetupScript(argv[1]);
    if (!setup) {
        std::fprintf(stderr, "remove_floor: no package in %ls\n", argv[1]);
        return 1;
    }
    std::wstring folder = argv[2];
    if (folder.back() != L'\\') folder += L'\\';
    // Longer paths first: a folder comes after every folder inside it.
    const auto deeperFirst = [](const std::wstring& a, const std::wstring& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    };
    std::set<std::wstring, decltype(deeperFirst)> folders(deeperFirst);
    for (size_t i = 0; i < setup->Script.FileEntries(); ++i) {
        const std::wstring target =
            folder + WidenCp1251(setup->Script.Entry(i, FileLine::FileName));
        if (!::DeleteFileW(target.c_str())) return 1;
        for (size_t slash = target.rfind(L'\\'); slash >= folder.size();
             slash = target.rfind(L'\\', slash - 1)) {
            if (!folders.insert(target.substr(0, slash)).second) break;
        }
    }
    for (const std::wstring& inside : folders) {
        if (!::RemoveDirectoryW(inside.c_str())) return 1;
    }
    return ::RemoveDirectoryW(folder.c_str()) ? 0 : 1;
}
