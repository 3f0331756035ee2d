// Every fixed text of setup that is kept as cp1251 bytes, byte for byte as it has always been:
// the captions, labels and page texts of the wizard, the splash's line, the status texts of the
// installation and the script's names of shortcut places. A changed letter, or a conversion that
// gives one character another byte, shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "format/ScriptLayout.h"
#include "setup/engine/StatusTexts.h"
#include "setup/startup/SplashText.h"
#include "setup/wizard/WizardTexts.h"

namespace {

// "C4 E0 EB"
std::string Hex(std::string_view bytes) {
    // Builds the result one byte at a time: the bytes C4 E0 give "C4 E0", an empty view gives an
    // empty string, and no space leads or trails, so the output can equal the table's strings
    // exactly.
    std::string hex;
    // Walks the bytes in order, so the digit pairs appear in the same order as the bytes in
    // memory.
    for (char byte : bytes) {
        // Two hex digits and the terminating zero fit in four chars, and snprintf with sizeof
        // digits cannot write past them.
        char digits[4];
        // The cast keeps a byte above 7F positive: char may be signed, and 0xC4 passed on as a
        // negative int would print as FFFFFFC4, which the buffer would cut to FFF.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        // The separator goes in before every byte but the first, which is why the test is on hex
        // being empty rather than on the loop position.
        if (!hex.empty()) hex += ' ';
        hex += digits;
    }
    // For N bytes the string is 3N−1 characters long, or empty when N is zero.
    return hex;
}

// Each fixed text is turned into hex and compared with the expected digits, so a failure prints
// two readable byte lists rather than raw cp1251 bytes; a single changed letter, or a conversion
// that maps one character to another byte, differs in at least one pair.
TEST(FixedTexts, KeepTheirCp1251Bytes) {
    // One row per constant: the name only labels failures, the text is what is checked, and the
    // digits are what it must be.
    struct Case {
        // Plain ASCII labels for the trace; the rows for shortcut places use a label of their own
        // because their text comes from ShortcutPlaceText rather than a named constant.
        const char* Name;
        // Held as string_view, so the whole length takes part in the comparison; a trailing blank,
        // as at the end of the kWelcomeHint5 and kWelcomeTitleHead rows, is part of what must
        // match.
        std::string_view Text;
        // Uppercase pairs separated by exactly one space, the form Hex produces; lowercase digits
        // or a doubled space would fail even when the bytes are right.
        const char* Bytes;  // as hexadecimal digits
    } cases[] = {
        {"kNextCaption", kNextCaption, "C4 E0 EB E5 E5 20 2D 3E"},
        {"kBackCaption", kBackCaption, "3C 2D 20 CD E0 E7 E0 E4"},
        {"kCancelCaption", kCancelCaption, "CE F2 EC E5 ED E0"},
        {"kInstallCaption", kInstallCaption, "D3 F1 F2 E0 ED EE E2 E8 F2 FC"},
        {"kFinishCaption", kFinishCaption, "C3 EE F2 EE E2 EE"},
        {"kBrowseCaption", kBrowseCaption, "C2 FB E1 F0 E0 F2 FC"},
        {"kLicenseTitle", kLicenseTitle,
         "CF F0 EE F7 E8 F2 E0 E9 F2 E5 20 EB E8 F6 E5 ED E7 E8 EE ED ED EE E5 20 F1 EE E3 EB E0 "
         "F8 E5 ED E8 E5 2E"},
        {"kLicenseSubtitle", kLicenseSubtitle,
         "C4 EB FF 20 EF F0 EE E4 EE EB E6 E5 ED E8 FF 20 F3 F1 F2 E0 ED EE E2 EA E8 20 ED E5 EE "
         "E1 F5 EE E4 E8 EC EE 20 EF F0 E8 ED FF F2 FC 20 E5 E3 EE 20 F3 F1 EB EE E2 E8 FF 2E"},
        {"kFolderTitle", kFolderTitle,
         "C2 FB E1 E5 F0 E8 F2 E5 20 E4 E8 F0 E5 EA F2 EE F0 E8 FE 20 E4 EB FF 20 E8 ED F1 F2 E0 "
         "EB FF F6 E8 E8 2E"},
        {"kFolderSubtitle", kFolderSubtitle,
         "D3 F1 F2 E0 ED EE E2 E8 F2 FC 20 E4 E0 ED ED F3 FE 20 EF F0 EE E3 F0 E0 EC EC F3 20 E2 "
         "20 E2 FB E1 F0 E0 ED ED F3 FE 20 E4 E8 F0 E5 EA F2 EE F0 E8 FE 3F"},
        {"kShortcutsTitle", kShortcutsTitle,
         "C2 FB E1 E5 F0 E8 F2 E5 20 EF F0 EE E3 F0 E0 EC EC ED F3 FE 20 E3 F0 F3 EF EF F3 20 E8 "
         "20 E4 EE EF EE EB ED E8 F2 E5 EB FC ED FB E5 20 FF F0 EB FB EA E8 2E"},
        {"kShortcutsSubtitle", kShortcutsSubtitle,
         "CA F3 E4 E0 20 F3 F1 F2 E0 ED EE E2 E8 F2 FC 20 FF F0 EB FB EA E8 20 EF F0 EE E3 F0 E0 "
         "EC EC FB 3F"},
        {"kReadyTitle", kReadyTitle,
         "C2 F1 E5 20 E3 EE F2 EE E2 EE 20 E4 EB FF 20 ED E0 F7 E0 EB E0 20 E8 ED F1 F2 E0 EB FF "
         "F6 E8 E8 2E"},
        {"kProgressTitle", kProgressTitle,
         "C8 E4 E5 F2 20 EF F0 EE F6 E5 F1 F1 20 F3 F1 F2 E0 ED EE E2 EA E8 2E 20 CF EE E6 E0 EB "
         "F3 E9 F1 F2 E0 20 E6 E4 E8 F2 E5 2E 2E 2E"},
        {"kWelcomeHint1", kWelcomeHint1,
         "CC FB 20 ED E0 F1 F2 EE FF F2 E5 EB FC ED EE 20 F0 E5 EA EE EC E5 ED E4 F3 E5 EC 2C 20 "
         "F7 F2 EE E1 FB 20 C2 FB 20 E7 E0 EA F0 FB EB E8 20 E2 F1 E5"},
        {"kWelcomeHint2", kWelcomeHint2,
         "E4 F0 F3 E3 E8 E5 20 EF F0 E8 EB EE E6 E5 ED E8 FF 20 EF F0 E5 E6 E4 E5 2C 20 F7 E5 EC "
         "20 EF F0 EE E4 EE EB E6 E8 F2 FC 20 E8 ED F1 F2 E0 EB FF F6 E8 FE 2E"},
        {"kWelcomeHint3", kWelcomeHint3,
         "DD F2 EE 20 EF EE EC EE E6 E5 F2 20 E8 E7 E1 E5 E6 E0 F2 FC 20 EA EE ED F4 EB E8 EA F2 "
         "EE E2 20 E2 20 F2 E5 F7 E5 ED E8 E5 20 EF F0 EE F6 E5 F1 F1 E0"},
        {"kWelcomeHint4", kWelcomeHint4, "E8 ED F1 F2 E0 EB FF F6 E8 E8 2E"},
        {"kWelcomeHint5", kWelcomeHint5,
         "CD E0 E6 EC E8 F2 E5 20 EA ED EE EF EA F3 20 22 C4 E0 EB E5 E5 22 20 E4 EB FF 20 EF F0 "
         "EE E4 EE EB E6 E5 ED E8 FF 2C 20 E8 EB E8 20 22 CE F2 EC E5 ED E0 22 20"},
        {"kWelcomeHint6", kWelcomeHint6, "E4 EB FF 20 E2 FB F5 EE E4 E0 2E"},
        {"kFolderLabel", kFolderLabel,
         "C4 E8 F0 E5 EA F2 EE F0 E8 FF 20 F3 F1 F2 E0 ED EE E2 EA E8 3A"},
        {"kGroupLabel", kGroupLabel, "CF F0 EE E3 F0 E0 EC EC ED E0 FF 20 E3 F0 F3 EF EF E0 3A"},
        {"kExtraShortcutsLabel", kExtraShortcutsLabel,
         "C4 EE EF EE EB ED E8 F2 E5 EB FC ED FB E5 20 FF F0 EB FB EA E8 3A"},
        {"kReadyHint1", kReadyHint1,
         "CD E0 E6 EC E8 F2 E5 20 EA ED EE EF EA F3 20 22 D3 F1 F2 E0 ED EE E2 E8 F2 FC 22 20 E4 "
         "EB FF 20 ED E0 F7 E0 EB E0 20 E8 ED F1 F2 E0 EB FF F6 E8 E8 20 E8 EB E8 20 22 CD E0 E7 "
         "E0 E4 22 2C 20 F7 F2 EE E1 FB 20 EF F0 EE E2 E5 F0 E8 F2 FC"},
        {"kReadyHint2", kReadyHint2,
         "E8 EB E8 20 E7 E0 ED EE E2 EE 20 E2 E2 E5 F1 F2 E8 20 E8 ED F4 EE F0 EC E0 F6 E8 FE 20 "
         "E4 EB FF 20 E8 ED F1 F2 E0 EB FF F6 E8 E8 2E"},
        {"kAcceptCaption", kAcceptCaption, "CF F0 E8 ED E8 EC E0 FE"},
        {"kDeclineCaption", kDeclineCaption, "CD E5 20 EF F0 E8 ED E8 EC E0 FE"},
        {"kStatusCaption", kStatusCaption, "D1 F2 E0 F2 F3 F1 3A"},
        {"kFinishShortcutLabel", kFinishShortcutLabel,
         "CF F0 E8 EB EE E6 E5 ED E8 E5 20 EC EE E6 ED EE 20 E7 E0 EF F3 F1 F2 E8 F2 FC 20 F7 E5 "
         "F0 E5 E7 20 FF F0 EB FB EA 20 E2 20 F1 F2 E0 F0 F2 EE E2 EE EC 20 EC E5 ED FE 2E"},
        {"kFinishExitLabel", kFinishExitLabel,
         "C4 EB FF 20 E2 FB F5 EE E4 E0 20 E8 E7 20 EF F0 EE E3 F0 E0 EC EC FB 20 F3 F1 F2 E0 ED "
         "EE E2 EA E8 20 E8 20 ED E0 E6 EC E8 F2 E5 20 22 C3 EE F2 EE E2 EE 22 2E"},
        {"kRunCaption", kRunCaption,
         "C7 E0 EF F3 F1 F2 E8 F2 FC 20 F3 F1 F2 E0 ED EE E2 EB E5 ED ED EE E5 20 EF F0 E8 EB EE "
         "E6 E5 ED E8 E5"},
        {"kReadmeCaption", kReadmeCaption, "CF EE F1 EC EE F2 F0 E5 F2 FC 20 52 65 61 64 6D 65"},
        {"kSummaryShortcuts", kSummaryShortcuts,
         "DF F0 EB FB EA E8 20 EF F0 EE E3 F0 E0 EC EC FB 3A"},
        {"kWelcomeTitleHead", kWelcomeTitleHead,
         "C4 EE E1 F0 EE 20 EF EE E6 E0 EB EE E2 E0 F2 FC 20 E2 20 EF F0 EE E3 F0 E0 EC EC F3 20 "
         "F3 F1 F2 E0 ED EE E2 EA E8 20"},
        {"kWelcomeTextHead", kWelcomeTextHead,
         "D3 F1 F2 E0 ED E0 E2 EB E8 E2 E0 E5 F2 F1 FF 20 EF F0 EE E3 F0 E0 EC EC E0 20 22"},
        {"kWelcomeTextTail", kWelcomeTextTail,
         "22 20 ED E0 20 C2 E0 F8 20 EA EE EC EF FC FE F2 E5 F0 2E"},
        {"kFolderTextHead", kFolderTextHead,
         "C2 FB E1 E5 F0 E8 F2 E5 20 E4 E8 F0 E5 EA F2 EE F0 E8 FE 2C 20 EA F3 E4 E0 20 E1 F3 E4 "
         "E5 F2 20 E8 ED F1 F2 E0 EB E8 F0 EE E2 E0 ED ED E0 20 EF F0 EE E3 F0 E0 EC EC E0 20 22"},
        {"kFolderTextTail", kFolderTextTail,
         "22 20 E8 20 ED E0 E6 EC E8 F2 E5 20 22 C4 E0 EB E5 E5 22 2E"},
        {"kProgressTextHead", kProgressTextHead,
         "CF EE E4 EE E6 E4 E8 F2 E5 2C 20 EF EE EA E0 20 EF F0 EE E3 F0 E0 EC EC E0 20 F3 F1 F2 "
         "E0 ED EE E2 E8 F2 20"},
        {"kProgressTextTail", kProgressTextTail,
         "20 ED E0 20 C2 E0 F8 20 EA EE EC EF FC FE F2 E5 F0 2E 2E 2E"},
        {"kFinishTextHead", kFinishTextHead,
         "D3 F1 F2 E0 ED EE E2 EA E0 20 EF F0 EE E3 F0 E0 EC EC FB 20 22"},
        {"kFinishTextTail", kFinishTextTail,
         "22 20 F3 F1 EF E5 F8 ED EE 20 E7 E0 E2 E5 F0 F8 E5 ED E0 2E"},
        {"kSplashText", kSplashText,
         "C8 ED E8 F6 E8 E0 EB E8 E7 E0 F6 E8 FF 20 EC E0 F1 F2 E5 F0 E0 20 F3 F1 F2 E0 ED EE E2 "
         "EA E8 2E 2E 2E"},
        {"kRegistryStatus", kRegistryStatus,
         "C4 EE E1 E0 E2 EB E5 ED E8 E5 20 E4 E0 ED ED FB F5 20 E2 20 F0 E5 E5 F1 F2 F0 2E 2E 2E"},
        {"kShortcutsStatus", kShortcutsStatus,
         "D1 EE E7 E4 E0 ED E8 E5 20 FF F0 EB FB EA EE E2 2E 2E 2E"},
        {"kUninstallInfoStatus", kUninstallInfoStatus,
         "C8 ED F4 EE F0 EC E0 F6 E8 FF 20 E4 EB FF 20 F3 E4 E0 EB E5 ED E8 FF 2E 2E 2E"},
        {"kDeleteCopyStatus", kDeleteCopyStatus, "D3 E4 E0 EB E5 ED E8 E5 20 2A 2E 74 6D 70"},
        {"kDoneStatus", kDoneStatus, "C3 EE F2 EE E2 EE"},
        {"place Programs", ShortcutPlaceText(ShortcutPlace::Programs),
         "CF F3 F1 EA 2D 3E CF F0 EE E3 F0 E0 EC EC FB"},
        {"place StartMenu", ShortcutPlaceText(ShortcutPlace::StartMenu), "CF F3 F1 EA"},
        {"place Desktop", ShortcutPlaceText(ShortcutPlace::Desktop),
         "D0 E0 E1 EE F7 E8 E9 20 F1 F2 EE EB"},
        {"place Taskbar", ShortcutPlaceText(ShortcutPlace::Taskbar),
         "CF E0 ED E5 EB FC 20 E7 E0 E4 E0 F7"},
    };
    // Every row is checked with EXPECT rather than ASSERT, so one run reports all texts whose
    // bytes changed, not just the first.
    for (const Case& c : cases) {
        // Attaches the constant's name to any failure in this iteration, since the hex strings
        // alone do not say which text they came from.
        SCOPED_TRACE(c.Name);
        // A length change shows as a shorter or longer digit list, a changed byte as one differing
        // pair.
        EXPECT_EQ(Hex(c.Text), c.Bytes);
    }
}

}  // namespace
