/*
 * Implements the wizard test driver. StartSetup has Wine draw the setup window's frame, then
 * starts the process in a chosen folder or in the setup file's own folder. SetupRun keeps that
 * process and caches the wizard window it finds by class. Window lookups go through
 * VisibleTopLevel with the run's process ID, so only this run's windows match. The script helpers
 * fill in a package header, and WriteSetupFile appends the package to a built setup image.
 */
#include "tests/wine/wizard/WizardDriver.h"

#include <gtest/gtest.h>

#include "tests/wine/support/Files.h"
#include "tests/wine/support/Registry.h"

namespace {

Process StartSetup(const std::wstring& setupFile, const std::wstring& workingFolder) {
    // Without a window manager on the test display, Wine draws the setup program's frame and
    // caption itself only when told to; people see them, and the tests click the close box.
    SetRegString(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\setup.exe\\X11 Driver",
                 L"Decorated", L"N");
    // With no workingFolder, the folder is the setup path up to its last backslash:
    // "C:\work\setup.exe" gives "C:\work".
    return Process(setupFile, {.WorkingFolder = workingFolder.empty()
                                                    ? setupFile.substr(0, setupFile.rfind(L'\\'))
                                                    : workingFolder});
}

}  // namespace

std::wstring FreshFolder(const std::wstring& name) {
    return MakeEmptyFolder(BuildPath(L"tests/wine/wizard/work/" + name));
}

ScriptBuilder BasicScript() {
    ScriptBuilder script = InstallableScript();
    script.Set(Line::Banner, "wizard test")
        .Set(Line::WizardCaption, Cp1251Text("Установка программы Часы"))
        .Set(Line::AuthorText, Cp1251Text("Команда \"Т\""))
        .Set(Line::ProgramName, Cp1251Text("Часы"))
        .Set(Line::ProgramGroup, Cp1251Text("Часы и время"))
        .Set(Line::UninstallName, Cp1251Text("Удалить Часы"))
        .Set(Line::InstallFolder, "C:\\WizardTest\\");
    return script;
}

ScriptBuilder& AddClockShortcut(ScriptBuilder& script, const char* place) {
    return script.AddShortcut(Cp1251Text(place), Cp1251Text("Часы"), "Clock.exe");
}

std::wstring WriteSetupFile(const ScriptBuilder& script, const std::wstring& folder,
                            const std::wstring& program) {
    const std::wstring path = folder + L"\\setup.exe";
    // When the image is missing, the failure is recorded but a setup file is still written on an
    // empty image, so the run fails later rather than here.
    const std::optional<std::string> image = ReadFileBytes(BuildPath(program));
    EXPECT_TRUE(image.has_value()) << ToUtf8(program) << " not found";
    WriteFileBytes(path, script.SetupFile(image.value_or("")));
    return path;
}

SetupRun::SetupRun(const std::wstring& setupFile, const std::wstring& workingFolder)
    : process_(StartSetup(setupFile, workingFolder)) {}

HWND SetupRun::Wizard() {
    // The cached handle is reused only while that window still exists; otherwise it waits again,
    // and the result stays null if the wait times out.
    if (wizard_ && ::IsWindow(wizard_)) return wizard_;
    WaitUntil([this] {
        wizard_ = VisibleTopLevel(process_.Id(), L"BrisomelSetupForm");
        return wizard_ != nullptr;
    });
    return wizard_;
}

HWND SetupRun::FindTopLevel(const std::wstring& caption) const {
    // "#32770" is the standard dialog box class, so message boxes and choosers match but the
    // wizard form does not.
    return VisibleTopLevel(process_.Id(), L"#32770", caption.c_str());
}

HWND SetupRun::WaitTopLevel(const std::wstring& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopLevel(caption)) != nullptr; }, timeoutMs);
    return found;
}

HWND WizardControl(HWND wizard, WizardControlId id) {
    return ChildById(wizard, static_cast<int>(id));
}

bool CopyTo(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}
