// The installation as a transaction, on real files and the real registry: a failure after
// everything but "Uninstall.ini" gives back what was there (replaced files, earlier registry
// data, an older shortcut, the earlier uninstall entry); a journal that a killed setup left is
// settled by the next run, a running one left alone and one that is not the anchored file
// ignored, and a standard user may not write one; a reinstall takes its targets off the
// restart's pending operations.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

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
const std::wstring kJournals = L"C:\\ProgramData\\Tolvane Setup\\";

// The one journal there is, or empty.
std::wstring FindJournal() {
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((kJournals + L"*.journal").c_str(), &found));
    return find ? kJournals + found.cFileName : std::wstring();
}

// The groups every standard user is in, named as SDDL names them, that the security of the file
// or folder at path grants any access.
std::string OpenToEveryUser(const std::wstring& path) {
    DWORD size = 0;
    ::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> security(size);
    BOOL present = FALSE, defaulted = FALSE;
    ACL* dacl = nullptr;
    if (size == 0 ||
        !::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, security.data(), size,
                            &size) ||
        !::GetSecurityDescriptorDacl(security.data(), &present, &dacl, &defaulted)) {
        return "(no security descriptor)";
    }
    if (!present || !dacl) return "(no DACL: everyone)";
    const struct {
        WELL_KNOWN_SID_TYPE Type;
        const char* Name;
    } groups[] = {{WinWorldSid, "WD"},
                  {WinBuiltinUsersSid, "BU"},
                  {WinAuthenticatedUserSid, "AU"},
                  {WinInteractiveSid, "IU"}};
    std::string open;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (!::GetAce(dacl, index, &ace)) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || allowed->Mask == 0) continue;
        for (const auto& group : groups) {
            BYTE sid[SECURITY_MAX_SID_SIZE];
            DWORD sidSize = sizeof sid;
            if (::CreateWellKnownSid(group.Type, nullptr, sid, &sidSize) &&
                ::EqualSid(sid, const_cast<DWORD*>(&allowed->SidStart))) {
                open += std::string(open.empty() ? "" : " ") + group.Name;
            }
        }
    }
    return open;
}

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
        ASSERT_TRUE(transaction.Begin());
        ASSERT_EQ(
            ValueOf(ExtractPayloadFiles(installer.Script, context, installer.Copy, transaction)),
            InstallOutcome::Finished);
        ASSERT_TRUE(WriteRegistryEntries(installer.Script, context, transaction));
        std::vector<std::string> links;
        ASSERT_TRUE(CreateShortcuts(installer.Script, context, transaction, links));
        ASSERT_TRUE(WriteUninstallInfo(installer.Script, context, transaction, links,
                                       InstallFolderPreexisting(installer.Script, context.Folder)));
    }
    ASSERT_NE(State(), before);
    EXPECT_TRUE(RecoverInterruptedInstallations());
    EXPECT_EQ(State(), before);
    ExpectNoJournal();
}

TEST_F(InstallTransaction, ARunningInstallationIsLeftAlone) {
    Transaction running;
    ASSERT_TRUE(running.Begin());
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
        ASSERT_TRUE(transaction.Begin());
        ASSERT_EQ(
            ValueOf(ExtractPayloadFiles(installer.Script, context, installer.Copy, transaction)),
            InstallOutcome::Finished);
    }
    const std::wstring journal = FindJournal();
    ASSERT_FALSE(journal.empty()) << "no journal";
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
    ::RemoveDirectoryW(kJournals.c_str());
}

// A standard user may not read a journal (it names the moved-aside files ahead) nor change it,
// even in a journal folder that user made first and opened to everyone: the journal has its own
// protected security, for SYSTEM and the administrators alone. (Wine keeps a file's security as
// its Unix mode, so what shows here is that no group of every user gets anything.)
TEST_F(InstallTransaction, AStandardUserCannotReadOrChangeTheJournal) {
    struct Case {
        const char* name;
        const wchar_t* folderMadeFirst;  // the journal folder's security, when a user made it
    } cases[] = {
        {"folder made by setup", nullptr},
        {"folder made first by a user, open to everyone", L"D:(A;OICI;FA;;;WD)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderMadeFirst) {
            UniqueLocalMemory<void> security;
            ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                c.folderMadeFirst, SDDL_REVISION_1,
                reinterpret_cast<PSECURITY_DESCRIPTOR*>(security.Put()), nullptr));
            SECURITY_ATTRIBUTES attributes{sizeof attributes, security.Get(), FALSE};
            ASSERT_TRUE(::CreateDirectoryW(kJournals.c_str(), &attributes));
            ASSERT_EQ(OpenToEveryUser(kJournals), "WD") << "the folder is not open";
        }
        Transaction transaction;
        ASSERT_TRUE(transaction.Begin());
        const std::wstring journal = FindJournal();
        ASSERT_FALSE(journal.empty()) << "no journal";
        EXPECT_EQ(OpenToEveryUser(journal), "");
        if (!c.folderMadeFirst) {
            EXPECT_EQ(OpenToEveryUser(kJournals), "");
        }
        EXPECT_TRUE(transaction.Undo(context));
        ::RemoveDirectoryW(kJournals.c_str());
        EXPECT_EQ(::GetFileAttributesW(kJournals.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// An uninstall that met files in use left their deletion for the restart; the reinstall takes
// off the deletions of its own files and folder, and an undone one puts them back.
TEST_F(InstallTransaction, AReinstallTakesItsTargetsOffTheRestartsDeletions) {
    const auto saved =
        ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations");
    const std::wstring other = L"\\??\\C:\\Other\\x.dll";
    // The uninstaller's record is no payload file; setup writes it all the same.
    const std::wstring list = L"\\??\\" + folder + L"Brisomel.exe" + std::wstring(1, L'\0') +
                              std::wstring(1, L'\0') + L"\\??\\" + folder + L"Uninstall.ini" +
                              std::wstring(2, L'\0') + L"\\??\\" +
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
