/*
 * Checks that BuildProgramNameTexts puts the program name between each text's fixed head and tail
 * constants. A name with quotation marks of its own shows that it is inserted as it is, with
 * nothing escaped; the welcome text is spelled out in bytes rather than built from its constants.
 */
#include <gtest/gtest.h>

#include "setup/wizard/WizardTexts.h"

// The program name stands in quotation marks where the texts quote it, unchanged otherwise.
TEST(WizardTexts, ProgramNameIsPlacedBetweenTheFixedParts) {
    ProgramNameTexts texts = BuildProgramNameTexts("Clock \"X\"");
    struct Case {
        const char* name;
        // A reference into texts, which is declared above and outlives the cases.
        const std::string& actual;
        std::string expected;
    } cases[] = {
        {"welcome title", texts.WelcomeTitle, std::string(kWelcomeTitleHead) + "Clock \"X\""},
        {"welcome text", texts.WelcomeText,
         // "Устанавливается программа "Clock "X"" на Ваш компьютер."
         "\xD3\xF1\xF2\xE0\xED\xE0\xE2\xEB\xE8\xE2\xE0\xE5\xF2\xF1\xFF \xEF\xF0\xEE\xE3\xF0\xE0"
         "\xEC\xEC\xE0 \"Clock \"X\"\" \xED\xE0 \xC2\xE0\xF8 \xEA\xEE\xEC\xEF\xFC\xFE\xF2\xE5"
         "\xF0."},
        {"folder text", texts.FolderText,
         std::string(kFolderTextHead) + "Clock \"X\"" + kFolderTextTail},
        {"progress text", texts.ProgressText,
         std::string(kProgressTextHead) + "Clock \"X\"" + kProgressTextTail},
        {"finish text", texts.FinishText,
         std::string(kFinishTextHead) + "Clock \"X\"" + kFinishTextTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}
