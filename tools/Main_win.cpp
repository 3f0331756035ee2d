#include <windows.h>

#include <ostream>

#include "tools/Commands.h"
#include "tools/HandleOutput_win.h"

namespace {

std::string ToUtf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) {
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    }
    return result;
}

}  // namespace

// Arguments arrive as UTF-16 so that any file name works. Messages and descriptions are UTF-8
// throughout; HandleOutput shows them in a console as UTF-16, whatever its code page, and
// writes them to a file or a pipe as the same bytes the native packsetup writes.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(ToUtf8(argv[i]));
    HandleOutput outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    HandleOutput errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    err << std::unitbuf;
    return RunPacksetup(args, out, err);
}
