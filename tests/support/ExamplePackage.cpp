/*
 * Builds the example package on top of the installable script: header lines set one by one, one
 * registry entry, one shortcut entry and two payload files of 80,384 bytes, then a banner line
 * padded so that the whole script text has a fixed length. Texts outside ASCII pass through
 * Cp1251Text, which throws if cp1251 cannot hold them.
 */
#include "tests/support/ExamplePackage.h"

#include "tests/support/Cp1251Text.h"

namespace {

// Target size of the script text; the banner's run of '=' is whatever remains after the text as it
// stands before the banner is set and the 16-character banner prefix.
constexpr size_t kExampleScriptLength = 732;

}  // namespace

ScriptBuilder ExamplePackage() {
    // Lines not set below keep the installable script's values.
    ScriptBuilder package = InstallableScript();
    package.Set(Line::ShowBackground, "1")
        .Set(Line::BackgroundColor, "8388608")
        .Set(Line::GradientFirstColor, "16744448")
        .Set(Line::GradientSecondColor, "65280")
        .Set(Line::ShowLabel1, "1")
        .Set(Line::ShowLabel2, "1")
        .Set(Line::Label1Text, Cp1251Text("начинаем Ынсталляцию :-)"))
        .Set(Line::Label2Text, "(c) 2004 Tolvane Team")
        .Set(Line::Label1FontSize, "28")
        .Set(Line::Label1Color, "16776960")
        .Set(Line::Label1Charset, "204")
        .Set(Line::Label1Bold, "1")
        .Set(Line::Label1Italic, "1")
        .Set(Line::Label2FontName, "MS Sans Serif")
        .Set(Line::Label2Color, "16777215")
        .Set(Line::WizardCaption, Cp1251Text("Установка программы Brisomel"))
        .Set(Line::AuthorText, "\"Tolvane Team\"")
        .Set(Line::ProgramName, "Brisomel")
        .Set(Line::ProgramGroup, "Brisomel")
        .Set(Line::RunAtFinish, "1")
        .Set(Line::FinishProgram, "%ProgDr%\\Brisomel.exe")
        .Set(Line::WriteRegistry, "1")
        .Set(Line::CreateShortcuts, "1")
        .Set(Line::UninstallName, Cp1251Text("Удалить"))
        .Set(Line::WriteUninstallInfo, "1")
        .Set(Line::InstallFolder, "%ProgFs%\\Brisomel")
        .AddRegistry("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                     "Brisomel", "%ProgDr%\\Brisomel.exe", "String")
        .AddShortcut(Cp1251Text("Пуск->Программы"), Cp1251Text("Удалить"), "Uninstall.exe",
                     "%ProgDr%\\")
        .AddFile("Brisomel.exe", PayloadBytes(80384, 1))
        .AddFile("Uninstall.exe", PayloadBytes(80384, 2));
    // The banner fills the script up to its length, as the package builder's banner does.
    const std::string banner = "Package builder ";
    package.Set(
        Line::Banner,
        banner + std::string(kExampleScriptLength - package.Text().size() - banner.size(), '='));
    // Returned as a builder, so a test can change lines or add entries before taking the script.
    return package;
}
