// verify and the command line around build and inspect.
#include "format/Cp1251.h"
#include "tests/native/builder/BuilderFixture.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "tools/Commands.h"
#include "tools/PackageBuilder.h"

namespace {

void Patch(std::string& file, size_t from, const std::string& bytes) {
    file.replace(from, bytes.size(), bytes);
}

}  // namespace

class Commands : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        Write("a.bin", std::string(100, 'a'));
        Write("b.bin", std::string(50, 'b'));
        stub_ = Write("setup.exe", "MZ not much of a program");
        const auto description = Write("demo.ini",
                                       "[package]\nprogram_name = Demo\n"
                                       "[file]\nsource = a.bin\n[file]\nsource = b.bin\n");
        ASSERT_EQ(kExitOk, Run({"build", description.string(), "--stub", stub_.string(), "-o",
                                (dir_ / "good.exe").string()}))
            << err_;
        good_ = Read(dir_ / "good.exe");
    }

    int Verify(const std::string& file) {
        Write("check.exe", file);
        return Run({"verify", (dir_ / "check.exe").string()});
    }

    std::filesystem::path stub_;
    std::string good_;
};

TEST_F(Commands, VerifyAcceptsWhatBuildWrote) {
    // A package made by another tool has no digest in its banner; it is accepted unchecked.
    std::string withoutDigest = good_;
    const size_t banner = withoutDigest.find("packsetup sha256:");
    ASSERT_NE(std::string::npos, banner);
    Patch(withoutDigest, banner, "packsetup" + std::string(72, ' '));
    struct Case {
        const char* What;
        std::string File;
        const char* Digest;
    } cases[] = {
        {"as built", good_, "SHA-256 matches"},
        {"banner without a digest", withoutDigest, "no payload digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(kExitOk, Verify(c.File)) << err_;
        EXPECT_NE(std::string::npos, out_.find("OK")) << out_;
        EXPECT_NE(std::string::npos, out_.find("2 file entries")) << out_;
        EXPECT_NE(std::string::npos, out_.find(c.Digest)) << out_;
    }
}

TEST_F(Commands, VerifyRefusesDamagedFiles) {
    const size_t size = good_.size();
    const size_t script = good_.find("a.bin\r\n");  // the file list
    struct Case {
        const char* What;
        std::string File;
        const char* Message;
    } cases[] = {
        {"setup program without a package", std::string(stub_.string().size(), 'x') + "zzzz",
         "is damaged"},
        {"trailer larger than the file",
         good_.substr(0, size - 4) + std::string("\xff\xff\xff\x7f", 4), "is damaged"},
        {"trailer below 4", good_.substr(0, size - 4) + std::string("\x03\0\0\0", 4), "is damaged"},
        {"cut short", good_.substr(0, size - 20) + good_.substr(size - 4), "is damaged"},
        {"payload bit flipped",
         [&] {
             std::string file = good_;
             file[size - 5] ^= 1;  // the last payload byte
             return file;
         }(),
         "SHA-256 digest is"},
        {"digest field damaged",
         [&] {
             std::string file = good_;
             Patch(file, file.find("sha256:") + 7, "x");
             return file;
         }(),
         "payload digest is not 64 hexadecimal digits"},
        {"sizes not adding up",
         [&] {
             std::string file = good_;
             Patch(file, script + 7, "101");
             return file;
         }(),
         "add up to 151 bytes"},
        {"unsafe file name",
         [&] {
             std::string file = good_;
             Patch(file, script, "..\\.x");
             return file;
         }(),
         "is not a file name inside the install folder"},
        // The package's own cp1251 text, quoted in the message, reads as UTF-8 like the rest.
        {"unsafe Cyrillic file name",
         [&] {
             std::string file = good_;
             Patch(file, script, "..\\Чн"_cp1251);
             return file;
         }(),
         "'..\\Чн' is not a file name inside the install folder"},
        {"colour named in Russian",
         [&] {
             std::string file = good_;
             Patch(file, file.find("8388608"), "красный"_cp1251);
             return file;
         }(),
         "header line 3 ([background] colour): \"красный\" is not a colour"},
        {"colour that is no number",
         [&] {
             std::string file = good_;
             Patch(file, file.find("8388608"), "838860x");
             return file;
         }(),
         "header line 3 ([background] colour): \"838860x\" is not a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(kExitFailed, Verify(c.File));
        EXPECT_NE(std::string::npos, err_.find(c.Message))
            << "expected a message with: " << c.Message << "\nactual: " << err_;
    }
}

TEST_F(Commands, RefusesCommandLinesThatMakeNoSense) {
    const std::string description = (dir_ / "demo.ini").string();
    struct Case {
        const char* What;
        std::vector<std::string> Args;
        int Code;
        const char* Message;
    } cases[] = {
        {"no command", {}, kExitUsage, "usage:"},
        {"unknown command", {"pack", description}, kExitUsage, "unknown command pack"},
        {"no stub",
         {"build", description, "-o", (dir_ / "x.exe").string()},
         kExitUsage,
         "missing --stub"},
        {"unknown option",
         {"verify", description, "--fast", "1"},
         kExitUsage,
         "unknown option --fast"},
        {"output overwrites the stub",
         {"build", description, "--stub", stub_.string(), "-o", stub_.string()},
         kExitFailed,
         "is an input of the build"},
        {"output overwrites a payload file",
         {"build", description, "--stub", stub_.string(), "-o", (dir_ / "a.bin").string()},
         kExitFailed,
         "is a payload file of the package"},
        {"inspect writes over the setup file",
         {"inspect", (dir_ / "good.exe").string(), "-o", (dir_ / "good.exe").string()},
         kExitUsage,
         "would overwrite the setup file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Code, Run(c.Args));
        EXPECT_NE(std::string::npos, err_.find(c.Message))
            << "expected a message with: " << c.Message << "\nactual: " << err_;
    }
    EXPECT_EQ(good_, Read(dir_ / "good.exe"));
    EXPECT_EQ(std::string(100, 'a'), Read(dir_ / "a.bin"));
}

// A package from another tool may install two names that differ only in case; extracted into a
// folder that ignores case, the second would overwrite the first, so it goes into a folder of
// its own, in any alphabet of the code page.
TEST_F(Commands, InspectExtractsNamesDifferingInCaseApart) {
    const auto cp1251 = [](const char* utf8) { return ValueOf(Utf8ToCp1251(utf8)); };
    ScriptBuilder script = InstallableScript();
    script.Set(Line::ProgramName, "Demo")
        .AddFile(cp1251("Часы.exe"), "first")
        .AddFile(cp1251("ЧАСЫ.EXE"), "second")
        .AddFile("LICENCE.TXT", "third")
        .SetLicense("terms");
    Write("other.exe", script.SetupFile("MZ stub"));
    ASSERT_EQ(kExitOk,
              Run({"inspect", (dir_ / "other.exe").string(), "--extract", (dir_ / "out").string()}))
        << err_;
    struct Case {
        const char* Name;
        const char* Content;
    } cases[] = {
        {"Часы.exe", "first"},
        {"file-2/ЧАСЫ.EXE", "second"},
        {"LICENCE.TXT", "third"},
        {"licence-1.txt", "terms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Content, Read(dir_ / "out" / PathFromUtf8(c.Name)));
    }
}
