// The tests' script builder against the reader: the script it hands to a test is the one the
// loader reads from the body it writes, so a test may give the engine the one and the package
// copy the other.
#include <gtest/gtest.h>

#include <string>

#include "format/ScriptReader.h"
#include "tests/support/ExamplePackage.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

// Each builder must give the same script two ways: directly from Script(), and through
// ReadPackageScript over Body(). The last case changes entries after adding them, so Body() must
// carry the changed values; its shortcut place is given as raw cp1251 bytes.
TEST(ScriptBuilder, ScriptIsWhatTheReaderReadsFromTheBody) {
    struct Case {
        const char* name;
        ScriptBuilder builder;
    } cases[] = {
        {"no entries", ScriptBuilder()},
        {"the example package", ExamplePackage()},
        {"licence", ScriptBuilder().SetLicense("Licence\r\nAgreement")},
        {"one entry of each kind, changed afterwards",
         ScriptBuilder()
             .AddRegistry("HKEY_CURRENT_USER", "Software\\Test", "Name", "1", "DWORD")
             .AddShortcut("\xCF\xF3\xF1\xEA", "Link", "a.exe")
             .AddFile("a.exe", "abc", "1")
             .AddFile("b.txt", "")
             .SetEntry(0, RegistryLine::ValueData, "2")
             .SetEntry(0, ShortcutLine::Arguments, "/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackageScript built = c.builder.Script();
        const PackageScript read = ValueOf(ReadPackageScript(c.builder.Body()));
        EXPECT_EQ(built.HeaderLines, read.HeaderLines);
        EXPECT_EQ(built.RegistryLines, read.RegistryLines);
        EXPECT_EQ(built.ShortcutLines, read.ShortcutLines);
        EXPECT_EQ(built.FileLines, read.FileLines);
        EXPECT_EQ(built.LicenseText, read.LicenseText);
        EXPECT_EQ(built.ScriptLength, read.ScriptLength);
    }
}

// FileCount follows AddFileEntry until Set gives it a value of its own. Script() then keeps that
// value though only two entries exist, so a test can build a count that disagrees with its list.
TEST(ScriptBuilder, CountsFollowTheEntriesUntilSetOtherwise) {
    ScriptBuilder builder;
    builder.AddFileEntry("a", "0").AddFileEntry("b", "0");
    EXPECT_EQ(builder.Get(Line::FileCount), "2");
    builder.Set(Line::FileCount, "9");
    EXPECT_EQ(builder.Script().Header(Line::FileCount), "9") << "a damaged count is kept";
    EXPECT_EQ(builder.Get(Line::RegistryCount), "0");
}

// SetFileBytes replaces an entry's bytes in place in the payload and rewrites its size: entry 0
// becomes "wxyz" with size 4, and entry 2 becomes "q" with size 1. The entry added without bytes
// keeps size 7 and adds nothing to the payload.
TEST(ScriptBuilder, FileBytesSetLaterKeepTheirPlaceInThePayload) {
    ScriptBuilder builder;
    builder.AddFile("a", "abc").AddFileEntry("b", "7").AddFile("c", "de");
    builder.SetFileBytes(0, "wxyz").SetFileBytes(2, "q");
    EXPECT_EQ(builder.Payload(), "wxyzq");
    const PackageScript script = builder.Script();
    EXPECT_EQ(script.Entry(0, FileLine::FileSize), "4");
    EXPECT_EQ(script.Entry(1, FileLine::FileSize), "7") << "an entry without bytes stays";
    EXPECT_EQ(script.Entry(2, FileLine::FileSize), "1");
}

}  // namespace
