// Which way the wizard starts a program: through the desktop shell, so that it runs as the
// signed-in user, or from setup itself. A fake stands for the system, which under Wine has no
// elevation to tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/wizard/UserStart.h"

namespace {

class FakeStarter final : public Starter {
public:
    FakeStarter(bool elevated, DesktopShell shell, bool shellAnswers)
        : elevated_(elevated), shell_(shell), shellAnswers_(shellAnswers) {}

    bool IsSetupElevated() override { return elevated_; }
    DesktopShell FindDesktopShell() override {
        Calls.push_back("find shell");
        return shell_;
    }
    bool OpenThroughShell(const std::string& file, const std::string& parameters) override {
        Calls.push_back("shell opens [" + file + "] [" + parameters + "]");
        return shellAnswers_;
    }
    void StartHere(const StartRequest& request) override {
        Calls.push_back(request.How == StartRequest::Kind::Open
                            ? "setup opens [" + request.Target + "] [" + request.Parameters + "]"
                            : "setup runs [" + request.Target + "]");
    }

    std::vector<std::string> Calls;

private:
    bool elevated_;
    DesktopShell shell_;
    bool shellAnswers_;
};

const StartRequest kOpen{StartRequest::Kind::Open, "C:\\Program Files\\Brisomel\\Brisomel.exe",
                         "/min"};
const StartRequest kCommand{StartRequest::Kind::CommandLine,
                            "\"C:\\Program Files\\Brisomel\\Brisomel.exe\" /min", ""};

TEST(UserStart, ElevatedSetupStartsThroughAShellThatIsNot) {
    struct Case {
        const char* name;
        bool elevated;
        DesktopShell shell;
        bool shellAnswers;
        StartRequest request;
        std::vector<std::string> calls;
    } cases[] = {
        // The started program would inherit setup's administrator token.
        {"elevated, the shell is not",
         true,
         DesktopShell::NotElevated,
         true,
         kOpen,
         {"find shell", "shell opens [C:\\Program Files\\Brisomel\\Brisomel.exe] [/min]"}},
        {"elevated, a command line through the shell",
         true,
         DesktopShell::NotElevated,
         true,
         kCommand,
         {"find shell", "shell opens [C:\\Program Files\\Brisomel\\Brisomel.exe] [/min]"}},
        // The shell went away between finding it and the call: started as before.
        {"elevated, the shell cannot be asked",
         true,
         DesktopShell::NotElevated,
         false,
         kCommand,
         {"find shell", "shell opens [C:\\Program Files\\Brisomel\\Brisomel.exe] [/min]",
          "setup runs [\"C:\\Program Files\\Brisomel\\Brisomel.exe\" /min]"}},
        // Nothing to go through: started as before.
        {"elevated, no shell runs",
         true,
         DesktopShell::None,
         true,
         kOpen,
         {"find shell", "setup opens [C:\\Program Files\\Brisomel\\Brisomel.exe] [/min]"}},
        // User Account Control off, or Wine: the shell would change nothing.
        {"elevated, so is the shell",
         true,
         DesktopShell::Elevated,
         true,
         kCommand,
         {"find shell", "setup runs [\"C:\\Program Files\\Brisomel\\Brisomel.exe\" /min]"}},
        // Already the user's token: the shell is not even looked for.
        {"not elevated",
         false,
         DesktopShell::NotElevated,
         true,
         kOpen,
         {"setup opens [C:\\Program Files\\Brisomel\\Brisomel.exe] [/min]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStarter starter(c.elevated, c.shell, c.shellAnswers);
        StartAsSignedInUser(starter, c.request);
        EXPECT_EQ(starter.Calls, c.calls);
    }
}

TEST(UserStart, SplitsACommandLineAtItsProgram) {
    struct Case {
        const char* line;
        const char* program;
        const char* parameters;
    } cases[] = {
        {"notepad.exe readme.txt", "notepad.exe", "readme.txt"},
        {"notepad.exe ", "notepad.exe", ""},
        {"notepad.exe", "notepad.exe", ""},
        {"  cmd.exe   /c  echo ", "cmd.exe", "/c  echo "},
        {"\"C:\\Program Files\\A\\a.exe\" /x \"y z\"", "C:\\Program Files\\A\\a.exe", "/x \"y z\""},
        {"\"C:\\Program Files\\A\\a.exe\"", "C:\\Program Files\\A\\a.exe", ""},
        {"\"C:\\Program Files\\A\\a.exe\"/x", "C:\\Program Files\\A\\a.exe", "/x"},
        // An unquoted path with a blank: the first word is all Windows takes for certain.
        {"C:\\Program Files\\A\\a.exe", "C:\\Program", "Files\\A\\a.exe"},
        {"\"unclosed quote", "unclosed quote", ""},
        {"", "", ""},
        {"\t x", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SplitCommand split = SplitCommandLine(c.line);
        EXPECT_EQ(split.Program, c.program);
        EXPECT_EQ(split.Parameters, c.parameters);
    }
}

}  // namespace
