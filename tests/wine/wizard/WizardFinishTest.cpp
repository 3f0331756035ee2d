// "Готово" and what follows: the installed program, the readme and the end command are
// started in this order, then the restart question and, on "Yes", the restart the script asks
// for; the start command when the wizard first shows; and the last-resort error report, for a
// licence font line that is not a number and for a fault planted in the tests' build of setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/wine/support/Files.h"
#include "tests/wine/wizard/WizardDriver.h"

namespace {

std::vector<std::string> StartedInOrder(const std::wstring& log) {
    std::istringstream file(ReadFileBytes(log).value_or(""));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());  // by process creation time
    for (auto& line : lines) line = line.substr(line.find('|') + 1);
    return lines;
}

// Drives a run of BasicScript's pages from the welcome page to the finish page; returns its
// "Готово" button, or null with a failure when the page did not come.
HWND ToTheFinishPage(SetupRun& run) {
    HWND wizard = run.Wizard();
    if (wizard == nullptr) {
        ADD_FAILURE() << "no wizard";
        return nullptr;
    }
    // A click first: keys reach the wizard only once it has the focus.
    HWND next = WizardControl(wizard, WizardControlId::NextButton);
    Click(next);
    PressKey("Return Return");  // ready, install
    if (!WaitUntil([&] { return TextOf(next) == L"Готово"; })) {
        ADD_FAILURE() << "no finish page";
        return nullptr;
    }
    return next;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += "[" + line + "]";
    return all;
}

}  // namespace

TEST(WizardFinish, FinishActionsStartInOrder) {
    struct Case {
        const char* name;
        bool runOffered, readmeOffered, untickRun;
        const char* command;  // Line::FinishProgram; "@" stands for the install folder
        const char* parameters;
        bool restart;
        std::vector<std::string> expected;
        bool closeBox = false;  // leaves the finish page through the close box instead
    } cases[] = {
        {"all three and the restart question",
         true,
         true,
         false,
         "@cmd.exe",
         "alpha beta",
         true,
         {"run.exe|", "readme.exe|", "cmd.exe|alpha beta"}},
        // A command that is no file of its own is run as a command line, found beside setup.
        {"unticked program, bare command",
         true,
         true,
         true,
         "wizard_bare.exe",
         "x y",
         false,
         {"readme.exe|", "wizard_bare.exe|x y"}},
        {"boxes not offered start nothing", false, false, false, nullptr, "", false, {}},
        {"the close box ends without the actions",
         true,
         true,
         false,
         "@cmd.exe",
         "",
         true,
         {},
         true},
    };
    const std::wstring recorder = BuildPath(L"tests/wine/wizard/wizard_recorder.exe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring work = FreshFolder(L"finish");
        std::wstring install = FreshFolder(L"finish-install") + L"\\";
        ASSERT_TRUE(CopyTo(recorder, install + L"run.exe"));
        ASSERT_TRUE(CopyTo(recorder, install + L"readme.exe"));
        ASSERT_TRUE(CopyTo(recorder, install + L"cmd.exe"));
        ASSERT_TRUE(CopyTo(recorder, work + L"\\wizard_bare.exe"));
        std::wstring log = work + L"\\started.log";
        SetEnvironmentVariableW(L"BRISOMEL_STARTED_LOG", log.c_str());

        ScriptBuilder script = BasicScript();
        script.Set(Line::InstallFolder, Narrow(install));
        script.Set(Line::OfferRunCheck, c.runOffered ? "1" : "0")
            .Set(Line::RunCheckProgram, "run.exe");
        script.Set(Line::OfferReadmeCheck, c.readmeOffered ? "1" : "0")
            .Set(Line::ReadmeFile, "readme.exe");
        if (c.command) {
            std::string command = c.command;
            if (command[0] == '@') command = Narrow(install) + command.substr(1);
            script.Set(Line::RunAtFinish, "1")
                .Set(Line::FinishProgram, command)
                .Set(Line::FinishParameters, c.parameters);
        }
        script.Set(Line::OfferRestart, c.restart ? "1" : "0");
        // The installing page moves on by itself; its working folder is the install folder,
        // so only the setup's own folder holds the bare command.
        SetupRun run(WriteSetupFile(script, work), install);
        HWND next = ToTheFinishPage(run);
        ASSERT_NE(next, nullptr);
        HWND wizard = ::GetAncestor(next, GA_ROOT);
        HWND runCheck = WizardControl(wizard, WizardControlId::RunCheck);
        EXPECT_EQ(IsShown(runCheck), c.runOffered);
        if (c.untickRun) {
            Click(runCheck);
            ASSERT_TRUE(WaitUntil([&] { return SendMessageW(runCheck, BM_GETCHECK, 0, 0) == 0; }));
        }
        if (c.closeBox) {
            ClickCloseBox(wizard);
        } else {
            Click(next);
        }

        if (c.restart && !c.closeBox) {
            HWND question = run.WaitTopLevel(L"Установка Часы");
            ASSERT_NE(question, nullptr) << "no restart question";
            EXPECT_EQ(ToUtf8(DialogText(question)),
                      "Необходимо перезагрузить компьютер. Зделать это сейчас?");
            EXPECT_FALSE(IsWindowVisible(wizard)) << "the wizard is hidden by now";
            Screenshot(question, "wizard-restart-question");
            Click(GetDlgItem(question, IDNO));
        }
        EXPECT_EQ(run.WaitExit(), 0u);
        // Every program setup started has written its line once all of them have ended.
        EXPECT_TRUE(WaitForChildrenToEnd(run.ProcessId())) << Joined(StartedInOrder(log));
        EXPECT_EQ(Joined(StartedInOrder(log)), Joined(c.expected));
    }
    SetEnvironmentVariableW(L"BRISOMEL_STARTED_LOG", nullptr);
}

TEST(WizardFinish, BadLicenceFontLineEndsThroughApplicationError) {
    struct Case {
        Line line;
        const char* value;
    } cases[] = {
        {Line::LicenseFontSize, "abc"}, {Line::LicenseColor, "red"}, {Line::LicenseCharset, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE("line " + std::to_string(LineNumber(c.line)));
        ScriptBuilder script = BasicScript();
        script.Set(c.line, c.value);
        SetupRun run(WriteSetupFile(script, FreshFolder(L"bad-font")));
        HWND report = run.WaitTopLevel(L"Application Error");
        ASSERT_NE(report, nullptr) << "no error report";
        std::string text = ToUtf8(DialogText(report));
        EXPECT_NE(text.find(std::string("'") + c.value + "' is not a valid integer value"),
                  std::string::npos)
            << text;
        if (c.line == Line::LicenseFontSize) Screenshot(report, "wizard-application-error");
        Click(GetDlgItem(report, IDOK));
        EXPECT_EQ(run.WaitExit(), 1u);
    }
}

// ToTheFinishPage, and "Готово" pressed there.
void InstallAndFinish(SetupRun& run) {
    HWND next = ToTheFinishPage(run);
    ASSERT_NE(next, nullptr);
    Click(next);
}

// The start command runs once, as the wizard first shows and before the user has done anything,
// with its parameters as the script gives them; with its flag off nothing starts. "Yes" to the
// restart question asks Windows for the restart the restart-mode line names, and setup then
// ends. The tests' build of setup writes the restart down instead of making it. One run of the
// whole wizard serves both, as each run takes seconds.
TEST(WizardFinish, StartCommandOnceAtTheFirstShowingAndTheRestartOnYes) {
    struct Case {
        const char* name;
        const char* runAtStart;   // Line::RunAtStart
        const char* restartMode;  // Line::RestartMode
        std::vector<std::string> started;
        std::string restart;
    } cases[] = {
        {"start command, ordinary restart",
         "1",
         "1",
         {"start.exe|one \"two three\""},
         "flags 2 reason 0\r\n"},
        {"no start command, forced restart", "0", "0", {}, "flags 6 reason 0\r\n"},
    };
    const std::wstring recorder = BuildPath(L"tests/wine/wizard/wizard_recorder.exe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring work = FreshFolder(L"start-and-restart");
        ASSERT_TRUE(CopyTo(recorder, work + L"\\start.exe"));
        const std::wstring started = work + L"\\started.log";
        const std::wstring restart = work + L"\\restart.log";
        ScriptBuilder script = BasicScript();
        script.Set(Line::RunAtStart, c.runAtStart)
            .Set(Line::StartProgram, Narrow(work) + "\\start.exe")
            .Set(Line::StartParameters, "one \"two three\"")
            .Set(Line::OfferRestart, "1")
            .Set(Line::RestartMode, c.restartMode);
        SetEnvironmentVariableW(L"BRISOMEL_STARTED_LOG", started.c_str());
        SetEnvironmentVariableW(L"BRISOMEL_RESTART_LOG", restart.c_str());
        SetupRun run(WriteSetupFile(script, work, kSetupWithSeams));
        SetEnvironmentVariableW(L"BRISOMEL_STARTED_LOG", nullptr);
        SetEnvironmentVariableW(L"BRISOMEL_RESTART_LOG", nullptr);
        HWND wizard = run.Wizard();
        ASSERT_NE(wizard, nullptr);
        if (!c.started.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return !StartedInOrder(started).empty(); }))
                << "nothing started while the wizard shows its first page";
        }
        EXPECT_TRUE(IsShown(WizardControl(wizard, WizardControlId::WelcomeTitle)));

        InstallAndFinish(run);
        HWND question = run.WaitTopLevel(L"Установка Часы");
        ASSERT_NE(question, nullptr) << "no restart question";
        Click(GetDlgItem(question, IDYES));
        EXPECT_EQ(run.WaitExit(), 0u);
        EXPECT_EQ(ReadFileBytes(restart).value_or(""), c.restart);
        EXPECT_TRUE(WaitForChildrenToEnd(run.ProcessId())) << Joined(StartedInOrder(started));
        EXPECT_EQ(Joined(StartedInOrder(started)), Joined(c.started)) << "started once";
    }
}

// A fault setup cannot go on from (memory that runs out, planted in the tests' build of setup as
// it starts, and once its windows and the load timer are up) ends in the last-resort report with
// its exact text, exit code 1; nothing of setup goes on under the box.
TEST(WizardFinish, APlantedFaultEndsThroughApplicationError) {
    for (const wchar_t* point : {L"setup-start", L"setup-windows"}) {
        SCOPED_TRACE(ToUtf8(point));
        SetEnvironmentVariableW(L"BRISOMEL_PLANTED_FAULT", point);
        SetupRun run(WriteSetupFile(BasicScript(), FreshFolder(L"planted-fault"), kSetupWithSeams));
        SetEnvironmentVariableW(L"BRISOMEL_PLANTED_FAULT", nullptr);
        HWND report = run.WaitTopLevel(L"Application Error");
        ASSERT_NE(report, nullptr) << "no error report";
        EXPECT_EQ(ToUtf8(DialogText(report)), "std::bad_alloc: Out of memory");
        // The load timer would have brought the wizard up within its half second.
        EXPECT_FALSE(WaitUntil(
            [&] { return VisibleTopLevel(run.ProcessId(), L"BrisomelSetupForm") != nullptr; },
            2000))
            << "the wizard shows under the report";
        Click(GetDlgItem(report, IDOK));
        EXPECT_EQ(run.WaitExit(), 1u);
    }
}
