/*
 * Makes the script's shortcuts through the shell link COM object. CreateShortcuts walks the
 * shortcut entries, skips those with an unknown or unticked place, and builds each link path from
 * the place's folder. It then has the transaction make missing folders and move an earlier file
 * aside before CreateShellLink writes the link. Each link made is appended to the caller's list;
 * the first failure stops the walk, leaving the undo to the caller.
 */
#include "setup/engine/Shortcuts_win.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <windows.h>

#include "common/NumberText.h"
#include "common/SystemMessage_win.h"
#include "common/Unique.h"
#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/Shortcuts.h"
#include "setup/engine/Transaction_win.h"

namespace {

Result<std::string> PlaceFolder(ShortcutPlace place) {
    switch (place) {
        case ShortcutPlace::Programs:
            return GetProgramsFolder();
        case ShortcutPlace::StartMenu:
            return GetStartMenuFolder();
        case ShortcutPlace::Desktop:
            return GetDesktopFolder();
        case ShortcutPlace::Taskbar:
            return GetQuickLaunchFolder();
    }
    // A value outside the four places gives an empty folder rather than a failure.
    return std::string();
}

// The system's words for a COM failure, or its code when it has none.
std::string ComErrorMessage(HRESULT hr) {
    // The HRESULT is looked up as a system message number; when there is no text, the code is
    // shown as eight hex digits.
    const std::wstring message = SystemMessage(static_cast<DWORD>(hr));
    if (!message.empty()) return Narrow(message);
    return "OLE error " + HexText(static_cast<uint32_t>(hr), 8);
}

}  // namespace

Status CreateShellLink(const std::string& target, const std::string& linkPath,
                       const std::string& description, const std::string& arguments,
                       const std::string& workingFolder) {
    ComPtr<IUnknown> object;
    const HRESULT hr =
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                           IID_IUnknown, object.PutVoid());
    if (FAILED(hr)) return Fail(ComErrorMessage(hr));
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // Both interfaces come from the one object: IShellLinkW takes the settings and IPersistFile
    // writes them out as the ".lnk" file.
    if (FAILED(object.As(link)) || FAILED(object.As(file))) return Fail("Interface not supported");
    // The shell refusing a single setting or the save is not worth stopping the installation
    // for; the shortcut is simply missing.
    link->SetArguments(WidenCp1251(arguments).c_str());
    link->SetDescription(WidenCp1251(description).c_str());
    link->SetPath(WidenCp1251(target).c_str());
    link->SetWorkingDirectory(WidenCp1251(workingFolder).c_str());
    // FALSE leaves the object's current file unchanged after the save; the save's result is not
    // checked.
    file->Save(WidenCp1251(linkPath).c_str(), FALSE);
    return {};
}

Status CreateShortcuts(const PackageScript& script, InstallContext& context,
                       Transaction& transaction, std::vector<std::string>& createdShortcuts) {
    const std::string folder = TakeInstallFolder(context);
    // With the flag off, no shortcuts are made and COM is not initialised.
    if (!IsFlagOn(script.Header(Line::CreateShortcuts))) return {};
    // Usually already done when setup starts; harmless when it was.
    const ScopedCoInit com;

    const Result<int32_t> count = ParseInteger(script.Header(Line::ShortcutCount));
    if (!count) return Fail(count.Error());
    for (int i = 0; i < *count; ++i) {
        const ShortcutEntry entry = ShortcutEntryAt(script, i);
        const auto place = FindShortcutPlace(entry.Place);
        // An unknown place name, or a place the user left unticked, is skipped rather than
        // failing.
        if (!place || !context.IsPlaceTicked(*place)) continue;

        const Result<std::string> placeFolder = PlaceFolder(*place);
        if (!placeFolder) return Fail(placeFolder.Error());
        const std::string linkPath =
            ShortcutFilePath(*placeFolder, *place, context.ProgramGroup(), entry.LinkName);
        // Missing folders are journaled before they are made, so an undo can remove them once
        // empty.
        if (Status made = transaction.MakeFolders(FolderPart(linkPath)); !made) return made;
        // An earlier shortcut of that name is moved aside, to come back if the installation
        // is undone.
        if (transaction.ClearPlace(linkPath)) return Fail("Cannot create file " + linkPath);
        // The target is joined to the install folder by plain concatenation.
        const Status made = CreateShellLink(folder + entry.Target, linkPath, entry.Description,
                                            entry.Arguments, entry.WorkingFolder);
        if (!made) return made;
        // The path is recorded only once CreateShellLink has returned success, which it does even
        // when the save was refused.
        createdShortcuts.push_back(linkPath);
    }
    return {};
}
