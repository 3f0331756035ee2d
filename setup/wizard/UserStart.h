// Starting what the script names as the signed-in user. setup runs elevated, and a program it
// started itself would run with its administrator token, under the administrator's account when
// an administrator's credentials were typed for a standard user. The desktop shell runs as the
// signed-in user: while setup is elevated and the shell is not, the start goes through the
// shell's own process. Portable: the choice, made through Starter, which UserStart_win.cpp
// implements on the system and tests fake. Texts are cp1251.
#pragma once

#include <string>
#include <string_view>

// What to start: a file or folder opened with its parameters (the shell's "open"), or a command
// line as it stands.
struct StartRequest {
    enum class Kind { Open, CommandLine };
    Kind How;
    std::string Target;      // the file or folder, or the whole command line
    std::string Parameters;  // for Open
};

// The process that shows the desktop, as far as the start is concerned.
enum class DesktopShell { None, Elevated, NotElevated };

// The system's side of a start.
class Starter {
public:
    virtual ~Starter() = default;

    virtual bool IsSetupElevated() = 0;
    // Reaches the desktop shell, for OpenThroughShell, and tells whether it is elevated.
    virtual DesktopShell FindDesktopShell() = 0;
    // The shell found last opens file with parameters in its own process; false when it could
    // not be asked (it went away, or refused the call).
    virtual bool OpenThroughShell(const std::string& file, const std::string& parameters) = 0;
    // setup's own process starts the request.
    virtual void StartHere(const StartRequest& request) = 0;
};

// Through the desktop shell when setup is elevated and the shell is not; from setup itself when
// setup is not elevated, when no shell runs or it cannot be asked, and when the shell is as
// elevated as setup (User Account Control off), where going through it would change nothing but
// lose setup's environment. Nothing started is waited for; a program or document that fails to
// start goes unnoticed.
void StartAsSignedInUser(Starter& starter, const StartRequest& request);

// A command line as the program that Windows finds in it and the rest: a first word in quotes
// is the program up to the closing quote, any other first word runs to the first blank. Blanks
// between the program and the rest are dropped.
struct SplitCommand {
    std::string Program;
    std::string Parameters;
};
SplitCommand SplitCommandLine(std::string_view commandLine);
