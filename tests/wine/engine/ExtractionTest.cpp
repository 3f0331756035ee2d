// Payload files written from a package copy into real folders, read back byte for byte.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include "common/Unique.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/PayloadFiles_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"
#include "tests/wine/support/Utf8.h"

namespace {

// One payload entry as the test adds it: the name relative to the install folder, its bytes, and
// the attribute field as the script text spells it.
struct PayloadSpec {
    std::string FileName;  // cp1251
    std::string Bytes;
    std::string Attributes;
};

// A success becomes a fixed text, so a check on the error message still fails, and shows the
// value, when the extraction went through.
std::string ErrorOf(const Result<InstallOutcome>& extracted) {
    return extracted ? "(no error)" : extracted.Error();
}

// The folder's DACL as the system reads it back, in SDDL.
std::string DaclOf(const std::wstring& folder) {
    // The descriptor is allocated by the system and freed by UniqueLocalMemory; dacl only points
    // into it, and the conversion below reads the descriptor itself.
    UniqueLocalMemory<void> descriptor;
    PACL dacl = nullptr;
    if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, descriptor.Put()) != ERROR_SUCCESS) {
        // This marker holds none of the entries the test looks for, so a check for an entry fails
        // and prints it.
        return "(unreadable)";
    }
    UniqueLocalMemory<wchar_t> text;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.Get(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, text.Put(), nullptr)) {
        return "(unreadable)";
    }
    return A(text.Get());
}

TEST(Extraction, FilesAttributesFoldersAndProgress) {
    const std::wstring folder = FreshFolder(L"extract");
    // One file of this name already exists, hidden as an earlier installation left it.
    ::CreateDirectoryW(folder.c_str(), nullptr);
    WriteFileBytes(folder + L"Old.dat", std::string(5000, 'x'));
    ::SetFileAttributesW((folder + L"Old.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // The attribute field is the numeric Windows attribute value, as the cases below expect: 32
    // archive, 1 read-only, 2 hidden, and "$20" the same 32 written in hexadecimal. Old.dat
    // replaces the 5000-byte hidden file with 17 bytes.
    const std::vector<PayloadSpec> files = {
        {"Brisomel.exe", PayloadBytes(80384, 1), "32"},
        {"Empty.txt", "", "32"},
        {"Data\\Sounds\\" + Cp("Звук.wav"), PayloadBytes(700000, 2), "1"},
        {"Old.dat", PayloadBytes(17, 3), "2"},
        {"Readme.txt", "after the empty one", "$20"},
    };
    ScriptBuilder package = BaseScript();
    for (const auto& file : files) package.AddFile(file.FileName, file.Bytes, file.Attributes);
    const auto [script, copy] = WritePackageCopy(package, TestPackageCopyPath());

    FakeContext context;
    CommittedTransaction transaction;
    // The engine has to add the missing backslash itself; the check after the extraction expects
    // it in context.Folder.
    context.Folder = A(folder.substr(0, folder.size() - 1));  // typed without a backslash
    ASSERT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
              InstallOutcome::Finished);

    EXPECT_EQ(context.Folder, A(folder));
    struct Case {
        std::size_t entry;
        DWORD attributes;
    } cases[] = {{0, FILE_ATTRIBUTE_ARCHIVE},
                 {1, FILE_ATTRIBUTE_ARCHIVE},
                 {2, FILE_ATTRIBUTE_READONLY},
                 {3, FILE_ATTRIBUTE_HIDDEN},
                 {4, FILE_ATTRIBUTE_ARCHIVE}};
    for (const auto& c : cases) {
        const auto& expected = files[c.entry];
        SCOPED_TRACE(expected.FileName);
        const std::wstring path = folder + W(expected.FileName);
        const auto bytes = ReadFileBytes(path);
        ASSERT_TRUE(bytes.has_value());
        // The size is checked apart from the content so that a leftover tail of an overwritten
        // longer file, as with Old.dat's 5000 bytes, shows as a wrong size.
        EXPECT_EQ(bytes->size(), expected.Bytes.size());
        EXPECT_TRUE(*bytes == expected.Bytes) << "content differs";
        // Wine reports the archive bit on every file; the others are what was set.
        EXPECT_EQ(::GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_ARCHIVE,
                  c.attributes | FILE_ATTRIBUTE_ARCHIVE);
    }
    // The bar grows by file count, not bytes (the files range from 0 to 700000 bytes): step i of 5
    // is i*456/5 rounded down, so 1 gives 91.2 and thus 91, 4 gives 364.8 and thus 364, and the
    // last reaches the full 456.
    EXPECT_EQ(context.Widths, (std::vector<int>{91, 182, 273, 364, 456}));
    EXPECT_EQ(context.Statuses,
              (std::vector<std::string>{"Brisomel.exe", "Empty.txt", Cp("Звук.wav"), "Old.dat",
                                        "Readme.txt"}));
    // At least once per file; a large file lets messages through more often, as
    // LargeFileLetsMessagesThrough counts.
    EXPECT_GE(context.Pumps, 5);
    DeleteTree(folder);
}

// A folder made with default security under a drive's root let every signed-in user change
// what setup installed there. The folders setup makes outside Program Files and the Windows
// folder get a DACL of their own; inside them, and in a folder that stood there already, what
// the system gives stays. Wine keeps a DACL only as the Unix permissions it maps it to, and reads
// those back: SYSTEM and the owner with full control, and Everyone with read and execute unless
// the DACL gave Everyone (or, as here, Users) nothing it could map. What Wine does not keep: the
// protection from the parent's entries, the Administrators and Users entries themselves.
TEST(Extraction, FoldersMadeOutsideTheSystemsFoldersGetTheirOwnDacl) {
    // FreshFolder leaves "protected" absent, so the extraction makes every level from it down to
    // Data, and all four are expected to get the protected DACL.
    const std::wstring outside = FreshFolder(L"protected");  // made anew, with "Apps"
    const std::wstring existing = FreshFolder(L"existing");
    // This folder exists before the extraction, so it keeps what the system gave it while only
    // Data, made by setup, is protected.
    ASSERT_TRUE(::CreateDirectoryW(existing.c_str(), nullptr));
    const std::wstring programFiles =
        W(ValueOf(GetProgramFilesFolder())) + L"\\BrisomelEngineTest\\";
    // Deleted first so that all three Program Files levels are made by the extraction, and are
    // still expected to inherit.
    DeleteTree(programFiles);
    struct Case {
        const char* name;
        std::wstring installFolder;
        std::vector<std::wstring> protectedFolders, inheritingFolders;
    } cases[] = {
        {"outside, with missing parents",
         outside + L"Apps\\Brisomel\\",
         {outside, outside + L"Apps", outside + L"Apps\\Brisomel",
          outside + L"Apps\\Brisomel\\Data"},
         {}},
        {"an existing folder", existing, {existing + L"Data"}, {existing}},
        {"inside Program Files",
         programFiles + L"Brisomel\\",
         {},
         {programFiles, programFiles + L"Brisomel", programFiles + L"Brisomel\\Data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [script, copy] = WritePackageCopy(
            BaseScript().AddFile("Brisomel.exe", "clock").AddFile("Data\\a.txt", "data"),
            TestPackageCopyPath());
        FakeContext context;
        CommittedTransaction transaction;
        context.Folder = A(c.installFolder);
        ASSERT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
                  InstallOutcome::Finished);
        for (const std::wstring& folder : c.protectedFolders) {
            const std::string dacl = DaclOf(folder);
            // A protected folder must give SYSTEM full control, inherited by files and subfolders,
            // and hold no Everyone entry of any kind.
            EXPECT_NE(dacl.find("(A;OICI;FA;;;SY)"), std::string::npos)
                << A(folder) << ": " << dacl;
            EXPECT_EQ(dacl.find(";;;WD)"), std::string::npos) << A(folder) << ": " << dacl;
        }
        for (const std::wstring& folder : c.inheritingFolders) {
            const std::string dacl = DaclOf(folder);
            // An inheriting folder keeps Everyone's read and execute entry, the one Wine maps from
            // the Unix permissions it keeps.
            EXPECT_NE(dacl.find("(A;OICI;0x1200a9;;;WD)"), std::string::npos)
                << A(folder) << ": " << dacl;
        }
    }
    DeleteTree(outside);
    DeleteTree(existing);
    DeleteTree(programFiles);
}

TEST(Extraction, ThreeFilesGrowTheBarByThirds) {
    const std::wstring folder = FreshFolder(L"thirds");
    const auto [script, copy] =
        WritePackageCopy(BaseScript().AddFile("a", "1").AddFile("b", "22").AddFile("c", "333"),
                         TestPackageCopyPath());
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(folder);
    ASSERT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
              InstallOutcome::Finished);
    // Three files step the 456-wide bar by thirds: 152, 304 and 456, whatever the files' sizes.
    EXPECT_EQ(context.Widths, (std::vector<int>{152, 304, 456}));
    DeleteTree(folder);
}

TEST(Extraction, NoFilesStillMakesTheFolder) {
    // Two levels below the emptied folder, none of which exist, so the extraction has to make the
    // whole chain with no file to write.
    const std::wstring folder = FreshFolder(L"nofiles") + L"Deep\\Er\\";
    const auto [script, copy] = WritePackageCopy(BaseScript(), TestPackageCopyPath());
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(folder);
    ASSERT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
              InstallOutcome::Finished);
    EXPECT_EQ(::GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // No file means no progress step at all, not even a final full bar.
    EXPECT_TRUE(context.Widths.empty());
    DeleteTree(FreshFolder(L"nofiles"));
}

TEST(Extraction, LargeFileLetsMessagesThrough) {
    const std::wstring folder = FreshFolder(L"large");
    // 13 MB against a pump every 4 MB: pumps at 4, 8 and 12 MB inside the file, and one after it.
    const std::string big = PayloadBytes(13 * 1024 * 1024, 4);
    const auto [script, copy] =
        WritePackageCopy(BaseScript().AddFile("Big.bin", big), TestPackageCopyPath());
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(folder);
    ASSERT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
              InstallOutcome::Finished);
    // Three times inside the file (every 4 MB), once after it.
    EXPECT_EQ(context.Pumps, 4);
    EXPECT_TRUE(ReadFileBytes(folder + L"Big.bin") == big);
    DeleteTree(folder);
}

TEST(Extraction, ConfirmedCloseStopsAfterTheCurrentFile) {
    const std::wstring folder = FreshFolder(L"close");
    const auto [script, copy] = WritePackageCopy(BaseScript()
                                                     .AddFile("One.bin", PayloadBytes(6 << 20, 5))
                                                     .AddFile("Two.bin", "2")
                                                     .AddFile("Three", "3"),
                                                 TestPackageCopyPath());
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(folder);
    // The user answers "Yes" to the close question while the first file is written.
    context.OnPump = [](FakeContext& c) { c.CloseWasConfirmed = true; };
    EXPECT_EQ(ValueOf(ExtractPayloadFiles(script, context, copy, transaction)),
              InstallOutcome::StoppedByUser);
    // The current file is finished in full before stopping, and none of the later files is made.
    EXPECT_EQ(ReadFileBytes(folder + L"One.bin")->size(), 6u * 1024 * 1024);
    EXPECT_FALSE(FileExists(folder + L"Two.bin"));
    EXPECT_FALSE(FileExists(folder + L"Three"));
    DeleteTree(folder);
}

TEST(Extraction, Failures) {
    struct Case {
        const char* name;
        // The damage gets the builder, the payload, the second file's target path and a handle
        // slot that stays open until after the checks.
        std::function<void(ScriptBuilder&, std::string&, const std::wstring& target,
                           UniqueFile& held)>
            damage;
        std::string expected;  // "%s" stands for the second file's path
    } cases[] = {
        {"read-only file at a target path",
         [](ScriptBuilder&, std::string&, const std::wstring& target, UniqueFile&) {
             WriteFileBytes(target, "locked");
             MakeReadOnly(target);
         },
         "Cannot create file %s"},
        {"target held open by a running program",
         [](ScriptBuilder&, std::string&, const std::wstring& target, UniqueFile& held) {
             // Share mode 0 keeps the file open exclusively, so the engine's own open of the same
             // path fails.
             held.Reset(::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0,
                                      nullptr));
         },
         "Cannot create file %s"},
        {"folder at a target path",
         [](ScriptBuilder&, std::string&, const std::wstring& target, UniqueFile&) {
             ::CreateDirectoryW(target.c_str(), nullptr);
         },
         "Cannot create file %s"},
        {"payload shorter than the sizes",
         [](ScriptBuilder&, std::string& payload, const std::wstring&, UniqueFile&) {
             // 150 bytes hold the first file's 100 and only 50 of the second's, so reading the
             // second file runs out.
             payload.resize(150);
         },
         "Stream read error"},
        {"size that is no integer",
         [](ScriptBuilder& package, std::string&, const std::wstring&, UniqueFile&) {
             package.SetEntry(1, FileLine::FileSize, "12 bytes");
         },
         "'12 bytes' is not a valid integer value"},
        {"negative size",
         [](ScriptBuilder& package, std::string&, const std::wstring&, UniqueFile&) {
             package.SetEntry(1, FileLine::FileSize, "-5");
         },
         "Stream read error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = FreshFolder(L"fail");
        ::CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring target = folder + L"Second.dat";
        ScriptBuilder package = BaseScript();
        package.AddFile("First.dat", PayloadBytes(100, 6))
            .AddFile("Second.dat", PayloadBytes(100, 7))
            .AddFile("Third.dat", PayloadBytes(100, 8));
        // The payload is taken before the damage, so the short-payload case changes only the bytes
        // while the script keeps the original sizes, and the size cases change only the script.
        std::string payload = package.Payload();
        UniqueFile held;
        c.damage(package, payload, target, held);
        const auto [script, copy] = WritePackageCopy(package, payload, TestPackageCopyPath());
        FakeContext context;
        CommittedTransaction transaction;
        context.Folder = A(folder);
        std::string expected = c.expected;
        // The placeholder becomes the cp1251 path of the second target, as the engine names it in
        // its message.
        if (const auto at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, A(target));
        }
        EXPECT_EQ(ErrorOf(ExtractPayloadFiles(script, context, copy, transaction)), expected);
        // Whatever failed on the second file, the first is already complete and the third is never
        // reached.
        EXPECT_TRUE(ReadFileBytes(folder + L"First.dat") == PayloadBytes(100, 6));
        EXPECT_FALSE(FileExists(folder + L"Third.dat"));
        // The handle is closed and the read-only bit cleared first; otherwise DeleteTree could not
        // remove the target.
        held.Reset();
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            MakeWritable(target);
        }
        DeleteTree(folder);
    }
}

TEST(Extraction, MissingPackageCopy) {
    const PackageScript script = BaseScript().Script();
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(FreshFolder(L"missing"));
    const std::wstring path = TempFolder() + L"KWOR\\Nothing.tmp";
    // The path is never written; holding it with a script length of 0 does not fail here, and the
    // failure shows up as the extraction's error.
    EXPECT_EQ(ErrorOf(ExtractPayloadFiles(script, context, HoldPackageCopy(path, 0), transaction)),
              "Cannot open file " + A(path));
}

// A disk that fills up while the second file is written: every write into that file fails with
// "no space" (full-disk.c, preloaded into this program for the file BRISOMEL_FULL_DISK_FILE
// names; tests/wine/engine/CMakeLists.txt).
TEST(Extraction, DiskThatFillsUp) {
    const std::wstring full = WindowsPath(ToUtf8(Environment(L"BRISOMEL_FULL_DISK_FILE")));
    // The check treats "Z:" as the sign that the variable was not set.
    ASSERT_NE(full, L"Z:") << "BRISOMEL_FULL_DISK_FILE is not set: run the test through CTest";
    const std::size_t slash = full.rfind(L'\\');
    // Everything up to and including the last backslash becomes the install folder, and the file
    // part becomes the second entry's name, so that entry lands exactly on the path the preloaded
    // library makes fail.
    const std::wstring folder = full.substr(0, slash + 1);
    DeleteTree(folder);

    const std::string first = PayloadBytes(200 * 1024, 9);
    const auto [script, copy] =
        WritePackageCopy(BaseScript()
                             .AddFile("First.bin", first)
                             .AddFile(A(full.substr(slash + 1)), PayloadBytes(3 << 20, 10))
                             .AddFile("Third.bin", "3"),
                         TestPackageCopyPath());
    FakeContext context;
    CommittedTransaction transaction;
    context.Folder = A(folder);
    EXPECT_EQ(ErrorOf(ExtractPayloadFiles(script, context, copy, transaction)),
              "Stream write error");
    // The 200 KB first file is complete before the disk fills; the third is never started after
    // the write error.
    EXPECT_TRUE(ReadFileBytes(folder + L"First.bin") == first);
    EXPECT_FALSE(FileExists(folder + L"Third.bin"));
    DeleteTree(folder);
}

}  // namespace
