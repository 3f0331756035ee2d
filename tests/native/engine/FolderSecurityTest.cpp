// The DACL of the folders setup creates outside the system's protected folders, and the test of
// where a folder stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/engine/FolderSecurity.h"
#include "tests/support/Cp1251Text.h"

namespace {

// Rights of the entry whose trustee text matches exactly, or 0 when none matches, so a missing
// trustee holds no right.
uint32_t RightsOf(const std::string& trustee) {
    for (const FolderAccess& entry : ProtectedFolderAccess()) {
        if (entry.Trustee == trustee) return entry.Rights;
    }
    return 0;
}

// SYSTEM and Administrators must hold every listed right, while Users must hold exactly the rights
// that do not change the contents, so gaining or losing any one right fails.
TEST(FolderSecurity, OnlyAdministratorsAndTheSystemMayChangeWhatIsInside) {
    using namespace file_rights;
    struct Right {
        const char* name;
        uint32_t bit;
        bool changes;  // lets its holder change or replace what is inside
    } rights[] = {
        {"list", kReadData, false},
        {"add a file", kWriteData, true},
        {"add a folder", kAppendData, true},
        {"read extended attributes", kReadExtendedAttributes, false},
        {"write extended attributes", kWriteExtendedAttributes, true},
        {"run, pass through", kExecute, false},
        {"delete what is inside", kDeleteChild, true},
        {"read attributes", kReadAttributes, false},
        {"write attributes", kWriteAttributes, true},
        {"delete", kDelete, true},
        {"read permissions", kReadControl, false},
        {"change permissions", kWriteDac, true},
        {"take ownership", kWriteOwner, true},
        {"wait on it", kSynchronize, false},
    };
    for (const Right& right : rights) {
        SCOPED_TRACE(right.name);
        EXPECT_TRUE(RightsOf("SY") & right.bit) << "SYSTEM";
        EXPECT_TRUE(RightsOf("BA") & right.bit) << "Administrators";
        EXPECT_EQ((RightsOf("BU") & right.bit) != 0, !right.changes) << "Users";
    }
    EXPECT_EQ(ProtectedFolderAccess().size(), 3u) << "nobody else has an entry";
    // The string form must match character for character, which fixes the order of the three
    // entries too.
    EXPECT_EQ(ProtectedFolderSddl(),
              "D:PAI(A;OICI;0x001F01FF;;;SY)(A;OICI;0x001F01FF;;;BA)(A;OICI;0x001200A9;;;BU)");
}

TEST(FolderSecurity, WhereAFolderStands) {
    const std::string programFiles = "C:\\Program Files";
    struct Case {
        const char* name;
        std::string folder, root;
        bool inside;
    } cases[] = {
        {"below", "C:\\Program Files\\Brisomel", programFiles, true},
        {"deeper", "C:\\Program Files\\Tolvane\\Brisomel\\", programFiles, true},
        {"the root itself", "C:\\Program Files\\", programFiles, true},
        {"root given with a separator", "C:\\Program Files\\Brisomel", "C:\\Program Files\\", true},
        {"other case", "c:\\PROGRAM FILES\\Brisomel", programFiles, true},
        {"slashes", "C:/Program Files/Brisomel", programFiles, true},
        {"Cyrillic in another case", Cp1251Text("C:\\ПРОГРАММЫ\\Ёлка"), Cp1251Text("c:\\программы"),
         true},
        // Not inside.
        {"a longer name", "C:\\Program Files (x86)\\Brisomel", programFiles, false},
        {"a name that begins the same", "C:\\Program FilesX", programFiles, false},
        {"the drive's root", "C:\\Brisomel", programFiles, false},
        {"another drive", "D:\\Program Files\\Brisomel", programFiles, false},
        {"a parent of the root", "C:\\", programFiles, false},
        {"no root", "C:\\Brisomel", "", false},
        {"a root of separators only", "C:\\Brisomel", "\\", false},
        // By its text inside, in truth elsewhere.
        {"climbs out", "C:\\Program Files\\..\\Brisomel", programFiles, false},
        {"a dot part", "C:\\Program Files\\.\\Brisomel", programFiles, false},
        {"Cyrillic letters differ", Cp1251Text("C:\\Программы"), Cp1251Text("C:\\Програмы"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAtOrInside(c.folder, c.root), c.inside)
            << "folder " << c.folder << ", root " << c.root;
    }
}

// A folder needs the protected DACL unless it is at or inside one of the given system folders;
// other drives, other system-drive folders and network paths all need it.
TEST(FolderSecurity, ProtectedOutsideTheSystemsProtectedFolders) {
    const std::vector<std::string> system{"C:\\Program Files", "C:\\Program Files (x86)",
                                          "C:\\Windows"};
    struct Case {
        const char* folder;
        bool needs;
    } cases[] = {
        {"C:\\Program Files\\Brisomel\\", false}, {"C:\\Program Files (x86)\\Brisomel\\", false},
        {"C:\\Windows\\Brisomel\\", false},       {"C:\\Brisomel\\", true},
        {"D:\\Apps\\Brisomel\\", true},           {"C:\\ProgramData\\Brisomel\\", true},
        {"\\\\server\\share\\Brisomel\\", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(NeedsProtectedDacl(c.folder, system), c.needs);
    }
    EXPECT_TRUE(NeedsProtectedDacl("C:\\Program Files\\Brisomel\\", {}))
        << "with no protected folder known, every folder is protected";
}

}  // namespace
