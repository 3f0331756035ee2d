#include "tools/HandleOutput_win.h"

#include <algorithm>

namespace {

// Output is collected up to this size before it is written, unless flushed earlier.
constexpr size_t kBufferSize = 4096;

// The length of the prefix of text that ends with a whole UTF-8 character.
size_t WholeCharacters(const std::string& text) {
    // A sequence is at most 4 bytes: look back for the lead byte of the last one.
    for (size_t back = 1; back <= std::min<size_t>(4, text.size()); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

bool WriteConsoleText(HANDLE console, const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    for (size_t done = 0; done < text.size();) {
        // Older consoles take at most some 64 KB in one call.
        const auto chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + done, chunk, &written, nullptr) || !written) {
            return false;
        }
        done += written;
    }
    return true;
}

bool WriteBytes(HANDLE file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                         &written, nullptr) ||
            !written) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

HandleOutput::HandleOutput(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle, &mode) != FALSE;
}

HandleOutput::~HandleOutput() {
    Flush(true);
}

HandleOutput::int_type HandleOutput::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    pending_ += traits_type::to_char_type(ch);
    if (pending_.size() >= kBufferSize && !Flush()) return traits_type::eof();
    return ch;
}

std::streamsize HandleOutput::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<size_t>(count));
    if (pending_.size() >= kBufferSize && !Flush()) return 0;
    return count;
}

int HandleOutput::sync() {
    return Flush() ? 0 : -1;
}

bool HandleOutput::Flush(bool all) {
    if (!console_) {
        const bool written = WriteBytes(handle_, pending_);
        pending_.clear();
        return written;
    }
    const size_t whole = all ? pending_.size() : WholeCharacters(pending_);
    const bool written = WriteConsoleText(handle_, pending_.substr(0, whole));
    pending_.erase(0, whole);
    return written;
}
