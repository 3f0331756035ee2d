/*
 * Builds the five page texts that name the program, each a fixed cp1251 head, the name as given,
 * and a tail; the welcome title has no tail.
 */
#include "setup/wizard/WizardTexts.h"

ProgramNameTexts BuildProgramNameTexts(std::string_view programName) {
    auto around = [programName](std::string_view head, std::string_view tail) {
        std::string text(head);
        text += programName;
        text += tail;
        return text;
    };
    return {around(kWelcomeTitleHead, ""), around(kWelcomeTextHead, kWelcomeTextTail),
            around(kFolderTextHead, kFolderTextTail), around(kProgressTextHead, kProgressTextTail),
            around(kFinishTextHead, kFinishTextTail)};
}
