/*
 * Chooses how a start request runs and splits command lines for the shell. FindDesktopShell is
 * asked only once setup is found elevated, and it readies the shell that OpenThroughShell then
 * uses, so the calls keep that order.
 */
#include "setup/wizard/UserStart.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace

void StartAsSignedInUser(Starter& starter, const StartRequest& request) {
    if (!starter.IsSetupElevated() || starter.FindDesktopShell() != DesktopShell::NotElevated) {
        starter.StartHere(request);
        return;
    }
    // The shell's open takes program and parameters apart, so a command line is split first.
    const SplitCommand shellStart = request.How == StartRequest::Kind::Open
                                        ? SplitCommand{request.Target, request.Parameters}
                                        : SplitCommandLine(request.Target);
    // Started as before rather than not at all, as when no shell runs.
    if (!starter.OpenThroughShell(shellStart.Program, shellStart.Parameters)) {
        starter.StartHere(request);
    }
}

SplitCommand SplitCommandLine(std::string_view commandLine) {
    std::string_view rest = WithoutLeadingBlanks(commandLine);
    std::string_view program;
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        // Without a closing quote find gives npos, so the program runs to the end and nothing is
        // left for the parameters.
        const size_t quote = std::min(rest.find('"'), rest.size());
        program = rest.substr(0, quote);
        rest.remove_prefix(std::min(quote + 1, rest.size()));
    } else {
        // For app.exe  -q the program is app.exe and the parameters are -q.
        size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        program = rest.substr(0, end);
        rest.remove_prefix(end);
    }
    return {std::string(program), std::string(WithoutLeadingBlanks(rest))};
}
