#include "tests/wine/engine/EngineFixture.h"

#include <fstream>
#include <random>
#include <utility>

#include "common/Unique.h"
#include "setup/package/format/Cp1251.h"

PackageScript BaseScript() {
    const std::pair<Line, std::string> lines[] = {
        {Line::Banner, "packsetup"},      {Line::ProgramName, "Brisomel"},
        {Line::ProgramGroup, "Brisomel"}, {Line::WriteRegistry, "1"},
        {Line::RegistryCount, "0"},       {Line::CreateShortcuts, "1"},
        {Line::ShortcutCount, "0"},       {Line::UninstallName, Cp("Удалить Brisomel")},
        {Line::WriteUninstallInfo, "1"},  {Line::FileCount, "0"},
        {Line::UninstallOption1, "1"},    {Line::UninstallOption2, "0"},
        {Line::UninstallOption3, " "},    {Line::UninstallOption4, " "},
        {Line::RestartMode, "1"},
    };
    PackageScript script;
    script.HeaderLines.assign(kHeaderLineCount, "");
    for (const auto& [line, text] : lines) script.Header(line) = text;
    return script;
}

std::string AddFiles(PackageScript& script, const std::vector<PayloadSpec>& files) {
    std::string payload;
    for (const auto& file : files) {
        script.FileLines.push_back(file.FileName);
        script.FileLines.push_back(std::to_string(file.Bytes.size()));
        script.FileLines.push_back(file.Attributes);
        payload += file.Bytes;
    }
    script.Header(Line::FileCount) = std::to_string(script.FileLines.size() / kFileEntryLines);
    return payload;
}

PackageCopy WritePackageCopy(PackageScript& script, const std::string& payload,
                             const std::wstring& path) {
    std::string text;
    for (const auto* list :
         {&script.HeaderLines, &script.RegistryLines, &script.ShortcutLines, &script.FileLines}) {
        for (const auto& line : *list) text += line + "\r\n";
    }
    script.ScriptLength = static_cast<int32_t>(text.size());
    const auto slash = path.rfind(L'\\');
    ::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    WriteFileBytes(path, text + payload);
    return HoldPackageCopy(path, script.ScriptLength);
}

PackageCopy HoldPackageCopy(const std::wstring& path, int32_t payloadOffset) {
    PackageCopy copy;
    copy.File.Reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    copy.Path = path;
    copy.PayloadOffset = payloadOffset;
    return copy;
}

std::string RandomBytes(std::size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    return std::wstring(buffer, length);
}

std::wstring TestPackageCopyPath() {
    return TempFolder() + L"KWOR\\Tmp_Data.tmp";
}

void DeleteTree(const std::wstring& folder) {
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW((base + L"*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = base + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
    find.Reset();
    ::RemoveDirectoryW(base.c_str());
}

std::wstring FreshFolder(const wchar_t* name) {
    const std::wstring root = TempFolder() + L"engine-test\\";
    ::CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring folder = root + name + L"\\";
    DeleteTree(folder);
    return folder;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << "cannot write " << A(path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        ASSERT_TRUE(::WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr));
        done += written;
    }
}

std::wstring W(const std::string& cp1251) {
    const std::u16string text = DecodeCp1251(cp1251);
    return std::wstring(text.begin(), text.end());
}

std::string A(const std::wstring& text) {
    return EncodeCp1251(std::u16string(text.begin(), text.end()));
}

std::string Cp(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

std::optional<RegValue> ReadRegValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    UniqueKey handle;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegValue value{type, std::string(size, '\0')};
    ::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.Bytes.data()), &size);
    value.Bytes.resize(size);
    return value;
}

bool RegKeyExists(HKEY root, const std::wstring& key) {
    UniqueKey handle;
    return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) == ERROR_SUCCESS;
}

std::wstring RegString(const RegValue& value) {
    std::wstring text(reinterpret_cast<const wchar_t*>(value.Bytes.data()),
                      value.Bytes.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

void RunUnix(const std::wstring& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = commandLine;
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process))
        << A(commandLine);
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    // Wine cannot always wait on a Unix process; callers poll for the effect instead.
    ::WaitForSingleObject(process.hProcess, 10000);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (::GetTickCount64() > end) return false;
        ::Sleep(20);
    }
    return true;
}

std::wstring UnixPath(const std::wstring& path) {
    using Function = char* (*)(const wchar_t*);
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!function) return {};
    char* unix = function(path.c_str());
    if (!unix) return {};
    const std::string bytes(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return std::wstring(bytes.begin(), bytes.end());
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
        text += ' ';
    }
    return text;
}

void SetRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                  const std::optional<std::wstring>& value) {
    UniqueKey handle;
    ASSERT_EQ(::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                handle.Put(), nullptr),
              ERROR_SUCCESS);
    if (value) {
        ::RegSetValueExW(handle.Get(), name.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(value->c_str()),
                         static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    } else {
        ::RegDeleteValueW(handle.Get(), name.c_str());
    }
}

ShellFoldersRedirect::ShellFoldersRedirect(const wchar_t* name) {
    Root = FreshFolder(name);
    ::CreateDirectoryW(Root.c_str(), nullptr);
    Programs = Root + L"Programs";
    StartMenu = Root + L"Start Menu";
    Desktop = Root + L"Desktop";
    QuickLaunch = Root + L"Quick Launch";
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {kShellFoldersKey, L"Programs"},
        {kShellFoldersKey, L"Start Menu"},
        {kShellFoldersKey, L"Desktop"},
        {kMapGroupsKey, L"Quick Launch"},
    };
    const std::wstring* folders[] = {&Programs, &StartMenu, &Desktop, &QuickLaunch};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& [key, valueName] = values[i];
        saved_.push_back({key, valueName, ReadRegValue(HKEY_CURRENT_USER, key, valueName)});
        ::CreateDirectoryW(folders[i]->c_str(), nullptr);
        SetRegString(HKEY_CURRENT_USER, key, valueName, *folders[i]);
    }
}

ShellFoldersRedirect::~ShellFoldersRedirect() {
    for (const auto& s : saved_) {
        UniqueKey handle;
        ::RegOpenKeyExW(HKEY_CURRENT_USER, s.Key.c_str(), 0, KEY_SET_VALUE, handle.Put());
        if (s.Value) {
            ::RegSetValueExW(handle.Get(), s.Name.c_str(), 0, s.Value->Type,
                             reinterpret_cast<const BYTE*>(s.Value->Bytes.data()),
                             static_cast<DWORD>(s.Value->Bytes.size()));
        } else {
            ::RegDeleteValueW(handle.Get(), s.Name.c_str());
        }
    }
    DeleteTree(Root);
}
