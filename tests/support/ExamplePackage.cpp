#include "tests/support/ExamplePackage.h"

#include "tests/support/Cp1251Text.h"

namespace {

constexpr size_t kExampleScriptLength = 732;

}  // namespace

ScriptBuilder ExamplePackage() {
    ScriptBuilder package;
    package.Set(Line::ShowBackground, "1")
        .Set(Line::BackgroundGradient, "1")
        .Set(Line::BackgroundColor, "8388608")
        .Set(Line::GradientFirstColor, "16744448")
        .Set(Line::GradientSecondColor, "65280")
        .Set(Line::ShowLabel1, "1")
        .Set(Line::ShowLabel2, "1")
        .Set(Line::Label1Text, Cp1251Text("начинаем Ынсталляцию :-)"))
        .Set(Line::Label2Text, "(c) 2004 Tolvane Team")
        .Set(Line::Label1FontSize, "28")
        .Set(Line::Label1FontName, "Arial")
        .Set(Line::Label1Color, "16776960")
        .Set(Line::Label1Charset, "204")
        .Set(Line::Label1Bold, "1")
        .Set(Line::Label1Italic, "1")
        .Set(Line::Label1Underline, "0")
        .Set(Line::Label1StrikeOut, "0")
        .Set(Line::Label2FontSize, "10")
        .Set(Line::Label2FontName, "MS Sans Serif")
        .Set(Line::Label2Color, "16777215")
        .Set(Line::Label2Charset, "1")
        .Set(Line::Label2Bold, "0")
        .Set(Line::Label2Italic, "0")
        .Set(Line::Label2Underline, "0")
        .Set(Line::Label2StrikeOut, "0")
        .Set(Line::WizardCaption, Cp1251Text("Установка программы Brisomel"))
        .Set(Line::AuthorText, "\"Tolvane Team\"")
        .Set(Line::ProgramName, "Brisomel")
        .Set(Line::ProgramGroup, "Brisomel")
        .Set(Line::ShowLicense, "0")
        .Set(Line::LicenseFontSize, "8")
        .Set(Line::LicenseFontName, "MS Sans Serif")
        .Set(Line::LicenseColor, "-16777208")
        .Set(Line::LicenseCharset, "1")
        .Set(Line::LicenseBold, "0")
        .Set(Line::LicenseItalic, "0")
        .Set(Line::LicenseUnderline, "0")
        .Set(Line::LicenseStrikeOut, "0")
        .Set(Line::RunAtStart, "0")
        .Set(Line::RunAtFinish, "1")
        .Set(Line::FinishProgram, "%ProgDr%\\Brisomel.exe")
        .Set(Line::OfferRunCheck, "0")
        .Set(Line::VerticalGradient, "1")
        .Set(Line::WriteRegistry, "1")
        .Set(Line::OfferReadmeCheck, "0")
        .Set(Line::CreateShortcuts, "1")
        .Set(Line::UninstallName, Cp1251Text("Удалить"))
        .Set(Line::WriteUninstallInfo, "1")
        .Set(Line::InstallFolder, "%ProgFs%\\Brisomel")
        .Set(Line::UninstallOption1, "1")
        .Set(Line::UninstallOption2, "0")
        .Set(Line::UninstallOption3, " ")
        .Set(Line::UninstallOption4, " ")
        .Set(Line::OfferRestart, "0")
        .Set(Line::RestartMode, "1")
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
    return package;
}
