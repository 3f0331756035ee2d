// Where things are for a Wine test: the build and source trees named by the environment CTest
// gives every Wine test, and paths between the Unix and the Windows side (drive Z: is /).
#pragma once

#include <string>
#include <string_view>

// The variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name);

// A Unix path as Windows sees it on drive Z:.
std::wstring WindowsPath(std::string_view unixPath);
// The Unix path Wine maps a Windows path to, on any drive; empty when the folder holding it does
// not exist, or outside Wine.
std::string UnixPath(const std::wstring& windowsPath);

// The system's temporary folder, ending with "\\" (TMP, as a test may have set it).
std::wstring TempFolder();

// $BRISOMEL_BINARY_DIR and $BRISOMEL_SOURCE_DIR, or a path inside them written with slashes
// ("setup/setup.exe"), as Windows paths.
std::wstring BuildPath(std::wstring_view relative = {});
std::wstring SourcePath(std::wstring_view relative = {});
