// Description -> setup file -> setup's own reader, and setup file -> inspect -> the same
// description.
#include <vector>

#include "format/PayloadDigest.h"
#include "format/ScriptReader.h"
#include "format/SetupFile.h"
#include "tests/native/builder/BuilderFixture.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "tools/Commands.h"

namespace {

// Deterministic filler bytes: byte i is (i * 131 + seed) mod 251, so seed 1 starts 1, 132, 12.
// Each seed gives different contents, which lets a swapped or misplaced file show up as a
// mismatch.
std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
    return bytes;
}

// Everything the loader-side code recovers from one setup file: the whole file, where the package
// body sits, the parsed script and the bytes that follow the script.
struct ReadBack {
    std::string File;
    PackageLocation Location;
    PackageScript Script;
    std::string Payload;
};

// Reads a setup file as the loader does. LocatePackage gives the body's offset and size, the
// script is parsed from the start of the body, and the rest of the body after ScriptLength bytes
// is taken as the payload.
ReadBack ReadWithLoaderCode(const std::string& file) {
    ReadBack result{file, ValueOf(LocatePackage(file)), {}, {}};
    const std::string body = file.substr(result.Location.BodyOffset, result.Location.BodySize);
    result.Script = ValueOf(ReadPackageScript(body));
    // ScriptLength counts only the script bytes at the head of the body, so this remainder should
    // be the payload files laid end to end, in the order of the file list.
    result.Payload = body.substr(static_cast<size_t>(result.Script.ScriptLength));
    return result;
}

// The text form of the SHA-256 of the given bytes, as the banner line carries it after "sha256:".
std::string DigestOf(const std::string& bytes) {
    Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return DigestText(hash.Finish());
}

// The script stores CP1251 bytes, so each UTF-8 literal is converted before it is compared with
// the reader's lines.
std::vector<std::string> Cp1251Lines(std::initializer_list<const char*> utf8) {
    std::vector<std::string> lines;
    for (const char* line : utf8) lines.push_back(Cp1251Text(line));
    return lines;
}

}  // namespace

class RoundTrip : public BuilderTest {
protected:
    // Writes three payload files of 5000, 3000 and 326 bytes, each from its own seed. The stub is
    // "MZ" plus 999 bytes, 1001 in all; the first test relies on that length.
    void SetUp() override {
        BuilderTest::SetUp();
        brisomel_ = Pattern(5000, 1);
        uninstall_ = Pattern(3000, 2);
        cursor_ = Pattern(326, 3);
        Write("payload/Brisomel.exe", brisomel_);
        Write("payload/Uninstall.exe", uninstall_);
        Write("payload/Chk.dll", cursor_);
        stub_ = Write("setup.exe", "MZ" + Pattern(999, 4));
    }

    // The payload from the build, the licence from beside the description.
    int BuildExample(const std::filesystem::path& output) {
        return Run({"build", ExampleDescription().string(), "--payload-dir",
                    (dir_ / "payload").string(), "--payload-dir",
                    ExampleDescription().parent_path().string(), "--stub", stub_.string(), "-o",
                    output.string()});
    }

    // The exact bytes written in SetUp, kept so that tests can compare the payload and the stub
    // against them.
    std::string brisomel_, uninstall_, cursor_;
    std::filesystem::path stub_;
};

// The example description gives the lines of the sample package that installs the clock,
// and the loader finds every list, ScriptLength and each payload file where they were put.
TEST_F(RoundTrip, ExamplePackageReadsBackAsTheClockPackage) {
    ASSERT_EQ(kExitOk, BuildExample(dir_ / "out.exe")) << err_;
    const ReadBack back = ReadWithLoaderCode(Read(dir_ / "out.exe"));
    const PackageScript& script = back.Script;

    // Whatever the stub length, the finished file must end on a multiple of 8 bytes.
    EXPECT_EQ(0u, back.File.size() % 8) << "file length " << back.File.size();
    // The 1001 stub bytes come first, unchanged. Everything between the stub's end and BodyOffset
    // must be zero bytes.
    EXPECT_EQ(Read(stub_), back.File.substr(0, 1001));
    EXPECT_EQ(std::string(back.Location.BodyOffset - 1001, '\0'),
              back.File.substr(1001, back.Location.BodyOffset - 1001));

    struct Expected {
        Line Name;
        std::string Value;
    } expected[] = {
        // The builder's banner, and the digest of the payload bytes.
        {Line::Banner, "packsetup sha256:" + DigestOf(brisomel_ + uninstall_ + cursor_)},
        {Line::ShowBackground, "1"},
        {Line::BackgroundGradient, "1"},
        {Line::BackgroundColor, "8388608"},
        {Line::GradientFirstColor, "16744448"},
        {Line::GradientSecondColor, "65280"},
        {Line::ShowLabel1, "1"},
        {Line::ShowLabel2, "1"},
        {Line::Label1Text, "начинаем Ынсталляцию :-)"},
        {Line::Label1FontSize, "28"},
        {Line::Label1FontName, "Arial"},
        {Line::Label1Color, "16776960"},
        {Line::Label1Charset, "204"},
        {Line::Label1Bold, "1"},
        {Line::Label1Italic, "1"},
        {Line::Label1Underline, "0"},
        {Line::Label1StrikeOut, "0"},
        {Line::Label2FontSize, "10"},
        {Line::Label2FontName, "MS Sans Serif"},
        {Line::Label2Color, "16777215"},
        {Line::Label2Charset, "1"},
        {Line::Label2Bold, "0"},
        {Line::WizardCaption, "Установка программы Brisomel"},
        {Line::ProgramName, "Brisomel"},
        {Line::ShowLicense, "1"},
        {Line::LicenseFontSize, "8"},
        {Line::LicenseFontName, "MS Sans Serif"},
        {Line::LicenseColor, "-16777208"},
        {Line::LicenseCharset, "1"},
        {Line::RunAtStart, "0"},
        {Line::StartProgram, ""},
        {Line::RunAtFinish, "1"},
        {Line::FinishProgram, "%ProgDr%\\Brisomel.exe"},
        {Line::FinishParameters, ""},
        {Line::OfferRunCheck, "0"},
        {Line::RunCheckProgram, ""},
        {Line::VerticalGradient, "1"},
        {Line::WriteRegistry, "1"},
        {Line::RegistryCount, "1"},
        {Line::OfferReadmeCheck, "0"},
        {Line::ReadmeFile, ""},
        {Line::CreateShortcuts, "1"},
        {Line::ShortcutCount, "3"},
        {Line::UninstallName, "Brisomel"},
        {Line::WriteUninstallInfo, "1"},
        {Line::FileCount, "3"},
        {Line::InstallFolder, "%ProgFs%\\Brisomel"},
        {Line::UninstallOption1, "1"},
        {Line::UninstallOption2, "0"},
        {Line::UninstallOption3, " "},
        {Line::UninstallOption4, "Brisomel.exe"},
        {Line::OfferRestart, "0"},
        {Line::RestartMode, "1"},
    };
    // The reader must produce exactly kHeaderLineCount header lines. The loop below then checks
    // each named line, and the trace names the failing line's number.
    ASSERT_EQ(static_cast<size_t>(kHeaderLineCount), script.HeaderLines.size());
    for (const Expected& line : expected) {
        SCOPED_TRACE("header line " + std::to_string(LineNumber(line.Name)));
        EXPECT_EQ(Cp1251Text(line.Value), script.Header(line.Name));
    }
    // One registry entry of five lines, matching RegistryCount "1".
    EXPECT_EQ(
        Cp1251Lines({"HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                     "Brisomel", "\"%ProgDr%\\Brisomel.exe\"", "String"}),
        script.RegistryLines);
    // Three shortcut entries of six lines each, matching ShortcutCount "3".
    EXPECT_EQ(Cp1251Lines({"Пуск->Программы", "Brisomel", "Brisomel.exe", "", "", "Часы Brisomel",
                           "Рабочий стол", "Brisomel", "Brisomel.exe", "", "", "Часы Brisomel",
                           "Пуск->Программы", "Удалить", "Uninstall.exe", "", "",
                           "Удалить программу Brisomel"}),
              script.ShortcutLines);
    // The licence, with CR LF line breaks, holds "ю", which scrambles to an LF.
    std::string licence;
    // licence.txt on disk uses bare LF breaks, while the loader sees CR LF, so each LF is widened
    // before the comparison.
    for (char c : Read(ExampleDescription().parent_path() / "licence.txt")) {
        licence += c == '\n' ? "\r\n" : std::string(1, c);
    }
    EXPECT_EQ(Cp1251Text(licence), script.LicenseText);
    // The raw header line keeps the scrambled text, while LicenseText holds it decoded. The LF
    // inside the header line must therefore not have split the line.
    EXPECT_NE(std::string::npos, script.Header(Line::LicenseText).find('\n'));
    // Three lines per file: name, byte size and attribute number. The sizes are the 5000, 3000 and
    // 326 bytes written in SetUp.
    EXPECT_EQ(Cp1251Lines({"Brisomel.exe", "5000", "32", "Uninstall.exe", "3000", "32", "Chk.dll",
                           "326", "32"}),
              script.FileLines);
    // The payload is the three files concatenated in file-list order, with nothing between them.
    EXPECT_EQ(brisomel_ + uninstall_ + cursor_, back.Payload);
}

// What inspect prints builds the same setup file again, and prints itself back.
TEST_F(RoundTrip, InspectGivesTheDescriptionBack) {
    ASSERT_EQ(kExitOk, BuildExample(dir_ / "first.exe")) << err_;
    ASSERT_EQ(kExitOk, Run({"inspect", (dir_ / "first.exe").string()})) << err_;
    const std::string printed = out_;
    // Comments do not survive into the setup file, so both texts are compared with comments
    // stripped.
    EXPECT_EQ(WithoutComments(Read(ExampleDescription())), WithoutComments(printed));

    std::filesystem::create_directories(dir_ / "again");
    // --extract writes the payload files out and -o writes the printed description, so the second
    // build can run from these alone.
    ASSERT_EQ(kExitOk,
              Run({"inspect", (dir_ / "first.exe").string(), "--extract",
                   (dir_ / "extracted").string(), "-o", (dir_ / "again" / "package.ini").string()}))
        << err_;
    ASSERT_EQ(kExitOk, Run({"build", (dir_ / "again" / "package.ini").string(), "--stub",
                            stub_.string(), "-o", (dir_ / "second.exe").string()}))
        << err_;
    // Byte-for-byte equality shows that inspect lost nothing the builder writes.
    EXPECT_EQ(Read(dir_ / "first.exe"), Read(dir_ / "second.exe"));
}

// Values that need quoting, a licence, sub-folders, an empty file and odd but valid values
// survive build -> inspect --extract -> build unchanged.
TEST_F(RoundTrip, UnusualValuesSurviveTheRoundTrip) {
    // A BOM, mixed LF and CR LF breaks, a tab and guillemets. The loader should see the BOM gone
    // and every break as CR LF.
    Write("src/licence.txt", "\xEF\xBB\xBFЛицензия\nПервая строка\r\n\tвторая «строка»\n");
    Write("src/data/a.wav", Pattern(70000, 5));
    // An empty file still gets a file entry but adds no payload bytes. It is therefore absent from
    // the banner digest and from the payload.
    Write("src/empty.txt", "");
    Write("src/tool.exe", Pattern(17, 6));
    // Each line tests a conversion. Examples: a quoted banner keeps its spaces, a lone quote is a
    // value, ""Team"" keeps the inner quotes, and a leading ";" is text. Also system:23 and $1C
    // are given in other notations, and there are two [registry] sections, the second with
    // defaults.
    const auto description = Write("src/demo.ini", R"(
[package]
program_name = Demo
banner = " built by hand "
[wizard]
author = ""Team""
caption = "
[heading]
text = ;not a comment = really
colour = system:23
font_size = $1C
[credits]
colour = -16777000
charset = 0
[licence]
file = licence.txt
[finish]
restart_mode = forced
offer_restart = yes
readme = Read me.txt
[background]
gradient = no
gradient_direction = horizontal
colour = -16777216
[uninstall]
user_data_folder = %ProgDr%\Data
close_program =
[registry]
root = hkcu
key = Software\Demo
type = dword
data = $10
[registry]
root = HKEY_CLASSES_ROOT
key = .demo
[shortcut]
place = Рабочий стол
name = Demo
target = Sub\tool.exe
[file]
source = data\a.wav
name = Data\Sounds\a.wav
attributes = readonly, hidden
[file]
source = empty.txt
attributes = 8224
[file]
source = tool.exe
name = Sub\tool.exe
attributes = normal
)");
    ASSERT_EQ(kExitOk, Run({"build", description.string(), "--stub", stub_.string(), "-o",
                            (dir_ / "first.exe").string()}))
        << err_;
    ASSERT_EQ(kExitOk, Run({"inspect", (dir_ / "first.exe").string(), "--extract",
                            (dir_ / "out").string(), "-o", (dir_ / "out.ini").string()}))
        << err_;
    const std::string printed = Read(dir_ / "out.ini");
    ASSERT_EQ(kExitOk, Run({"build", (dir_ / "out.ini").string(), "--stub", stub_.string(), "-o",
                            (dir_ / "second.exe").string()}))
        << err_;
    // Rebuilding from what inspect printed must give the identical file.
    EXPECT_EQ(Read(dir_ / "first.exe"), Read(dir_ / "second.exe"));
    ASSERT_EQ(kExitOk, Run({"inspect", (dir_ / "second.exe").string(), "--extract",
                            (dir_ / "out").string(), "-o", (dir_ / "again.ini").string()}))
        << err_;
    // The second inspect reuses the "out" folder and must print the same description again.
    EXPECT_EQ(printed, Read(dir_ / "again.ini"));

    // The loader sees the licence with CR LF line breaks and the values in their script forms.
    const ReadBack back = ReadWithLoaderCode(Read(dir_ / "first.exe"));
    EXPECT_EQ(Cp1251Text("Лицензия\r\nПервая строка\r\n\tвторая «строка»\r\n"),
              back.Script.LicenseText);
    // Traced conversions: $1C becomes 28. system:23 becomes -16777216 + 23 = -16777193. Horizontal
    // gives VerticalGradient "0", a readme sets OfferReadmeCheck "1", and restart_mode forced
    // becomes RestartMode "0". An empty close_program leaves UninstallOption4 empty.
    struct Expected {
        Line Name;
        std::string Value;
    } expected[] = {
        {Line::Banner, " built by hand  sha256:" + DigestOf(Pattern(70000, 5) + Pattern(17, 6))},
        {Line::BackgroundGradient, "0"},
        {Line::BackgroundColor, "-16777216"},
        {Line::Label1Text, ";not a comment = really"},
        {Line::Label1FontSize, "28"},
        {Line::Label1Color, "-16777193"},
        {Line::Label2Color, "-16777000"},
        {Line::Label2Charset, "0"},
        {Line::WizardCaption, "\""},
        {Line::AuthorText, "\"Team\""},
        {Line::ShowLicense, "1"},
        {Line::VerticalGradient, "0"},
        {Line::OfferReadmeCheck, "1"},
        {Line::ReadmeFile, "Read me.txt"},
        {Line::UninstallOption3, "%ProgDr%\\Data"},
        {Line::UninstallOption4, ""},
        {Line::OfferRestart, "1"},
        {Line::RestartMode, "0"},
    };
    for (const Expected& line : expected) {
        SCOPED_TRACE("header line " + std::to_string(LineNumber(line.Name)));
        EXPECT_EQ(Cp1251Text(line.Value), back.Script.Header(line.Name));
    }
    // hkcu expands to HKEY_CURRENT_USER, dword becomes "DWORD" and $10 stays as written. The
    // second entry gets empty name and data and the type "String".
    EXPECT_EQ(Cp1251Lines({"HKEY_CURRENT_USER", "Software\\Demo", "", "$10", "DWORD",
                           "HKEY_CLASSES_ROOT", ".demo", "", "", "String"}),
              back.Script.RegistryLines);
    // readonly, hidden gives 3, a number such as 8224 passes through, and normal gives 128. The
    // empty file keeps its own name, since no name was given.
    EXPECT_EQ(Cp1251Lines({"Data\\Sounds\\a.wav", "70000", "3", "empty.txt", "0", "8224",
                           "Sub\\tool.exe", "17", "128"}),
              back.Script.FileLines);
    EXPECT_EQ(Pattern(70000, 5) + Pattern(17, 6), back.Payload);
    // Extraction recreates the Data\Sounds sub-folders from the entry name.
    EXPECT_EQ(Pattern(70000, 5), Read(dir_ / "out" / "Data" / "Sounds" / "a.wav"));
}

// Whatever the size of the setup program, the finished file is a multiple of 8 bytes long,
// so signing appends its certificate table without padding, and the package is still found.
TEST_F(RoundTrip, SetupFileLengthIsAMultipleOfEight) {
    const auto description = Write("tiny.ini", "[package]\nprogram_name = Tiny\n");
    // Stub sizes 0 to 8 cover every remainder mod 8, the empty stub included. The same stub.exe
    // and tiny.exe paths are overwritten on each pass.
    for (size_t stubSize = 0; stubSize < 9; ++stubSize) {
        SCOPED_TRACE("setup program of " + std::to_string(stubSize) + " bytes");
        const auto stub = Write("stub.exe", Pattern(stubSize, 7));
        ASSERT_EQ(kExitOk, Run({"build", description.string(), "--stub", stub.string(), "-o",
                                (dir_ / "tiny.exe").string()}))
            << err_;
        const ReadBack back = ReadWithLoaderCode(Read(dir_ / "tiny.exe"));
        EXPECT_EQ(0u, back.File.size() % 8) << "file length " << back.File.size();
        EXPECT_EQ(Pattern(stubSize, 7), back.File.substr(0, stubSize));
        // Together with the next check, this keeps the gap between the stub and the body between 0
        // and 7 bytes.
        EXPECT_LE(stubSize, back.Location.BodyOffset);
        EXPECT_GT(stubSize + 8, back.Location.BodyOffset);
        // With no caption given, the wizard caption is built from program_name.
        EXPECT_EQ(Cp1251Text("Установка программы Tiny"), back.Script.Header(Line::WizardCaption));
    }
}
