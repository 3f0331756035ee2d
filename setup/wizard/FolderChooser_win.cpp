/*
 * Shows the shell's open dialog in folder-picking mode and returns the chosen file-system path, or
 * nothing when the user cancels or any step fails.
 */
#include "setup/wizard/FolderChooser_win.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "common/Unique.h"

std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& initial) {
    ScopedCoInit com;
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.Put())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Keeps the dialog's own options and adds folder picking, file-system-only results and a path
    // that must exist.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    if (!initial.empty()) {
        // An install folder that does not exist yet opens the chooser at its default place.
        ComPtr<IShellItem> start;
        if (SUCCEEDED(
                SHCreateItemFromParsingName(initial.c_str(), nullptr, IID_PPV_ARGS(start.Put())))) {
            dialog->SetFolder(start.Get());
        }
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.Put()))) return std::nullopt;
    UniqueCoTaskString path;
    // Asks for the item's file-system path, which FOS_FORCEFILESYSTEM ensures the item has. If the
    // call still fails, the result is nothing.
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, path.Put()))) return std::nullopt;
    return std::wstring(path.Get());
}
