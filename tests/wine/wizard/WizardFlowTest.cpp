// The wizard under Wine, driven with the real pointer and keyboard: the four page sequences
// forward and back with their header texts and button states, Enter and Escape, and the
// close question.
#include <gtest/gtest.h>

#include <set>

#include "tests/wine/wizard/WizardDriver.h"

namespace {

using Id = WizardControlId;

const std::wstring kNextCaption = L"Далее ->";
const std::wstring kQuestionCaption = L"Прервать инсталяцию";

HWND At(HWND wizard, WizardControlId id) {
    return WizardControl(wizard, id);
}

struct PageState {
    const wchar_t* name;
    std::wstring title, subtitle;  // header band; empty title: the band is hidden
    std::wstring next;             // NextButton's caption
    bool nextEnabled, backEnabled;
};

const PageState kLicense{L"licence",
                         L"Прочитайте лицензионное соглашение.",
                         L"Для продолжения установки необходимо принять его условия.",
                         kNextCaption,
                         false,
                         false};
const PageState kFolder{L"folder",
                        L"Выберите директорию для инсталяции.",
                        L"Установить данную программу в выбранную директорию?",
                        kNextCaption,
                        true,
                        false};
const PageState kShortcuts{L"shortcuts",
                           L"Выберите программную группу и дополнительные ярлыки.",
                           L"Куда установить ярлыки программы?",
                           kNextCaption,
                           true,
                           true};
const PageState kReady{L"ready", L"Все готово для начала инсталяции.", L"", L"Установить", true,
                       true};

// The header band, buttons and author text of a middle page.
void ExpectMiddlePage(HWND wizard, const PageState& page) {
    SCOPED_TRACE(ToUtf8(page.name));
    EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::HeaderTitle))), ToUtf8(page.title));
    EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::HeaderSubtitle))), ToUtf8(page.subtitle));
    HWND next = At(wizard, Id::NextButton);
    EXPECT_EQ(ToUtf8(TextOf(next)), ToUtf8(page.next));
    EXPECT_EQ(IsWindowEnabled(next) != FALSE, page.nextEnabled);
    EXPECT_EQ(IsWindowEnabled(At(wizard, Id::BackButton)) != FALSE, page.backEnabled);
    EXPECT_TRUE(IsShown(At(wizard, Id::CancelButton)));
    HWND company = At(wizard, Id::CompanyLabel);
    EXPECT_EQ(ToUtf8(TextOf(company)), "Команда \"Т\" ");
    EXPECT_FALSE(IsWindowEnabled(company)) << "the author text is drawn greyed";
}

// Waits until the header title reads the page's title.
bool ReachedPage(HWND wizard, const PageState& page) {
    return WaitUntil([&] { return TextOf(At(wizard, Id::HeaderTitle)) == page.title; }, 5000);
}

PageState BackFromReady(PageState page) {
    // After a Back press from the ready page the first page after welcome has Back disabled
    // and the licence page keeps Next enabled (the user accepted before leaving it).
    page.nextEnabled = true;
    return page;
}

}  // namespace

TEST(WizardFlow, EachSequenceForwardBackAndToTheEnd) {
    struct Case {
        const char* name;
        bool license, shortcuts;
        std::vector<PageState> middle;  // the pages between welcome and installing
    } cases[] = {
        {"both", true, true, {kLicense, kFolder, kShortcuts, kReady}},
        {"shortcuts", false, true, {kFolder, kShortcuts, kReady}},
        {"licence", true, false, {kLicense, kFolder, kReady}},
        {"neither", false, false, {kFolder, kReady}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first page after welcome has Back disabled, every later one enabled.
        for (size_t i = 0; i < c.middle.size(); ++i) c.middle[i].backEnabled = i > 0;
        if (c.license) c.middle[1].nextEnabled = true;

        ScriptBuilder script = BasicScript();
        script.Set(Line::ShowLicense, c.license ? "1" : "0")
            .Set(Line::CreateShortcuts, c.shortcuts ? "1" : "0");
        if (c.shortcuts)
            AddClockShortcut(AddClockShortcut(script, "Пуск->Программы"), "Рабочий стол");
        script.SetLicense(Cp1251Text("Лицензия: пользуйтесь на здоровье."));
        script.Set(Line::OfferReadmeCheck, "1");  // a control to move the focus to at the end
        std::wstring folder = FreshFolder(FromUtf8(std::string("flow-") + c.name));
        SetupRun run(WriteSetupFile(script, folder));
        HWND wizard = run.Wizard();
        ASSERT_NE(wizard, nullptr) << "the wizard did not appear";

        // Welcome page.
        EXPECT_EQ(ToUtf8(TextOf(wizard)), "Установка программы Часы");
        EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::WelcomeTitle))),
                  "Добро пожаловать в программу установки Часы");
        EXPECT_FALSE(IsShown(At(wizard, Id::HeaderTitle))) << "no header band on the welcome page";
        EXPECT_FALSE(IsShown(At(wizard, Id::CompanyLabel)));
        EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::NextButton))), ToUtf8(kNextCaption));
        EXPECT_FALSE(IsWindowEnabled(At(wizard, Id::BackButton)));
        Screenshot(wizard, "wizard-" + std::string(c.name) + "-0-welcome");

        // Forward through the middle pages.
        for (size_t i = 0; i < c.middle.size(); ++i) {
            const PageState& page = c.middle[i];
            Click(At(wizard, Id::NextButton));
            ASSERT_TRUE(ReachedPage(wizard, page)) << "did not reach " << ToUtf8(page.name);
            ExpectMiddlePage(wizard, page);
            Screenshot(wizard, "wizard-" + std::string(c.name) + "-" + std::to_string(i + 1) + "-" +
                                   ToUtf8(page.name));
            if (page.title == kLicense.title) {
                EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::LicenseMemo))),
                          "Лицензия: пользуйтесь на здоровье.");
                HWND accept = At(wizard, Id::AcceptRadio), decline = At(wizard, Id::DeclineRadio);
                EXPECT_EQ(SendMessageW(decline, BM_GETCHECK, 0, 0), BST_CHECKED);
                EXPECT_EQ(SendMessageW(accept, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                // Enter does nothing while Next is disabled: once the arrow key pressed after it
                // has chosen the acceptance, the licence page still shows.
                PressKey("Return Up");
                EXPECT_TRUE(WaitUntil([&] {
                    return IsWindowEnabled(At(wizard, Id::NextButton)) != FALSE;
                })) << "choosing the acceptance with the arrow key enables Next";
                EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::HeaderTitle))), ToUtf8(kLicense.title));
                EXPECT_EQ(SendMessageW(accept, BM_GETCHECK, 0, 0), BST_CHECKED);
                Click(decline);
                EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(At(wizard, Id::NextButton)); }))
                    << "declining disables Next again";
                Click(accept);
                ASSERT_TRUE(WaitUntil(
                    [&] { return IsWindowEnabled(At(wizard, Id::NextButton)) != FALSE; }));
            }
            if (page.title == kReady.title) {
                std::wstring summary = TextOf(At(wizard, Id::SummaryMemo));
                EXPECT_EQ(
                    summary.rfind(L"Директория установки:\r\n    C:\\WizardTest\\\r\n\r\n", 0), 0u)
                    << ToUtf8(summary);
            }
        }

        // Back to the first page after welcome, then forward again with Enter.
        for (size_t i = c.middle.size() - 1; i-- > 0;) {
            Click(At(wizard, Id::BackButton));
            ASSERT_TRUE(ReachedPage(wizard, c.middle[i]));
            ExpectMiddlePage(wizard, BackFromReady(c.middle[i]));
        }
        EXPECT_FALSE(IsWindowEnabled(At(wizard, Id::BackButton)));
        for (size_t i = 1; i < c.middle.size(); ++i) {
            PressKey("Return");
            ASSERT_TRUE(ReachedPage(wizard, c.middle[i])) << "Enter presses Next";
        }

        // Installing, then the finish page.
        PressKey("Return");
        ASSERT_TRUE(WaitUntil([&] { return TextOf(At(wizard, Id::NextButton)) == L"Готово"; }))
            << "the finish page did not come";
        EXPECT_FALSE(IsShown(At(wizard, Id::HeaderTitle)));
        EXPECT_FALSE(IsShown(At(wizard, Id::CancelButton)));
        EXPECT_FALSE(IsShown(At(wizard, Id::BackButton)));
        EXPECT_FALSE(IsShown(At(wizard, Id::CompanyLabel)));
        EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::FinishText))),
                  "Установка программы \"Часы\" успешно завершена.");
        Screenshot(wizard, "wizard-" + std::string(c.name) + "-9-finish");
        // Escape does nothing once Cancel is hidden. Keys are handled in the order they come,
        // so the Tab after it marks its end: once the focus has left the readme box for
        // another control of the wizard, Escape has done all it will, and neither ended the
        // program nor raised a question (which would take the Tab itself).
        HWND readme = At(wizard, Id::ReadmeCheck);
        Click(readme);  // unticked, so "Готово" opens nothing
        ASSERT_TRUE(
            WaitUntil([&] { return SendMessageW(readme, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
        PressKey("Escape Tab");
        ASSERT_TRUE(WaitUntil([&] {
            HWND focus = KeyboardFocusOf(wizard);
            return focus != readme && IsChild(wizard, focus);
        })) << "Escape on the finish page ended the program or asked the close question";
        Click(At(wizard, Id::NextButton));
        EXPECT_EQ(run.WaitExit(), 0u) << "\"Готово\" ends the program";
    }
}

// The tests find the wizard's controls by ID: every control has its own fixed one, none is
// left with a number handed out at creation (those stay below the fixed ones).
TEST(WizardFlow, EveryControlHasItsOwnFixedId) {
    SetupRun run(WriteSetupFile(BasicScript(), FreshFolder(L"ids")));
    HWND wizard = run.Wizard();
    ASSERT_NE(wizard, nullptr);
    std::set<int> seen;
    for (HWND control : ChildWindows(wizard)) {
        const int id = GetDlgCtrlID(control);
        SCOPED_TRACE(ToUtf8(ClassOf(control) + L" \"" + TextOf(control) + L"\" id ") +
                     std::to_string(id));
        EXPECT_GT(id, 1000) << "no fixed ID";
        EXPECT_TRUE(seen.insert(id).second) << "the ID is taken twice";
    }
    // Each ID names its own control.
    EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::NextButton))), ToUtf8(kNextCaption));
    EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::FolderEdit))), "C:\\WizardTest\\");
    EXPECT_EQ(ToUtf8(TextOf(At(wizard, Id::CancelButton))), "Отмена");
    Click(At(wizard, Id::CancelButton));
    HWND question = run.WaitTopLevel(kQuestionCaption);
    ASSERT_NE(question, nullptr) << "no close question";
    Click(GetDlgItem(question, IDYES));
    EXPECT_EQ(run.WaitExit(), 0u);
}

TEST(WizardFlow, CloseQuestionNoKeepsThePageYesEnds) {
    SetupRun run(WriteSetupFile(BasicScript(), FreshFolder(L"close")));
    HWND wizard = run.Wizard();
    ASSERT_NE(wizard, nullptr);

    // Cancel on the welcome page asks; No keeps everything as it was.
    Click(At(wizard, Id::CancelButton));
    HWND question = run.WaitTopLevel(kQuestionCaption);
    ASSERT_NE(question, nullptr) << "no close question";
    EXPECT_EQ(GetWindow(question, GW_OWNER), wizard) << "the question belongs to the wizard";
    Screenshot(question, "wizard-close-question");
    Click(GetDlgItem(question, IDNO));
    ASSERT_TRUE(WaitUntil([&] { return !run.FindTopLevel(kQuestionCaption); }));
    EXPECT_TRUE(IsShown(wizard));
    EXPECT_TRUE(IsShown(At(wizard, Id::WelcomeTitle)));

    // The close box asks too.
    ClickCloseBox(wizard);
    question = run.WaitTopLevel(kQuestionCaption);
    ASSERT_NE(question, nullptr) << "the close box did not ask";
    Click(GetDlgItem(question, IDNO));
    ASSERT_TRUE(WaitUntil([&] { return !run.FindTopLevel(kQuestionCaption); }));
    EXPECT_TRUE(IsShown(At(wizard, Id::WelcomeTitle)));

    // On the folder page Escape asks the same; Yes ends the program.
    Click(At(wizard, Id::NextButton));
    ASSERT_TRUE(ReachedPage(wizard, kFolder));
    PressKey("Escape");
    question = run.WaitTopLevel(kQuestionCaption);
    ASSERT_NE(question, nullptr) << "Escape did not ask";
    Click(GetDlgItem(question, IDYES));
    EXPECT_EQ(run.WaitExit(), 0u);
}

// A folder or a program group with a character cp1251 lacks would become "?" in the script's
// code page, which no folder name may hold, and the installation would stop after the files
// were written; Next keeps the user on the page with a message instead.
TEST(WizardFlow, FolderAndShortcutsPagesRefuseNamesOutsideTheCodePage) {
    ScriptBuilder script = BasicScript();
    script.Set(Line::CreateShortcuts, "1");
    AddClockShortcut(script, "Пуск->Программы");
    SetupRun run(WriteSetupFile(script, FreshFolder(L"foreign-names")));
    HWND wizard = run.Wizard();
    ASSERT_NE(wizard, nullptr);
    Click(At(wizard, Id::NextButton));
    ASSERT_TRUE(ReachedPage(wizard, kFolder));

    struct Case {
        const PageState& page;
        WizardControlId edit;
        const char* foreign;  // "ā" has no byte in cp1251
        const char* accepted;
        const PageState& next;
    } cases[] = {
        {kFolder, Id::FolderEdit, "C:\\Prāgrams", "C:\\Программы", kShortcuts},
        {kShortcuts, Id::GroupEdit, "Часы ā", "Часы и время", kReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.page.name));
        HWND edit = At(wizard, c.edit);
        ASSERT_TRUE(ReplaceText(edit, c.foreign)) << "typed text: " << ToUtf8(TextOf(edit));
        Click(At(wizard, Id::NextButton));
        HWND message = run.WaitTopLevel(TextOf(wizard));
        ASSERT_NE(message, nullptr) << "no message about the name";
        Screenshot(message, "wizard-foreign-" + ToUtf8(c.page.name));
        PressKey("Return");
        ASSERT_TRUE(WaitUntil([&] { return !run.FindTopLevel(TextOf(wizard)); }));
        ExpectMiddlePage(wizard, c.page);
        EXPECT_EQ(ToUtf8(TextOf(edit)), c.foreign) << "the name is left as typed";

        ASSERT_TRUE(ReplaceText(edit, c.accepted));
        Click(At(wizard, Id::NextButton));
        ASSERT_TRUE(ReachedPage(wizard, c.next)) << "a name cp1251 holds is accepted";
    }
}

// A relative install folder used to install into the current directory or the root of the
// current drive; Next now keeps the user on the folder page.
TEST(WizardFlow, FolderPageRefusesARelativeFolder) {
    SetupRun run(WriteSetupFile(BasicScript(), FreshFolder(L"relative")));
    HWND wizard = run.Wizard();
    ASSERT_NE(wizard, nullptr);
    Click(At(wizard, Id::NextButton));
    ASSERT_TRUE(ReachedPage(wizard, kFolder));

    for (const char* typed : {"Apps\\Clock", "C:Clock", ""}) {
        SCOPED_TRACE(typed);
        HWND edit = At(wizard, Id::FolderEdit);
        ASSERT_TRUE(ReplaceText(edit, typed)) << "typed text: " << ToUtf8(TextOf(edit));
        Click(At(wizard, Id::NextButton));
        HWND message = run.WaitTopLevel(TextOf(wizard));
        ASSERT_NE(message, nullptr) << "no message about the folder";
        Screenshot(message, "wizard-relative-folder");
        PressKey("Return");
        ASSERT_TRUE(WaitUntil([&] { return !run.FindTopLevel(TextOf(wizard)); }));
        ExpectMiddlePage(wizard, kFolder);
        EXPECT_EQ(ToUtf8(TextOf(edit)), typed) << "the folder is left as typed";
    }

    ASSERT_TRUE(ReplaceText(At(wizard, Id::FolderEdit), "D:\\Clock"));
    Click(At(wizard, Id::NextButton));
    ASSERT_TRUE(ReachedPage(wizard, kReady)) << "an absolute folder is accepted";
}
