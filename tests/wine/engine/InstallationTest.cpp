// Whole installations with a stand-in wizard: files, registry values, shortcuts, the uninstall
// entry and "Uninstall.ini", the status texts in order and the package copy removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "common/Unique.h"
#include "format/UninstallRecord.h"
#include "setup/engine/Installation_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C Brisomel";
const std::wstring kRunKey = L"Software\\BrisomelEngineTest\\Run";

struct Installation {
    InstallerState installer;
    std::wstring folder;
    std::string brisomel = PayloadBytes(80384, 21);
    std::string uninstaller = PayloadBytes(30000, 22);
};

Installation ClockInstallation(const wchar_t* name) {
    Installation setup;
    setup.folder = FreshFolder(name);
    setup.installer = WritePackageCopy(
        BaseScript()
            .AddFile("Brisomel.exe", setup.brisomel)
            .AddFile("Uninstall.exe", setup.uninstaller)
            .AddRegistry("HKEY_CURRENT_USER", A(kRunKey), "Brisomel", "%ProgDr%\\Brisomel.exe",
                         "String")
            .AddShortcut(Cp("Пуск->Программы"), Cp("Удалить"), "Uninstall.exe", "%ProgDr%\\")
            .Set(Line::UninstallOption3, "%ProgDr%\\Logs"),
        TestPackageCopyPath());
    return setup;
}

void Clean() {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\BrisomelEngineTest");
}

TEST(Installation, WholeSequence) {
    Clean();
    ShellFoldersRedirect places(L"install-places");
    Installation setup = ClockInstallation(L"install");
    FakeContext context;
    context.Folder = A(setup.folder.substr(0, setup.folder.size() - 1));
    ASSERT_TRUE(setup.installer.Copy.File);
    EXPECT_EQ(ValueOf(RunInstallation(setup.installer, context)), InstallOutcome::Finished);

    const std::string folder = A(setup.folder);
    EXPECT_TRUE(context.Finished);
    EXPECT_EQ(context.Statuses,
              (std::vector<std::string>{"Brisomel.exe", "Uninstall.exe",
                                        Cp("Добавление данных в реестр..."),
                                        Cp("Создание ярлыков..."), Cp("Информация для удаления..."),
                                        Cp("Удаление *.tmp"), Cp("Готово")}));
    EXPECT_EQ(context.Widths, (std::vector<int>{228, 456}));
    // Every pause holds its own status with the bar full, the first the page before any file;
    // the last file is shown whatever the display's pace.
    EXPECT_EQ(context.Held,
              (std::vector<FakeContext::Hold>{{"", 0, 150},
                                              {Cp("Добавление данных в реестр..."), 456, 150},
                                              {Cp("Создание ярлыков..."), 456, 150},
                                              {Cp("Информация для удаления..."), 456, 150},
                                              {Cp("Готово"), 456, 150}}));
    EXPECT_TRUE(context.LastFileShown);
    EXPECT_TRUE(ReadFileBytes(setup.folder + L"Brisomel.exe") == setup.brisomel);
    EXPECT_TRUE(ReadFileBytes(setup.folder + L"Uninstall.exe") == setup.uninstaller);

    // The package copy is gone (the installation let go of it), its folder stays.
    EXPECT_FALSE(FileExists(TestPackageCopyPath()));
    EXPECT_TRUE(FileExists(TempFolder() + L"KWOR"));

    const auto run = ReadRegValue(HKEY_CURRENT_USER, kRunKey, L"Brisomel");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(RegString(*run), W(folder + "Brisomel.exe"));

    const std::wstring link =
        places.Programs + L"\\Brisomel\\" + L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C.lnk";
    EXPECT_TRUE(FileExists(link));

    struct Case {
        const wchar_t* name;
        DWORD type;
        std::wstring text;
        DWORD number;
    } cases[] = {
        {L"DisplayName", REG_SZ, L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C Brisomel", 0},
        {L"UninstallString", REG_SZ, L"\"" + setup.folder + L"Uninstall.exe\"", 0},
        {L"InstallLocation", REG_SZ, setup.folder, 0},
        {L"DisplayIcon", REG_SZ, setup.folder + L"Uninstall.exe", 0},
        {L"EstimatedSize", REG_DWORD, L"", 108},  // 110384 bytes in KB, rounded up
        {L"NoModify", REG_DWORD, L"", 1},
        {L"NoRepair", REG_DWORD, L"", 1},
        {L"InstallFolderPreexisting", REG_DWORD, L"", 0},  // the folder was made for it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(A(c.name));
        const auto value = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstallKey, c.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->Type, c.type);
        if (c.type == REG_SZ) {
            EXPECT_EQ(A(RegString(*value)), A(c.text));
        } else {
            ASSERT_EQ(value->Bytes.size(), 4u);
            EXPECT_EQ(*reinterpret_cast<const DWORD*>(value->Bytes.data()), c.number);
        }
    }

    const auto ini = ReadFileBytes(setup.folder + L"Uninstall.ini");
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(*ini, CrLfLines({"[Settings]",
                               "2",
                               "Brisomel",
                               "1",
                               "0",
                               folder + "Logs",
                               " ",
                               "1",
                               "1",
                               "[Files]",
                               folder + "Brisomel.exe",
                               folder + "Uninstall.exe",
                               "[Regs]",
                               "HKEY_CURRENT_USER",
                               A(kRunKey),
                               "Brisomel",
                               "[RegsKeyUn]",
                               Cp("Удалить Brisomel"),
                               "[Links]",
                               A(link),
                               "[End]"}));
    ExpectNoJournal();
    // The entry, where only administrators write, vouches for exactly these bytes.
    const auto digest = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallIniSha256");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(digest->Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(A(RegString(*digest)), RecordDigest(*ini));
    Clean();
    DeleteTree(setup.folder);
}

// What the install folder held before setup, as the entry records it for the uninstaller's
// whole-folder option: only a folder setup made, or found empty, may go as a whole. A
// reinstallation into the folder of the one before keeps that one's answer.
TEST(Installation, RecordsWhetherTheFolderHeldSomethingBefore) {
    struct Case {
        const char* name;
        void (*arrange)(const std::wstring& folder);
        bool installTwice;
        DWORD preexisting;
    } cases[] = {
        {"a new folder", [](const std::wstring&) {}, false, 0},
        {"an empty folder", [](const std::wstring& f) { ::CreateDirectoryW(f.c_str(), nullptr); },
         false, 0},
        {"a folder with a file of the user's",
         [](const std::wstring& f) {
             ::CreateDirectoryW(f.c_str(), nullptr);
             WriteFileBytes(f + L"notes.txt", "mine");
         },
         false, 1},
        {"a folder with an empty sub-folder",
         [](const std::wstring& f) {
             ::CreateDirectoryW(f.c_str(), nullptr);
             ::CreateDirectoryW((f + L"Saves").c_str(), nullptr);
         },
         false, 1},
        {"installed twice into a new folder", [](const std::wstring&) {}, true, 0},
        {"installed twice into a folder with a file of the user's",
         [](const std::wstring& f) {
             ::CreateDirectoryW(f.c_str(), nullptr);
             WriteFileBytes(f + L"notes.txt", "mine");
         },
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        ShellFoldersRedirect places(L"install-places");
        Installation setup = ClockInstallation(L"preexisting");
        c.arrange(setup.folder);
        for (int run = 0; run < (c.installTwice ? 2 : 1); ++run) {
            if (run > 0) setup.installer = ClockInstallation(L"preexisting-again").installer;
            FakeContext context;
            context.Folder = A(setup.folder);
            EXPECT_EQ(ValueOf(RunInstallation(setup.installer, context)), InstallOutcome::Finished);
        }
        const auto value =
            ReadRegValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallFolderPreexisting");
        ASSERT_TRUE(value.has_value());
        ASSERT_EQ(value->Bytes.size(), 4u);
        EXPECT_EQ(*reinterpret_cast<const DWORD*>(value->Bytes.data()), c.preexisting);
        Clean();
        DeleteTree(setup.folder);
    }
}

TEST(Installation, OnlyFilesWhenTheStepsAreOff) {
    Clean();
    ShellFoldersRedirect places(L"install-places");
    Installation setup = ClockInstallation(L"files-only");
    setup.installer.Script.Header(Line::WriteRegistry) = "0";
    setup.installer.Script.Header(Line::CreateShortcuts) = "";
    setup.installer.Script.Header(Line::WriteUninstallInfo) = "1 ";
    FakeContext context;
    context.Folder = A(setup.folder);
    EXPECT_EQ(ValueOf(RunInstallation(setup.installer, context)), InstallOutcome::Finished);

    EXPECT_TRUE(context.Finished);
    EXPECT_EQ(context.Statuses, (std::vector<std::string>{"Brisomel.exe", "Uninstall.exe",
                                                          Cp("Удаление *.tmp"), Cp("Готово")}));
    EXPECT_TRUE(FileExists(setup.folder + L"Brisomel.exe"));
    EXPECT_FALSE(FileExists(setup.folder + L"Uninstall.ini"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kRunKey));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(FileExists(places.Programs + L"\\Brisomel"));
    EXPECT_FALSE(FileExists(TestPackageCopyPath()));
    DeleteTree(setup.folder);
}

// The copy was deleted by its name at the end. It is shared for deleting, so a process of the
// user could rename it and put something of its own at the name, which the elevated setup then
// deleted. It is deleted through its own handle now. (Wine leaves the renamed copy: it deletes by
// name, but only while the name still leads to the same file.)
TEST(Installation, DiscardsItsOwnCopyNotWhatStandsAtItsName) {
    Clean();
    ShellFoldersRedirect places(L"install-places");
    Installation setup = ClockInstallation(L"renamed-copy");
    const std::wstring moved = TempFolder() + L"KWOR\\moved.tmp";
    ::DeleteFileW(moved.c_str());
    ASSERT_TRUE(::MoveFileW(TestPackageCopyPath().c_str(), moved.c_str()))
        << "error " << ::GetLastError();
    const std::string canary = "canary bytes";
    ASSERT_TRUE(WriteFileBytes(TestPackageCopyPath(), canary));

    FakeContext context;
    context.Folder = A(setup.folder);
    EXPECT_EQ(ValueOf(RunInstallation(setup.installer, context)), InstallOutcome::Finished);
    EXPECT_EQ(ReadFileBytes(TestPackageCopyPath()), canary);
    ::DeleteFileW(TestPackageCopyPath().c_str());
    ::DeleteFileW(moved.c_str());
    DeleteTree(setup.folder);
    Clean();
}

// A confirmed close used to leave the files written so far; now they are undone, and the
// folder setup made goes with them.
TEST(Installation, ConfirmedCloseUndoesWhatWasWritten) {
    Clean();
    ShellFoldersRedirect places(L"install-places");
    Installation setup = ClockInstallation(L"closed");
    FakeContext context;
    context.Folder = A(setup.folder);
    int pumps = 0;
    // "Yes" to the close question while the first file is written (the first pumps come
    // before any file).
    context.OnPump = [&pumps](FakeContext& c) {
        if (++pumps == 3) c.CloseWasConfirmed = true;
    };
    EXPECT_EQ(ValueOf(RunInstallation(setup.installer, context)), InstallOutcome::StoppedByUser);

    EXPECT_FALSE(context.Finished);
    EXPECT_TRUE(context.Undoing);
    EXPECT_EQ(context.Statuses.back(), Cp("Отмена установки..."));
    // The bar runs back from the one file written.
    ASSERT_FALSE(context.Widths.empty());
    EXPECT_EQ(context.Widths.back(), 0);
    EXPECT_TRUE(std::is_sorted(context.Widths.rbegin(), context.Widths.rend() - 1));
    EXPECT_FALSE(FileExists(setup.folder)) << "the folder setup made";
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kRunKey));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_TRUE(FileExists(TestPackageCopyPath()));
    ExpectNoJournal();
}

// A failure used to leave everything written before it, an earlier version of the program
// half replaced; now the installation is undone before the failure is reported.
TEST(Installation, AFailureUndoesWhatWasWritten) {
    Clean();
    ShellFoldersRedirect places(L"install-places");
    Installation setup = ClockInstallation(L"failing");
    // data "%ProgDr%\Brisomel.exe" is no integer
    SetEntryLine(setup.installer.Script, 0, RegistryLine::ValueType, "DWORD");
    FakeContext context;
    context.Folder = A(setup.folder);
    const Result<InstallOutcome> installed = RunInstallation(setup.installer, context);
    ASSERT_FALSE(installed) << "no error";
    EXPECT_EQ(installed.Error(), "'" + A(setup.folder) +
                                     "Brisomel.exe' is not a valid integer value" +
                                     Cp("\n\nВсе изменения отменены."));
    EXPECT_FALSE(context.Finished);
    EXPECT_EQ(context.Statuses.back(), Cp("Отмена установки..."));
    EXPECT_FALSE(FileExists(setup.folder));
    EXPECT_FALSE(FileExists(places.Programs + L"\\Brisomel"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kRunKey));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_TRUE(FileExists(TestPackageCopyPath()));
    ExpectNoJournal();
    Clean();
}

}  // namespace
