// Unix commands from a Wine test (xdotool, import, chattr, mount, openssl...). Wine starts a
// Unix program through CreateProcess but can neither wait for it nor read its exit code, so the
// command runs in a shell that leaves its exit status in a marker file, and the test waits for
// that file.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

inline constexpr DWORD kUnixCommandMs = 60000;

// Runs a shell command line (UTF-8) to its end and returns its exit status; nullopt, with a
// test failure, when it cannot start or has not ended after timeoutMs.
std::optional<int> RunUnix(std::string_view command, DWORD timeoutMs = kUnixCommandMs);

// One shell word holding the text as it is: 'text', with each ' written '\''.
std::string ShellQuote(std::string_view text);
