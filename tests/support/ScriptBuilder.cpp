/*
 * Builds package scripts, their bodies and setup files for the tests. The constructor fills the
 * header with empty lines and sets the three count lines to "0". Each Add call appends one whole
 * entry to its LineList and rewrites that list's count line from the entries it now holds.
 * fileBytes_ keeps one string per file entry, at the same index as the entry, and Payload joins
 * them in entry order. SealPayload digests the payload as it stands when it is called, so any
 * later AddFile or SetFileBytes leaves the banner's digest stale.
 */
#include "tests/support/ScriptBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "format/PayloadDigest.h"
#include "format/Scramble.h"
#include "tests/support/Cp1251Text.h"

namespace {

template <typename Field>
void SetLineOf(LineList& list, size_t entry, Field line, int entryLines, std::string_view text) {
    list.Replace(entry * static_cast<size_t>(entryLines) + static_cast<size_t>(line), text);
}

void Append(LineList& list, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) list.push_back(line);
}

}  // namespace

ScriptBuilder::ScriptBuilder() {
    script_.HeaderLines.assign(kHeaderLineCount, "");
    for (Line count : {Line::RegistryCount, Line::ShortcutCount, Line::FileCount}) {
        // Only the three counts start at "0", so a script with no entries still states its counts;
        // every other header line stays empty until a test sets it.
        script_.Header(count).assign(1, '0');  // GCC 12 warns wrongly on = "0" (bug 105329)
    }
}

ScriptBuilder& ScriptBuilder::Set(Line line, std::string text) {
    script_.Header(line) = std::move(text);
    return *this;
}

const std::string& ScriptBuilder::Get(Line line) const {
    return script_.Header(line);
}

// ScrambleText works on the text that is then stored in the licence line. If it fails, the error
// goes to stderr and the test program aborts, so no licence that cannot be scrambled ever reaches
// the line.
ScriptBuilder& ScriptBuilder::SetLicense(std::string plain) {
    // A test's licence that cannot be scrambled is a fault of the test itself.
    if (const Status scrambled = ScrambleText(plain); !scrambled) {
        std::fprintf(stderr, "ScriptBuilder::SetLicense: %s\n", scrambled.Error().c_str());
        std::abort();
    }
    return Set(Line::LicenseText, std::move(plain));
}

ScriptBuilder& ScriptBuilder::AddRegistry(std::string rootKey, std::string keyPath,
                                          std::string valueName, std::string valueData,
                                          std::string valueType) {
    // The five values are appended in the order of the registry entry's lines. The count is
    // recomputed from the list rather than incremented, so it stays right after earlier SetEntry
    // calls.
    Append(script_.RegistryLines, {rootKey, keyPath, valueName, valueData, valueType});
    return Set(Line::RegistryCount, std::to_string(script_.RegistryEntries()));
}

ScriptBuilder& ScriptBuilder::AddShortcut(std::string place, std::string linkName,
                                          std::string target, std::string workingFolder,
                                          std::string arguments, std::string description) {
    Append(script_.ShortcutLines, {place, linkName, target, workingFolder, arguments, description});
    return Set(Line::ShortcutCount, std::to_string(script_.ShortcutEntries()));
}

// AddFileEntry pushes an empty string into fileBytes_, and back() then takes this file's bytes.
// The size line is their decimal count, so "abc" gives "3".
ScriptBuilder& ScriptBuilder::AddFile(std::string fileName, std::string bytes,
                                      std::string attributes) {
    AddFileEntry(std::move(fileName), std::to_string(bytes.size()), std::move(attributes));
    fileBytes_.back() = std::move(bytes);
    return *this;
}

ScriptBuilder& ScriptBuilder::AddFileEntry(std::string fileName, std::string fileSize,
                                           std::string attributes) {
    Append(script_.FileLines, {fileName, fileSize, attributes});
    fileBytes_.emplace_back();
    return Set(Line::FileCount, std::to_string(script_.FileEntries()));
}

ScriptBuilder& ScriptBuilder::SetFileBytes(size_t entry, std::string bytes) {
    // The size line and the bytes change together. Because the bytes keep the entry's index, they
    // keep their place in Payload.
    SetEntry(entry, FileLine::FileSize, std::to_string(bytes.size()));
    fileBytes_.at(entry) = std::move(bytes);
    return *this;
}

ScriptBuilder& ScriptBuilder::SealPayload() {
    // The digest covers every file's bytes in entry order, including the empty strings of entries
    // added with AddFileEntry.
    const std::string payload = Payload();
    Sha256 hash;
    hash.Update(payload.data(), payload.size());
    // The digest is merged into the banner text already set, so the banner must be set before
    // sealing.
    return Set(Line::Banner, BannerWithDigest(Get(Line::Banner), hash.Finish()));
}

std::string ScriptBuilder::Payload() const {
    std::string payload;
    for (const std::string& bytes : fileBytes_) payload += bytes;
    return payload;
}

ScriptBuilder& ScriptBuilder::AddLines(const std::vector<std::string>& lines) {
    extraLines_.insert(extraLines_.end(), lines.begin(), lines.end());
    return *this;
}

// The order is the header lines, then the registry, shortcut and file lists, then the AddLines
// text, each line ending in CR LF.
std::string ScriptBuilder::Text() const {
    std::string text = CrLfLines(script_.HeaderLines);
    for (const LineList* list :
         {&script_.RegistryLines, &script_.ShortcutLines, &script_.FileLines}) {
        for (std::string_view line : *list) {
            text += line;
            text += "\r\n";
        }
    }
    return text + CrLfLines(extraLines_);
}

std::string ScriptBuilder::SetupFile(std::string_view image) const {
    return SetupFileOf(image, Body());
}

PackageScript ScriptBuilder::Script() const {
    // ScriptLength is the byte length of Text() including every CR LF and the AddLines lines, even
    // though those lines are not in the returned lists. This keeps it the offset at which the
    // payload starts within Body().
    PackageScript script = script_;
    script.ScriptLength = static_cast<int32_t>(Text().size());
    // The returned script holds the licence unscrambled, while the header line keeps the stored
    // text.
    script.LicenseText = script.Header(Line::LicenseText);
    UnscrambleText(script.LicenseText);
    return script;
}

ScriptBuilder InstallableScript() {
    ScriptBuilder script;
    script.Set(Line::ShowBackground, "0").Set(Line::BackgroundGradient, "1");
    for (Line line : {Line::BackgroundColor, Line::GradientFirstColor, Line::GradientSecondColor,
                      Line::ShowLabel1, Line::ShowLabel2}) {
        script.Set(line, "0");
    }
    // Each label's font name, colour and charset are addressed from its size line through
    // FontBlockLine.
    for (Line size : {Line::Label1FontSize, Line::Label2FontSize}) {
        script.Set(size, "10")
            .Set(FontBlockLine(size, FontLine::Name), "Arial")
            .Set(FontBlockLine(size, FontLine::Color), "0")
            .Set(FontBlockLine(size, FontLine::Charset), "1");
    }
    script.Set(Line::ShowLicense, "0")
        .Set(Line::LicenseFontSize, "8")
        .Set(Line::LicenseFontName, "MS Sans Serif")
        .Set(Line::LicenseColor, "-16777208")
        .Set(Line::LicenseCharset, "1");
    // The style flags are set to "0" for both labels and the licence, so that no font line stays
    // empty.
    for (Line size : {Line::Label1FontSize, Line::Label2FontSize, Line::LicenseFontSize}) {
        for (FontLine flag :
             {FontLine::Bold, FontLine::Italic, FontLine::Underline, FontLine::StrikeOut}) {
            script.Set(FontBlockLine(size, flag), "0");
        }
    }
    for (Line flag : {Line::RunAtStart, Line::RunAtFinish, Line::OfferRunCheck, Line::WriteRegistry,
                      Line::OfferReadmeCheck, Line::CreateShortcuts, Line::WriteUninstallInfo,
                      Line::OfferRestart}) {
        script.Set(flag, "0");
    }
    script.Set(Line::VerticalGradient, "1")
        .Set(Line::UninstallOption1, "1")
        .Set(Line::UninstallOption2, "0")
        .Set(Line::UninstallOption3, " ")
        .Set(Line::UninstallOption4, " ")
        .Set(Line::RestartMode, "1");
    return script;
}

std::string Le32(int32_t value) {
    // Going through uint32_t writes negative values as two's complement: -1 gives FF FF FF FF, and
    // 0x12345678 gives 78 56 34 12.
    const auto bits = static_cast<uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
    return bytes;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Cp1251Lines(const std::vector<std::string>& utf8Lines) {
    std::string text;
    // Each line is converted on its own before its CR LF is added, so the line ends stay plain
    // ASCII.
    for (const std::string& line : utf8Lines) text += Cp1251Text(line) + "\r\n";
    return text;
}

std::string SetupFileOf(std::string_view image, std::string_view body) {
    // The trailer counts itself: a 100-byte body gets the trailer 104. So the body starts trailer
    // bytes before the trailer's end.
    return std::string(image) + std::string(body) + Le32(static_cast<int32_t>(body.size() + 4));
}

std::string PayloadBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // The seed is mixed into the starting state, and each byte takes the top eight bits of the
    // next state. The same size and seed always give the same bytes.
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Reading through unsigned char keeps bytes above 0x7F positive, so byte 0xC4 gives "C4 ".
    // Empty input gives an empty string.
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
        text += ' ';
    }
    return text;
}

void SetEntryLine(PackageScript& script, size_t entry, RegistryLine line, std::string_view text) {
    SetLineOf(script.RegistryLines, entry, line, kRegistryEntryLines, text);
}

void SetEntryLine(PackageScript& script, size_t entry, ShortcutLine line, std::string_view text) {
    SetLineOf(script.ShortcutLines, entry, line, kShortcutEntryLines, text);
}

void SetEntryLine(PackageScript& script, size_t entry, FileLine line, std::string_view text) {
    SetLineOf(script.FileLines, entry, line, kFileEntryLines, text);
}

bool operator==(const LineList& lines, const std::vector<std::string>& expected) {
    // The sizes are compared first, so std::equal never reads past the end of expected.
    return lines.size() == expected.size() &&
           std::equal(lines.begin(), lines.end(), expected.begin());
}
