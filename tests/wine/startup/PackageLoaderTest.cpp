// The package loader on real files under Wine. Each test gets a private temporary folder
// (TMP), so the package copy it makes meets no other test's copy.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "setup/startup/LoadPackage_win.h"
#include "tests/support/ExamplePackage.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"

namespace {

class PackageLoader : public testing::Test {
protected:
    void SetUp() override {
        binaryDir_ = BuildPath();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        work_ = MakeEmptyFolder(BuildPath(L"tests/wine/startup/work/" + FromUtf8(info->name()))) +
                L"\\";
        const std::wstring temp = work_ + L"temp";
        ASSERT_TRUE(::CreateDirectoryW(temp.c_str(), nullptr));
        ::SetEnvironmentVariableW(L"TMP", temp.c_str());
        ::SetEnvironmentVariableW(L"TEMP", temp.c_str());
        ASSERT_EQ(GetTempFolder(), temp + L"\\");
    }

    std::wstring Write(const wchar_t* name, const std::string& bytes) {
        WriteFileBytes(work_ + name, bytes);
        return work_ + name;
    }

    std::wstring binaryDir_;
    std::wstring work_;
};

TEST_F(PackageLoader, CopiesTheBodyAndReadsTheScript) {
    const std::string body = ExamplePackage().Body();
    const std::wstring setup = Write(L"setup.exe", SetupFileOf(std::string(122368, 'i'), body));
    ASSERT_EQ(ReadFileBytes(setup).value_or("").size(), 283872u);

    PackageScript script;
    const PackageCopy held = ValueOf(LoadPackageFrom(setup, script));

    EXPECT_TRUE(held.File);
    EXPECT_EQ(PackageCopyPath(), GetTempFolder() + L"KWOR\\Tmp_Data.tmp");
    EXPECT_EQ(held.Path, PackageCopyPath());
    EXPECT_EQ(script.ScriptLength, 732);
    EXPECT_EQ(held.PayloadOffset, 732);
    EXPECT_EQ(script.HeaderLines.size(), 65u);
    EXPECT_EQ(script.RegistryLines.size(), 5u);
    EXPECT_EQ(script.ShortcutLines.size(), 6u);
    EXPECT_EQ(script.FileLines, (std::vector<std::string>{"Brisomel.exe", "80384", "32",
                                                          "Uninstall.exe", "80384", "32"}));
    const std::string bytes = ReadFileBytes(PackageCopyPath()).value_or("");
    EXPECT_EQ(bytes.size(), body.size());
    EXPECT_TRUE(bytes == body) << "the package copy differs from the body";
}

// The loader copies the body in blocks of 1 MB and reads the script from them; wherever the
// script ends, around a block's end too (its last CR at the end of one block, the LF at the
// start of the next), the payload behind it is the one hashed and later installed.
TEST_F(PackageLoader, ChecksThePayloadWhereverTheScriptEnds) {
    const std::string payload = PayloadBytes(2500000, 6);
    struct Case {
        const char* name;
        size_t scriptLength;
        bool digest;
    } cases[] = {
        {"small script", 0, true},
        {"small script without a digest", 0, false},
        {"script ends a byte before the first block", (1 << 20) - 1, true},
        {"script ends with the first block", 1 << 20, true},
        {"LF opens the second block", (1 << 20) + 1, true},
        {"script ends inside the second block", (1 << 20) + 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBuilder package;
        package.AddFile("big.bin", payload);
        if (c.digest) package.SealPayload();
        // A long licence line brings the script to the wanted length.
        const size_t shortLength = package.Text().size();
        package.Set(
            Line::LicenseText,
            std::string(c.scriptLength > shortLength ? c.scriptLength - shortLength : 0, 'x'));
        const std::string body = package.Body();
        const size_t scriptLength = body.size() - payload.size();
        if (c.scriptLength > 0) {
            ASSERT_EQ(scriptLength, c.scriptLength);
        }

        PackageScript script;
        PackageCopy held;
        Result<PackageCopy> loaded =
            LoadPackageFrom(Write(L"setup.exe", SetupFileOf("image", body)), script);
        ASSERT_TRUE(loaded) << loaded.Error();
        held = std::move(*loaded);
        EXPECT_EQ(held.PayloadOffset, static_cast<int32_t>(scriptLength));
        held.File.Reset();
        EXPECT_TRUE(ReadFileBytes(PackageCopyPath()) == body) << "the package copy differs";
    }
}

TEST_F(PackageLoader, ReplacesAnEarlierCopy) {
    ::CreateDirectoryW((GetTempFolder() + L"KWOR").c_str(), nullptr);
    WriteFileBytes(PackageCopyPath(), std::string(500000, 'o'));
    const std::string body = ScriptBuilder().SetLicense("Licence").Text();
    PackageScript script;
    const PackageCopy held =
        ValueOf(LoadPackageFrom(Write(L"setup.exe", SetupFileOf("image", body)), script));
    EXPECT_EQ(ReadFileBytes(PackageCopyPath()), body);
    EXPECT_EQ(script.LicenseText, "Licence");
}

// Two setups started one after the other used to overwrite each other's copy, and the first
// then installed the second's payload.
TEST_F(PackageLoader, HeldCopyStopsASecondSetupButLetsTheEngineReadAndDelete) {
    const std::string body = ScriptBuilder().Text();
    const std::wstring setup = Write(L"setup.exe", SetupFileOf("image", body));
    PackageScript first;
    PackageCopy held = ValueOf(LoadPackageFrom(setup, first));

    // A second setup started meanwhile must not overwrite the copy.
    PackageScript second;
    EXPECT_FALSE(LoadPackageFrom(setup, second));

    // Nor may anything else write it.
    UniqueFile writer(::CreateFileW(PackageCopyPath().c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer) << "the held copy was opened for writing";

    // Readers that share writing can open it while it is held, and it can be deleted.
    {
        UniqueFile reader(::CreateFileW(PackageCopyPath().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader) << "error " << ::GetLastError();
        char bytes[16];
        DWORD got = 0;
        ASSERT_TRUE(::ReadFile(reader.Get(), bytes, sizeof bytes, &got, nullptr));
        EXPECT_EQ(std::string(bytes, got), body.substr(0, 16));
    }
    EXPECT_TRUE(::DeleteFileW(PackageCopyPath().c_str())) << "error " << ::GetLastError();
    held.File.Reset();
    EXPECT_FALSE(FileExists(PackageCopyPath()));

    // Once the first setup is done, the next one loads.
    EXPECT_TRUE(ValueOf(LoadPackageFrom(setup, second)).File);
}

// A setup file without a package (trailer larger than the file) used to end silently with
// exit code 0; it is a damaged package like the others.
TEST_F(PackageLoader, RefusesDamagedPackages) {
    const std::string badCount = ScriptBuilder().Set(Line::RegistryCount, "abc").Text();
    auto withFile = [&](const char* name, const char* size, const std::string& payload) {
        return ScriptBuilder().AddFileEntry(name, size).Text() + payload;
    };
    std::string flipped = ScriptBuilder().AddFile("a.txt", "1234").SealPayload().Body();
    flipped.back() ^= 1;
    const std::string damagedField = ScriptBuilder()
                                         .Set(Line::Banner, "packsetup sha256:not-hex")
                                         .AddFile("a.txt", "1234")
                                         .Body();
    std::string trailerTooLarge = SetupFileOf("image", ScriptBuilder().Text());
    trailerTooLarge.replace(trailerTooLarge.size() - 4, 4,
                            Le32(static_cast<int32_t>(trailerTooLarge.size() + 1)));
    struct Case {
        const wchar_t* name;
        std::string file;
        const char* error;
    } cases[] = {
        {L"no-package.exe", std::string(5000, 'i'), "is larger than the file"},
        {L"trailer-too-large.exe", trailerTooLarge, "is larger than the file"},
        {L"trailer-below-4.exe", "image" + Le32(3), "is below 4"},
        {L"bad-count.exe", SetupFileOf("image", badCount), "'abc' is not a valid integer"},
        {L"sizes.exe", SetupFileOf("image", withFile("a.txt", "5", "1234")), "sizes add up to 5"},
        {L"unsafe-name.exe", SetupFileOf("image", withFile("..\\x.dll", "4", "1234")),
         "not a file name inside the install folder"},
        {L"payload-bit-flipped.exe", SetupFileOf("image", flipped), "SHA-256 digest is"},
        {L"digest-field-damaged.exe", SetupFileOf("image", damagedField),
         "not 64 hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        PackageScript script;
        const Result<PackageCopy> loaded = LoadPackageFrom(Write(c.name, c.file), script);
        ASSERT_FALSE(loaded) << "expected an error with: " << c.error;
        EXPECT_NE(loaded.Error().find(c.error), std::string::npos)
            << "expected: " << c.error << "\nactual:   " << loaded.Error();
    }
    PackageScript script;
    EXPECT_FALSE(LoadPackageFrom(work_ + L"missing.exe", script));
}

// The temporary folder is the user's: a junction or symbolic link at KWOR or at Tmp_Data.tmp
// made the elevated setup write its copy into the link's target (and later delete it there).
// What stands at either name is never followed: the loader removes it through a handle on it
// and creates the copy anew. Wine follows a symbolic link even when told not to, and deleting
// through such a handle would delete the target: there the link is left alone and the load
// fails. On Windows the link itself goes and the load goes on.
TEST_F(PackageLoader, NeverFollowsWhatStandsAtTheCopysNames) {
    struct Case {
        const char* name;
        const char* command;  // run in the temporary folder; $E is another folder of the user's
        const char* error;    // nullptr: the load goes on
    } cases[] = {
        {"symbolic link at KWOR", "ln -s \"$E\" KWOR", "a link that cannot be removed"},
        {"symbolic link at the copy", "mkdir KWOR && ln -s \"$E/canary.txt\" KWOR/Tmp_Data.tmp",
         "a link that cannot be removed"},
        {"dangling symbolic link at the copy",
         "mkdir KWOR && ln -s \"$E/made-through-the-link\" KWOR/Tmp_Data.tmp",
         "cannot open what stands there"},
        // A hard link is one more name of the canary: that name goes, the bytes stay.
        {"hard link at the copy", "mkdir KWOR && ln \"$E/canary.txt\" KWOR/Tmp_Data.tmp", nullptr},
        {"file at KWOR", "printf x > KWOR", nullptr},
        {"empty folder at the copy", "mkdir -p KWOR/Tmp_Data.tmp", nullptr},
        {"folder with a file at the copy",
         "mkdir -p KWOR/Tmp_Data.tmp && cp \"$E/canary.txt\" KWOR/Tmp_Data.tmp/",
         "cannot remove what stands there"},
    };
    const std::string canary = "canary bytes\r\n";
    const std::string body = ScriptBuilder().SetLicense("Licence").Text();
    const std::wstring setup = Write(L"setup.exe", SetupFileOf("image", body));
    const std::string temp = ShellQuote(UnixPath(work_ + L"temp"));
    const std::string elsewhere = ShellQuote(UnixPath(work_ + L"elsewhere"));
    // Windows' own deletion would follow the links that are left: the Unix side removes them,
    // whichever way the test ends.
    const struct RemoveLinks {
        std::string paths;
        ~RemoveLinks() { RunUnix("rm -rf " + paths); }
    } removeLinks{temp + " " + elsewhere};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Links are made and removed on the Unix side, which does not follow them.
        ASSERT_EQ(RunUnix("rm -rf " + temp + " " + elsewhere + " && mkdir " + temp + " " +
                          elsewhere + " && printf " + ShellQuote(canary) + " > " + elsewhere +
                          "/canary.txt && cd " + temp + " && E=" + elsewhere + " && " + c.command),
                  0);

        PackageScript script;
        const Result<PackageCopy> loaded = LoadPackageFrom(setup, script);
        EXPECT_EQ(ReadFileBytes(work_ + L"elsewhere\\canary.txt"), canary) << "the canary changed";
        EXPECT_EQ(RunUnix("[ \"$(ls -A " + elsewhere + ")\" = canary.txt ]"), 0)
            << "something was made behind the link";
        if (c.error) {
            ASSERT_FALSE(loaded) << "expected an error with: " << c.error;
            EXPECT_NE(loaded.Error().find(c.error), std::string::npos)
                << "expected: " << c.error << "\nactual:   " << loaded.Error();
            continue;
        }
        ASSERT_TRUE(loaded) << loaded.Error();
        const DWORD folder = ::GetFileAttributesW((GetTempFolder() + L"KWOR").c_str());
        EXPECT_EQ(folder & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
                  static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
            << "KWOR is no real folder";
        EXPECT_TRUE(ReadFileBytes(PackageCopyPath()) == body) << "the package copy differs";
    }
}

TEST_F(PackageLoader, FailsWhenTheCopyCannotBeMade) {
    // A temporary folder that does not exist: "KWOR" cannot be made inside it.
    const std::wstring missing = work_ + L"missing\\temp";
    ::SetEnvironmentVariableW(L"TMP", missing.c_str());
    ASSERT_EQ(GetTempFolder(), missing + L"\\");
    PackageScript script;
    const Result<PackageCopy> loaded =
        LoadPackageFrom(Write(L"setup.exe", SetupFileOf("image", ScriptBuilder().Text())), script);
    ASSERT_FALSE(loaded) << "expected an error";
    EXPECT_NE(loaded.Error().find("Cannot create the package copy"), std::string::npos)
        << "actual: " << loaded.Error();
}

class OwnPackage : public PackageLoader {
protected:
    std::string Program() {
        return ReadFileBytes(binaryDir_ + L"\\tests\\wine\\startup\\load_own_package.exe")
            .value_or("");
    }
};

TEST_F(OwnPackage, TheRunningProgramLoadsThePackageBehindItself) {
    const std::string body = ExamplePackage().Body();
    const std::wstring setup = Write(L"setup.exe", SetupFileOf(Program(), body));
    EXPECT_EQ(RunProcess(setup), 0u);
    EXPECT_TRUE(ReadFileBytes(PackageCopyPath()) == body) << "the package copy differs";

    const std::wstring bare = Write(L"bare.exe", Program());
    EXPECT_EQ(RunProcess(bare), static_cast<DWORD>(kDamagedPackageExitCode));
}

// A setup file signed after its package was appended ends in a certificate table, with zero
// bytes before it when its length was no multiple of 8.
TEST_F(OwnPackage, SignedSetupFilesStillLoad) {
    const std::string key = UnixPath(work_ + L"key.pem");
    const std::string certificate = UnixPath(work_ + L"certificate.pem");
    ASSERT_EQ(RunUnix("/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 2 "
                      "-subj /CN=BrisomelTest -keyout " +
                      ShellQuote(key) + " -out " + ShellQuote(certificate) + " 2>/dev/null"),
              0);
    ASSERT_TRUE(FileExists(work_ + L"certificate.pem")) << "openssl made no certificate";

    const std::string program = Program();
    const std::string body = ExamplePackage().Body();
    for (size_t extra = 0; extra < 8; extra += 3) {
        // The image is padded so that the unsigned file's length is extra beyond a multiple of 8.
        std::string image = program;
        image.append((8 - (image.size() + body.size() + 4) % 8) % 8 + extra, '\0');
        const std::string unsignedFile = SetupFileOf(image, body);
        ASSERT_EQ(unsignedFile.size() % 8, extra);
        const std::wstring name = L"signed-" + std::to_wstring(extra);
        const std::wstring input = Write((name + L"-in.exe").c_str(), unsignedFile);
        const std::wstring output = work_ + name + L".exe";
        ASSERT_EQ(
            RunUnix("/usr/bin/osslsigncode sign -certs " + ShellQuote(certificate) + " -key " +
                    ShellQuote(key) + " -n Brisomel -in " + ShellQuote(UnixPath(input)) + " -out " +
                    ShellQuote(UnixPath(output)) + " >/dev/null"),
            0);
        SCOPED_TRACE(testing::Message()
                     << "file length " << unsignedFile.size() << ", padding " << (8 - extra) % 8);
        const std::string signedFile = ReadFileBytes(output).value_or("");
        ASSERT_GT(signedFile.size(), unsignedFile.size()) << "osslsigncode signed nothing";
        const size_t padding = (8 - extra) % 8;
        EXPECT_EQ(signedFile.compare(image.size(), body.size() + 4, unsignedFile, image.size(),
                                     body.size() + 4),
                  0)
            << "signing changed the package";
        EXPECT_EQ(signedFile.substr(unsignedFile.size(), padding), std::string(padding, '\0'));
        ::DeleteFileW(PackageCopyPath().c_str());
        EXPECT_EQ(RunProcess(output), 0u);
        EXPECT_TRUE(ReadFileBytes(PackageCopyPath()) == body) << "the package copy differs";
    }
}

}  // namespace
