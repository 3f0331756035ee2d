// Registry entries written into the real registry and read back with their types.
#include <gtest/gtest.h>

#include "setup/engine/RegistryEntries_win.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

const std::wstring kTestKey = L"Software\\BrisomelEngineTest";

// REG_SZ data as stored: UTF-16 with its terminating zero.
std::string Sz(const std::wstring& text) {
    // Each UTF-16 unit takes two bytes and one more unit is counted for the terminating zero, so
    // L"ab" gives (2 + 1) * 2 = 6 bytes.
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

void AddEntry(ScriptBuilder& script, const std::vector<std::string>& lines) {
    // The five lines go in the order root, key, name, data, type; at() throws std::out_of_range
    // for a shorter list rather than reading past it.
    script.AddRegistry(lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4));
}

class Registry : public ::testing::Test {
protected:
    // Both roots lose the test key before and after each test, so values left by one test cannot
    // satisfy another's checks.
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kTestKey.c_str());
        // %ProgDr% expands from this folder, trailing backslash included, so
        // "%ProgDr%\\Brisomel.exe" becomes exactly the path expected below.
        context.Folder = "C:\\Program Files\\Brisomel\\";
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kTestKey.c_str());
    }
    FakeContext context;
};

TEST_F(Registry, ValuesReadBackWithTheirTypes) {
    ScriptBuilder script = BaseScript();
    const std::string key = "Software\\BrisomelEngineTest\\Values";
    AddEntry(script, {"HKEY_LOCAL_MACHINE", "Software\\BrisomelEngineTest\\Run", "Brisomel",
                      "%ProgDr%\\Brisomel.exe", "String"});
    // Quoted, so that Windows cannot take "C:\Program" for the program.
    AddEntry(script, {"HKEY_LOCAL_MACHINE", "Software\\BrisomelEngineTest\\Run", "Quoted",
                      "\"%ProgDr%\\Brisomel.exe\" /logon", "String"});
    AddEntry(script, {"HKEY_CURRENT_USER", key, "Binary", "ABC", "Binary"});
    AddEntry(script, {"HKEY_CURRENT_USER", key, "EmptyBinary", "", "Binary"});
    AddEntry(script, {"HKEY_CURRENT_USER", key, "CyrillicBinary", Cp("Яд"), "Binary"});
    // "$FF" is read as hexadecimal 255 and stored as four little-endian bytes, FF 00 00 00.
    AddEntry(script, {"HKEY_CURRENT_USER", key, "Hex", "$FF", "DWORD"});
    // A negative number keeps its 32-bit pattern: -1 is stored as FF FF FF FF.
    AddEntry(script, {"HKEY_CURRENT_USER", key, "Minus", "-1", "DWORD"});
    // An empty name writes the key's default value.
    AddEntry(script, {"HKEY_CURRENT_USER", key, "", Cp("Часы"), "String"});
    // The leading backslash still reaches the same key, so the next entry overwrites this value
    // and "second" is what is read back.
    AddEntry(script, {"HKEY_CURRENT_USER", "\\" + key, "Twice", "first", "String"});
    AddEntry(script, {"HKEY_CURRENT_USER", key, "Twice", "second", "String"});
    AddEntry(script, {"HKEY_CURRENT_USER", key + "\\Typeless", "Nothing", "x", "string"});
    AddEntry(script, {"HKEY_CURRENT_USER", key + "\\Typeless2", "Nothing", "1", "Dword"});
    // Neither root nor type known: nothing is written and nothing reported.
    AddEntry(script, {"hkey_current_user", key + "\\Lower", "Nothing", "x", "REG_SZ"});
    {
        // The block ends the transaction's lifetime before anything is read back.
        CommittedTransaction transaction;
        ASSERT_TRUE(WriteRegistryEntries(script.Script(), context, transaction));
    }

    const std::wstring values = kTestKey + L"\\Values";
    struct Case {
        HKEY root;
        std::wstring key, name;
        DWORD type;
        std::string bytes;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, kTestKey + L"\\Run", L"Brisomel", REG_SZ,
         Sz(L"C:\\Program Files\\Brisomel\\Brisomel.exe")},
        {HKEY_LOCAL_MACHINE, kTestKey + L"\\Run", L"Quoted", REG_SZ,
         Sz(L"\"C:\\Program Files\\Brisomel\\Brisomel.exe\" /logon")},
        {HKEY_CURRENT_USER, values, L"Binary", REG_BINARY, "ABC"},
        {HKEY_CURRENT_USER, values, L"EmptyBinary", REG_BINARY, ""},
        {HKEY_CURRENT_USER, values, L"CyrillicBinary", REG_BINARY, "\xDF\xE4"},
        {HKEY_CURRENT_USER, values, L"Hex", REG_DWORD, std::string("\xFF\0\0\0", 4)},
        {HKEY_CURRENT_USER, values, L"Minus", REG_DWORD, "\xFF\xFF\xFF\xFF"},
        {HKEY_CURRENT_USER, values, L"", REG_SZ, Sz(L"\u0427\u0430\u0441\u044B")},
        {HKEY_CURRENT_USER, values, L"Twice", REG_SZ, Sz(L"second")},
    };
    // Binary data is stored as the bytes of the data text itself, with no conversion and no
    // terminator, so "ABC" reads back as those three bytes and empty data as none.
    for (const auto& c : cases) {
        SCOPED_TRACE(A(c.key + L" " + c.name));
        const auto value = ReadRegValue(c.root, c.key, c.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->Type, c.type);
        EXPECT_EQ(Hex(value->Bytes), Hex(c.bytes));
    }
    // A type in another case creates the key and writes nothing.
    for (const wchar_t* sub : {L"\\Values\\Typeless", L"\\Values\\Typeless2"}) {
        SCOPED_TRACE(A(sub));
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kTestKey + sub));
        EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kTestKey + sub, L"Nothing").has_value());
    }
    // The lower-case root is silent here only because the type is unknown too; with a known type,
    // the Failures test shows the same root reported as an error.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kTestKey + L"\\Values\\Lower"));
}

// Each case puts the bad entry between two good ones, which shows that writing stops at the
// failure: the entry before stays written and the one after is never attempted.
TEST_F(Registry, Failures) {
    struct Case {
        const char* name;
        std::vector<std::string> entry;
        std::string error;
    } cases[] = {
        {"root in lower case",
         {"hkey_current_user", "Software\\BrisomelEngineTest\\Lower", "Run", "x", "String"},
         "Failed to set data for 'Run'"},
        {"unknown root, Cyrillic value name",
         {"HKLM", "Software\\BrisomelEngineTest", Cp("Имя"), "1", "DWORD"},
         "Failed to set data for '" + Cp("Имя") + "'"},
        {"DWORD data that is no integer",
         {"HKEY_CURRENT_USER", "Software\\BrisomelEngineTest\\Bad", "N", "%ProgDr%", "DWORD"},
         "'C:\\Program Files\\Brisomel' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBuilder script = BaseScript();
        // The first entry names the test key itself, so its key exists when the bad entry is
        // reached.
        AddEntry(script,
                 {"HKEY_CURRENT_USER", "Software\\BrisomelEngineTest", "Before", "1", "String"});
        AddEntry(script, c.entry);
        AddEntry(script,
                 {"HKEY_CURRENT_USER", "Software\\BrisomelEngineTest", "After", "1", "String"});
        CommittedTransaction transaction;
        const Status written = WriteRegistryEntries(script.Script(), context, transaction);
        // A success turns into the text "(no error)", so it fails the comparison with a readable
        // message instead of passing silently.
        EXPECT_EQ(written ? "(no error)" : written.Error(), c.error);
        EXPECT_TRUE(ReadRegValue(HKEY_CURRENT_USER, kTestKey, L"Before").has_value());
        EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kTestKey, L"After").has_value());
        // The failing entries do not leave their keys behind either.
        EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kTestKey + L"\\Lower"));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
    }
}

}  // namespace
