// packsetup's output on Windows. Its texts are UTF-8; a console gets them as UTF-16 through
// WriteConsoleW, so that Cyrillic names read right whatever the console's code page (which
// stays as it was), and a file or a pipe gets the UTF-8 bytes unchanged, the same bytes the
// native packsetup writes.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

class HandleOutput : public std::streambuf {
public:
    explicit HandleOutput(HANDLE handle);
    HandleOutput(const HandleOutput&) = delete;
    HandleOutput& operator=(const HandleOutput&) = delete;
    ~HandleOutput() override;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what is pending. Unless all is asked for, a console keeps back the start of a
    // character that the next write completes.
    bool Flush(bool all = false);

    HANDLE handle_;
    bool console_;
    std::string pending_;
};
