// The script's vocabulary: the header lines by number, the font blocks, and the names the
// script gives shortcut places, registry roots and value types.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "format/ScriptLayout.h"
#include "tests/support/Cp1251Text.h"

namespace {

// A line inserted or dropped in the enumeration would shift every later line of every package.
TEST(ScriptLayout, HeaderLinesKeepTheirNumbers) {
    struct Case {
        Line line;
        int number;
    } cases[] = {
        {Line::Banner, 0},           {Line::ShowBackground, 1},    {Line::Label1FontSize, 10},
        {Line::Label2FontSize, 18},  {Line::WizardCaption, 26},    {Line::LicenseText, 31},
        {Line::LicenseFontSize, 32}, {Line::RunAtStart, 40},       {Line::VerticalGradient, 48},
        {Line::RegistryCount, 50},   {Line::ShortcutCount, 54},    {Line::FileCount, 57},
        {Line::InstallFolder, 58},   {Line::UninstallOption3, 61}, {Line::RestartMode, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(LineNumber(c.line), c.number);
    }
}

// FontBlockLine finds a part by its place after the size line, so one part gives the matching
// named line of whichever block is asked for. Comparing numbers shows that those offsets agree
// with the enumeration.
TEST(ScriptLayout, FontBlocksRunFromTheirSizeLine) {
    struct Case {
        Line sizeLine;
        FontLine part;
        Line expected;
    } cases[] = {
        {Line::Label1FontSize, FontLine::Size, Line::Label1FontSize},
        {Line::Label1FontSize, FontLine::Charset, Line::Label1Charset},
        {Line::Label2FontSize, FontLine::Name, Line::Label2FontName},
        {Line::Label2FontSize, FontLine::StrikeOut, Line::Label2StrikeOut},
        {Line::LicenseFontSize, FontLine::Color, Line::LicenseColor},
        {Line::LicenseFontSize, FontLine::Bold, Line::LicenseBold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LineNumber(c.sizeLine));
        EXPECT_EQ(LineNumber(FontBlockLine(c.sizeLine, c.part)), LineNumber(c.expected));
    }
}

// Root names are matched exactly: lower case, a trailing blank and the short form HKLM are
// refused. For each root found, RegistryRootText must return the very same name, so the two
// lookups invert each other.
TEST(RegistryNames, RootKeys) {
    struct Case {
        const char* name;
        std::optional<RegistryRoot> root;
    } cases[] = {
        {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
        {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
        {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
        {"HKEY_USERS", RegistryRoot::Users},
        {"HKEY_PERFORMANCE_DATA", RegistryRoot::PerformanceData},
        {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
        {"HKEY_DYN_DATA", RegistryRoot::DynData},
        {"hkey_local_machine", std::nullopt},
        {"HKEY_LOCAL_MACHINE ", std::nullopt},
        {"HKLM", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindRegistryRoot(c.name), c.root);
        if (c.root) {
            EXPECT_EQ(RegistryRootText(*c.root), c.name);
        }
    }
}

// Value type names are matched exactly in the same way: "Dword" differs from "DWORD" only in case
// and is still refused, as is the REG_SZ form.
TEST(RegistryNames, ValueTypes) {
    struct Case {
        const char* name;
        std::optional<RegistryValueType> type;
    } cases[] = {
        {"String", RegistryValueType::String},
        {"Binary", RegistryValueType::Binary},
        {"DWORD", RegistryValueType::Dword},
        {"string", std::nullopt},
        {"Dword", std::nullopt},
        {"REG_SZ", std::nullopt},
        {"String ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindRegistryValueType(c.name), c.type);
    }
}

// Captions are compared in cp1251, so each UTF-8 source text goes through Cp1251Text first. A
// lower-case first letter or a trailing blank finds nothing, and a found place must give back the
// same bytes.
TEST(ShortcutPlaces, ExactCaptionsOnly) {
    struct Case {
        const char* utf8;
        std::optional<ShortcutPlace> place;
    } cases[] = {
        {"Пуск->Программы", ShortcutPlace::Programs},
        {"Пуск", ShortcutPlace::StartMenu},
        {"Рабочий стол", ShortcutPlace::Desktop},
        {"Панель задач", ShortcutPlace::Taskbar},
        {"пуск", std::nullopt},
        {"Рабочий стол ", std::nullopt},
        {"Desktop", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FindShortcutPlace(Cp1251Text(c.utf8)), c.place);
        if (c.place) {
            EXPECT_EQ(ShortcutPlaceText(*c.place), Cp1251Text(c.utf8));
        }
    }
}

}  // namespace
