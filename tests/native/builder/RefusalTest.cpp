// Every value that cannot go into a setup file is refused with the description's line.
#include "tests/native/builder/BuilderFixture.h"
#include "tools/Commands.h"

namespace {

struct Case {
    const char* What;
    const char* Description;
    const char* Message;  // part of what packsetup prints
};

const Case kCases[] = {
    // The description's own syntax.
    {"key before any section", "program_name = Demo\n",
     "demo.ini:1: \"program_name\" stands before the first [section]"},
    {"line without =", "[package]\nprogram_name Demo\n", "demo.ini:2: expected \"key = value\""},
    {"CR inside a line", "[package]\nprogram_name = De\rmo\n", "demo.ini:2: a CR inside a line"},
    {"unknown section", "[package]\nprogram_name = Demo\n[files]\n",
     "demo.ini:3: unknown section [files]"},
    {"unknown key", "[package]\nprogram_name = Demo\n[heading]\ncolor = #FFFFFF\n",
     "demo.ini:4: unknown key \"color\" in [heading]; it may hold show, text, font_size"},
    {"key given twice", "[package]\nprogram_name = Demo\nprogram_name = Other\n",
     "demo.ini:3: \"program_name\" is given twice in [package] (first on line 2)"},
    {"section given twice", "[package]\nprogram_name = Demo\n[wizard]\n[wizard]\n",
     "demo.ini:4: [wizard] is given twice (first on line 3)"},
    {"no program name", "[wizard]\ncaption = x\n", "demo.ini: [package] needs program_name"},
    {"required entry key missing", "[package]\nprogram_name = Demo\n[registry]\nroot = HKLM\n",
     "demo.ini:3: [registry] needs key"},
    {"required entry key empty",
     "[package]\nprogram_name = Demo\n[shortcut]\nname =\ntarget = x.exe\n",
     "demo.ini:4: [shortcut] name: a value is required"},

    // Texts that the script cannot hold.
    {"character outside cp1251", "[package]\nprogram_name = Demo \xE2\x9C\x93\n",
     "demo.ini:2: [package] program_name: The character U+2713 has no byte"},
    {"Ctrl+Z", "[package]\nprogram_name = Demo\n[wizard]\ncaption = a\x1a b\n",
     "demo.ini:4: [wizard] caption: the value holds Ctrl+Z (byte 26)"},
    {"path longer than setup reads",
     "[package]\nprogram_name = Demo\n[start]\nprogram = %ProgDr%\\"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.exe\n",
     "demo.ini:4: [start] program: the value is 272 characters long; setup cuts paths to 255"},

    // Values of the wrong form.
    {"colour", "[package]\nprogram_name = Demo\n[heading]\ncolour = blue\n",
     "demo.ini:4: [heading] colour: \"blue\" is not a colour"},
    {"colour named in Russian", "[package]\nprogram_name = Демо\n[heading]\ncolour = синий\n",
     "demo.ini:4: [heading] colour: \"синий\" is not a colour"},
    {"system colour name", "[package]\nprogram_name = Demo\n[heading]\ncolour = system:pink\n",
     "demo.ini:4: [heading] colour: \"system:pink\" is not a colour"},
    {"flag", "[package]\nprogram_name = Demo\n[heading]\nbold = maybe\n",
     "demo.ini:4: [heading] bold: \"maybe\" is neither yes nor no"},
    {"font size", "[package]\nprogram_name = Demo\n[credits]\nfont_size = 10.5\n",
     "demo.ini:4: [credits] font_size: \"10.5\" is not a 32-bit integer"},
    {"gradient direction",
     "[package]\nprogram_name = Demo\n[background]\ngradient_direction = up\n",
     "demo.ini:4: [background] gradient_direction: \"up\" is neither vertical nor horizontal"},
    {"registry root",
     "[package]\nprogram_name = Demo\n[registry]\nroot = HKEY_LOCAL\nkey = Software\n",
     "demo.ini:4: [registry] root: \"HKEY_LOCAL\" is not a registry root"},
    {"registry type",
     "[package]\nprogram_name = Demo\n[registry]\nroot = HKCU\nkey = Software\ntype = REG_SZ\n",
     "demo.ini:6: [registry] type: \"REG_SZ\" is not a value type"},
    {"DWORD data",
     "[package]\nprogram_name = Demo\n[registry]\nroot = HKCU\nkey = Software\ntype = DWORD\n"
     "data = ten\n",
     "demo.ini:7: [registry] data: \"ten\" is not a 32-bit integer, as DWORD data must be"},
    {"shortcut place",
     "[package]\nprogram_name = Demo\n[shortcut]\nplace = taskbar\nname = x\ntarget = x.exe\n",
     "demo.ini:4: [shortcut] place: \"taskbar\" is not a shortcut place"},
    {"file attributes",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nattributes = secret\n",
     "demo.ini:5: [file] attributes: \"secret\" is not a file attribute"},

    {"uninstaller folder that is no full path",
     "[package]\nprogram_name = Demo\n[uninstall]\nuser_data_folder = Data\n",
     "demo.ini:4: [uninstall] user_data_folder: \"Data\" is not a full path"},
    {"uninstaller program to close with a folder",
     "[package]\nprogram_name = Demo\n[uninstall]\nclose_program = bin\\Demo.exe\n",
     "demo.ini:4: [uninstall] close_program: \"bin\\Demo.exe\" must be a file name alone"},

    // Payload files and the names they are installed under.
    {"missing payload file", "[package]\nprogram_name = Demo\n[file]\nsource = missing.bin\n",
     "demo.ini:4: [file] source: no such file: "},
    {"file installed twice",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\n[file]\nsource = a.bin\nname = "
     "A.BIN\n",
     "demo.ini:7: [file] name: \"A.BIN\" is installed twice (first on line 4)"},
    // Windows' file systems ignore the case of every letter, Cyrillic included.
    {"file installed twice, Cyrillic names differing in case",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Часы.exe\n[file]\nsource = "
     "a.bin\nname = ЧАСЫ.EXE\n",
     "demo.ini:8: [file] name: \"ЧАСЫ.EXE\" is installed twice (first on line 5)"},
    {"file installed twice, ё against Ё in a folder's name",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = ёлка\\a.bin\n[file]\n"
     "source = a.bin\nname = ЁЛКА\\a.bin\n",
     "demo.ini:8: [file] name: \"ЁЛКА\\a.bin\" is installed twice (first on line 5)"},
    // A name that one entry installs as a file and another as a folder: setup could make
    // only one of them.
    {"file, then a file inside it",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = a\n[file]\nsource = "
     "a.bin\nname = A\\b.txt\n",
     "demo.ini:8: [file] name: \"A\\b.txt\" is installed inside \"A\" as a folder, but \"a\" "
     "(line 5) is installed as a file"},
    {"file inside a folder, then a file of the folder's name",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = A\\b.txt\n[file]\nsource "
     "= a.bin\nname = a\n",
     "demo.ini:8: [file] name: \"a\" is installed as a file, but \"A\\b.txt\" (line 5) is "
     "installed inside it as a folder"},
    {"file two folders down, then a file of the outer folder's name",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Data\\Sub\\c.bin\n[file]\n"
     "source = a.bin\nname = DATA\n",
     "demo.ini:8: [file] name: \"DATA\" is installed as a file, but \"Data\\Sub\\c.bin\" (line "
     "5) is installed inside it as a folder"},
    {"Cyrillic file, then a file inside it in another case",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Данные\\Ёж\n[file]\n"
     "source = a.bin\nname = ДАННЫЕ\\ёЖ\\b.txt\n",
     "demo.ini:8: [file] name: \"ДАННЫЕ\\ёЖ\\b.txt\" is installed inside \"ДАННЫЕ\\ёЖ\" as a "
     "folder, but \"Данные\\Ёж\" (line 5) is installed as a file"},
    {"parent folder",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = ..\\..\\Windows\\x.dll\n",
     "demo.ini:5: [file] name: \"..\\..\\Windows\\x.dll\" is not a path inside the install folder"},
    {"drive", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = C:\\x.dll\n",
     "demo.ini:5: [file] name: \"C:\\x.dll\" is not a path inside"},
    {"drive-relative", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = c:x.dll\n",
     "demo.ini:5: [file] name: \"c:x.dll\" is not a path inside"},
    {"alternate stream", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = a.txt:s\n",
     "demo.ini:5: [file] name: \"a.txt:s\" is not a path inside"},
    {"leading backslash",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = \\x.dll\n",
     "demo.ini:5: [file] name: \"\\x.dll\" is not a path inside"},
    {"leading slash", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = /x.dll\n",
     "demo.ini:5: [file] name: \"/x.dll\" is not a path inside"},
    {"empty component", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = a\\\\b\n",
     "demo.ini:5: [file] name: \"a\\\\b\" is not a path inside"},
    {"trailing separator",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Data\\\n",
     "demo.ini:5: [file] name: \"Data\\\" is not a path inside"},
    {"component ending in a dot",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Data.\\a\n",
     "demo.ini:5: [file] name: \"Data.\\a\" is not a path inside"},
    {"component ending in a blank",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = \"a.bin \"\n",
     "demo.ini:5: [file] name: \"a.bin \" is not a path inside"},
    {"control character", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = a\tb\n",
     "demo.ini:5: [file] name: \"a\tb\" is not a path inside"},
    // setup makes sub-folders at "\" only and refuses "/" at load, so the builder does too
    {"slash between folders",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Data/a.bin\n",
     "demo.ini:5: [file] name: \"Data/a.bin\" is not a path inside"},
    {"Cyrillic name above the install folder",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = ..\\Часы.exe\n",
     "demo.ini:5: [file] name: \"..\\Часы.exe\" is not a path inside"},
    {"device name", "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = nul.txt\n",
     "demo.ini:5: [file] name: \"nul.txt\" is not a path inside"},
    {"device name as a folder",
     "[package]\nprogram_name = Demo\n[file]\nsource = a.bin\nname = Data\\COM1\\a.bin\n",
     "demo.ini:5: [file] name: \"Data\\COM1\\a.bin\" is not a path inside"},

    // The uninstall entry's name, a key below the system's Uninstall key.
    {"empty uninstall name", "[package]\nprogram_name = Demo\n[uninstall]\nname =\n",
     "demo.ini:4: [uninstall] name: \"\" cannot name the uninstall entry"},
    {"uninstall name with a blank at its end",
     "[package]\nprogram_name = Demo\n[uninstall]\nname = \"Demo \"\n",
     "demo.ini:4: [uninstall] name: \"Demo \" cannot name the uninstall entry"},
    {"uninstall name with a trailing backslash",
     "[package]\nprogram_name = Demo\n[uninstall]\nname = Tolvane\\\n",
     "demo.ini:4: [uninstall] name: \"Tolvane\\\" cannot name the uninstall entry"},
    {"uninstall name with a parent part",
     "[package]\nprogram_name = Demo\n[uninstall]\nname = ..\\Run\n",
     "demo.ini:4: [uninstall] name: \"..\\Run\" cannot name the uninstall entry"},
    // A key below a key of its own never shows in the system's list of programs.
    {"uninstall name below a key of its own",
     "[package]\nprogram_name = Demo\n[uninstall]\nname = a\\b\n",
     "demo.ini:4: [uninstall] name: \"a\\b\" cannot name the uninstall entry: not empty and not "
     "\"..\", no blank at either end, no control characters and no backslash"},
    {"Cyrillic uninstall name with a parent part",
     "[package]\nprogram_name = Demo\n[uninstall]\nname = ..\\Удалить\n",
     "demo.ini:4: [uninstall] name: \"..\\Удалить\" cannot name the uninstall entry"},
    {"uninstall name taken from the program name", "[package]\nprogram_name = Demo\\\n",
     "demo.ini:2: [uninstall] name: \"Demo\\\" cannot name the uninstall entry"},

    // The licence text, which the script holds scrambled on one line.
    {"licence missing", "[package]\nprogram_name = Demo\n[licence]\nfile = none.txt\n",
     "demo.ini:4: [licence] file: no such file: "},
    {"licence character outside cp1251",
     "[package]\nprogram_name = Demo\n[licence]\nfile = bad-char.txt\n",
     "bad-char.txt' line 2: The character U+2713 has no byte"},
    {"licence byte that scrambles to a CR",
     "[package]\nprogram_name = Demo\n[licence]\nfile = scrambles-to-cr.txt\n",
     "demo.ini:4: [licence] file: 'scrambles-to-cr.txt' line 3: the control character 1 cannot be "
     "stored in a scrambled licence"},
    {"licence byte that scrambles to byte 26",
     "[package]\nprogram_name = Demo\n[licence]\nfile = scrambles-to-eof.txt\n",
     "line 1: the control character 14 cannot be stored in a scrambled licence"},
};

}  // namespace

TEST_F(BuilderTest, RefusesWhatCannotGoIntoTheSetupFile) {
    Write("a.bin", "payload");
    Write("bad-char.txt", "first\nsecond \xE2\x9C\x93\n");
    Write("scrambles-to-cr.txt", "one\r\ntwo\r\nthree \x01\r\n");
    Write("scrambles-to-eof.txt", "\x0e");
    const auto stub = Write("setup.exe", "MZ stub");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.What);
        const auto description = Write("demo.ini", c.Description);
        EXPECT_EQ(kExitFailed, Run({"build", description.string(), "--stub", stub.string(), "-o",
                                    (dir_ / "out.exe").string()}));
        EXPECT_NE(std::string::npos, err_.find(c.Message))
            << "expected a message with: " << c.Message << "\nactual: " << err_;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.exe"));
    }
}

TEST_F(BuilderTest, AcceptsAnyUninstallNameWhenNoUninstallInformationIsWritten) {
    const auto stub = Write("setup.exe", "MZ stub");
    const auto description =
        Write("demo.ini",
              "[package]\nprogram_name = Demo\n[install]\nwrite_uninstall = no\n"
              "[uninstall]\nname =\n");
    EXPECT_EQ(0, Run({"build", description.string(), "--stub", stub.string(), "-o",
                      (dir_ / "out.exe").string()}))
        << err_;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out.exe"));
}

// Only a whole folder name clashes with a file: a file named like the start of a folder's
// name, and files sharing a folder in any case, are fine.
TEST_F(BuilderTest, AcceptsFilesThatShareAFolderOrBeginLikeOne) {
    Write("a.bin", "payload");
    const auto stub = Write("setup.exe", "MZ stub");
    const auto description = Write("demo.ini",
                                   "[package]\nprogram_name = Demo\n"
                                   "[file]\nsource = a.bin\nname = Data\\a.bin\n"
                                   "[file]\nsource = a.bin\nname = DATA\\Sub\\b.bin\n"
                                   "[file]\nsource = a.bin\nname = Dat\n"
                                   "[file]\nsource = a.bin\nname = Data.bin\n"
                                   "[file]\nsource = a.bin\nname = Данные\\ёж.bin\n"
                                   "[file]\nsource = a.bin\nname = ДАННЫЕ\\Ёж\n");
    EXPECT_EQ(kExitOk, Run({"build", description.string(), "--stub", stub.string(), "-o",
                            (dir_ / "out.exe").string()}))
        << err_;
}

// A payload over the format's 2 GiB is refused before anything is written, and a build that
// fails leaves the output that was there before as it was. The big files are sparse: they
// take no room on the disk and no time to make.
TEST_F(BuilderTest, RefusesPayloadsOverTheLimitAndKeepsTheOldOutput) {
    const auto stub = Write("setup.exe", "MZ stub");
    const auto sparse = [&](const std::string& name, uint64_t size) {
        const auto path = Write(name, "");
        std::filesystem::resize_file(path, size);
    };
    constexpr uint64_t kGiB = uint64_t{1} << 30;
    sparse("over.bin", 2 * kGiB);         // one byte more than a package's largest file
    sparse("largest.bin", 2 * kGiB - 1);  // fits alone, with nothing else
    sparse("half.bin", kGiB);
    struct Case {
        const char* What;
        const char* Files;  // the [file] sections
        const char* Message;
    } cases[] = {
        {"one file over the limit", "[file]\nsource = over.bin\n",
         "demo.ini:4: [file] source: the file is larger than 2 GiB"},
        {"the largest file and the script", "[file]\nsource = largest.bin\n",
         "the package is too large: script and payload together must stay below 2 GiB"},
        {"two files that are too large together",
         "[file]\nsource = half.bin\n[file]\nsource = half.bin\nname = again.bin\n",
         "the package is too large: script and payload together must stay below 2 GiB"},
    };
    const std::string kEarlier = "the setup file of an earlier build";
    const auto output = Write("out.exe", kEarlier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto description =
            Write("demo.ini", std::string("[package]\nprogram_name = Demo\n") + c.Files);
        EXPECT_EQ(kExitFailed, Run({"build", description.string(), "--stub", stub.string(), "-o",
                                    output.string()}));
        EXPECT_NE(std::string::npos, err_.find(c.Message))
            << "expected a message with: " << c.Message << "\nactual: " << err_;
        // By size first: a build that went through would have written gigabytes.
        ASSERT_EQ(std::filesystem::file_size(output), kEarlier.size());
        EXPECT_EQ(Read(output), kEarlier);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.exe.partial"));
    }
}
