// The installation as a transaction, on real files and the real registry: a failure after
// everything but "Uninstall.ini" gives back what was there (replaced files, earlier registry
// data, an older shortcut, the earlier uninstall entry); a journal that a killed setup left is
// settled by the next run, a running one left alone and one that is not the anchored file
// ignored; a reinstall takes its targets off the restart's pending operations.
#include <gtest/gtest.h>

#include "setup/engine/Installation_win.h"
#include "setup/engine/PayloadFiles_win.h"
#include "setup/engine/RegistryEntries_win.h"
#include "setup/engine/Shortcuts_win.h"
#include "setup/engine/UninstallInfo_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"
#include "tests/wine/support/Snapshot.h"

namespace {

const std::wstring kTestKey = L"Software\\BrisomelEngineTest";
const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C Brisomel";
const std::wstring kSessionManager = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const std::wstring kGroup = L"Brisomel";
const std::wstring kOldLink = L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C.lnk";  // "Удалить"

// An earlier installation's files, values, shortcut and uninstall entry, and the user's own
// file, in a folder that the new installation replaces in part.
class InstallTransaction : public ::testing::Test {
protected:
    void SetUp() override {
        installer = {};  // lets go of an earlier package copy
        Clear();
        ::CreateDirectoryW(folder.c_str(), nullptr);
        WriteFileBytes(folder + L"Brisomel.exe", "the earlier clock");
        WriteFileBytes(folder + L"Saved.game", "the user's own");
        WriteFileBytes(folder + L"Uninstall.ini", "the earlier record");
        ::CreateDirectoryW((places.Programs + L"\\" + kGroup).c_str(), nullptr);
        WriteFileBytes(places.Programs + L"\\" + kGroup + L"\\" + kOldLink, "an older shortcut");
        SetRegValue(HKEY_CURRENT_USER, kTestKey + L"\\Run", L"Brisomel",
                    RegValue{REG_EXPAND_SZ, std::string("o\0l\0d\0\0\0", 8)});
        SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", L"Earlier name");
        installer =
            WritePackageCopy(BaseScript()
                                 .AddFile("Brisomel.exe", PayloadBytes(80384, 21))
                                 .AddFile("Data\\Uninstall.exe", PayloadBytes(3000, 22))
                                 .AddRegistry("HKEY_CURRENT_USER", A(kTestKey) + "\\Run",
                                              "Brisomel", "%ProgDr%\\Brisomel.exe", "String")
                                 .AddRegistry("HKEY_CURRENT_USER", A(kTestKey) + "\\New\\Deep",
                                              "Value", "7", "DWORD")
                                 .AddShortcut(Cp("Пуск->Программы"), Cp("Удалить"), "Uninstall.exe")
                                 .AddShortcut(Cp("Рабочий стол"), "Brisomel", "Brisomel.exe"),
                             TestPackageCopyPath());
        context.Folder = A(folder);
        context.Group = A(kGroup);
        before = State();
    }
    void TearDown() override {
        if (FileExists(folder + L"Uninstall.ini")) MakeWritable(folder + L"Uninstall.ini");
        Clear();
    }
    void Clear() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
        DeleteTree(folder);
    }
    // Everything the installation touches.
    std::string State() const {
        return "folder:\n" + FolderSnapshot(folder) + "places:\n" + FolderSnapshot(places.Root) +
               "values:\n" + KeySnapshot(HKEY_CURRENT_USER, kTestKey) + "uninstall entry:\n" +
               KeySnapshot(HKEY_LOCAL_MACHINE, kUninstallKey);
    }

    ShellFoldersRedirect places{L"transaction-places"};
    const std::wstring folder = FreshFolder(L"transaction");
    InstallerState installer;
    FakeContext context;
    std::string before;
};

TEST_F(InstallTransaction, AFailureGivesBackWhatWasThere) {
    // The earlier record cannot be moved aside: the last step fails.
    MakeReadOnly(folder + L"Uninstall.ini");
    before = State();
    const Result<InstallOutcome> installed = RunInstallation(installer, context);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.Error(), "File access denied" + Cp("\n\nВсе изменения отменены."));
    EXPECT_EQ(State(), before);
    ExpectNoJournal();
}

// What a killed setup leaves: everything written, the journal not settled.
TEST_F(InstallTransaction, AKilledInstallationIsUndoneByTheNextRun) {
    {
        Transaction transaction;
        ASSERT_TRUE(transaction.Begin(context.Folder));
        ASSERT_EQ(
            ValueOf(ExtractPayloadFiles(installer.Script, context, installer.Copy, transaction)),
            InstallOutcome::Finished);
        ASSERT_TRUE(WriteRegistryEntries(installer.Script, context, transaction));
        std::vector<std::string> links;
        ASSERT_TRUE(CreateShortcuts(installer.Script, context, transaction, links));
        ASSERT_TRUE(WriteUninstallInfo(installer.Script, context, transaction, links));
    }
    ASSERT_NE(State(), before);
    EXPECT_TRUE(RecoverInterruptedInstallations());
    EXPECT_EQ(State(), before);
    ExpectNoJournal();
}

TEST_F(InstallTransaction, ARunningInstallationIsLeftAlone) {
    Transaction running;
    ASSERT_TRUE(running.Begin(context.Folder));
    ASSERT_EQ(ValueOf(ExtractPayloadFiles(installer.Script, context, installer.Copy, running)),
              InstallOutcome::Finished);
    const std::string written = State();
    EXPECT_TRUE(RecoverInterruptedInstallations());
    EXPECT_EQ(State(), written);
    EXPECT_TRUE(running.Undo(context));
    EXPECT_EQ(State(), before);
}

// A journal that is not the very file the anchor in HKLM names (another file put in its
// place, even one with the same bytes) is nobody's to act on.
TEST_F(InstallTransaction, AJournalPutInPlaceOfTheRealOneIsIgnored) {
    {
        Transaction transaction;
        ASSERT_TRUE(transaction.Begin(context.Folder));
        ASSERT_EQ(
            ValueOf(ExtractPayloadFiles(installer.Script, context, installer.Copy, transaction)),
            InstallOutcome::Finished);
    }
    const std::wstring journals = L"C:\\ProgramData\\Tolvane Setup\\";
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((journals + L"*.journal").c_str(), &found));
    ASSERT_TRUE(find) << "no journal";
    const std::wstring journal = journals + found.cFileName;
    find.Reset();
    // Made beside it first, so that it is another file even where the file system would give
    // a new file the number of one just deleted.
    WriteFileBytes(journal + L".copy", ReadFileBytes(journal).value_or(""));
    ASSERT_TRUE(::DeleteFileW(journal.c_str()));
    ASSERT_TRUE(::MoveFileW((journal + L".copy").c_str(), journal.c_str()));

    const std::string written = State();
    EXPECT_TRUE(RecoverInterruptedInstallations());
    EXPECT_EQ(State(), written) << "nothing undone";
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tolvane")) << "anchor forgotten";
    ::DeleteFileW(journal.c_str());
    ::RemoveDirectoryW(journals.c_str());
}

// An uninstall that met files in use left their deletion for the restart; the reinstall takes
// off the deletions of its own files and folder, and an undone one puts them back.
TEST_F(InstallTransaction, AReinstallTakesItsTargetsOffTheRestartsDeletions) {
    const auto saved =
        ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations");
    const std::wstring other = L"\\??\\C:\\Other\\x.dll";
    const std::wstring list = L"\\??\\" + folder + L"Brisomel.exe" + std::wstring(1, L'\0') +
                              std::wstring(1, L'\0') + L"\\??\\" +
                              folder.substr(0, folder.size() - 1) + std::wstring(2, L'\0') + other +
                              std::wstring(3, L'\0');
    const RegValue pending{REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(list.data()),
                                                     list.size() * sizeof(wchar_t))};
    struct Case {
        const char* name;
        bool fails;
        std::wstring left;  // what the list holds afterwards
    } cases[] = {
        {"installed", false, other + std::wstring(3, L'\0')},
        {"undone", true, list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetRegValue(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations", pending);
        if (c.fails) MakeReadOnly(folder + L"Uninstall.ini");
        FakeContext run;
        run.Folder = A(folder);
        EXPECT_EQ(static_cast<bool>(RunInstallation(installer, run)), !c.fails);
        const auto left =
            ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations");
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->Type, static_cast<DWORD>(REG_MULTI_SZ));
        EXPECT_EQ(A(std::wstring(reinterpret_cast<const wchar_t*>(left->Bytes.data()),
                                 left->Bytes.size() / sizeof(wchar_t))),
                  A(c.left));
        TearDown();
    }
    SetRegValue(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations", saved);
}

}  // namespace
