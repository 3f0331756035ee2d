/*
 * Turns the mangled names the header lists into readable ones: it peels an optional "N" and "St"
 * prefix, then reads length-prefixed names joined with "::" until the closing "E". Any leftover or
 * unreadable part gives the input back unchanged.
 */
#include "common/TypeName.h"

namespace {

// Reads one <length><identifier>; false when there is none.
bool ReadSourceName(std::string_view& rest, std::string_view& name) {
    size_t length = 0;
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        length = length * 10 + static_cast<size_t>(rest[digits++] - '0');
        // Stopping once the length exceeds what is left also keeps the running number from
        // overflowing.
        if (length > rest.size()) return false;
    }
    if (digits == 0 || length == 0 || length > rest.size() - digits) return false;
    name = rest.substr(digits, length);
    rest.remove_prefix(digits + length);
    return true;
}

}  // namespace

std::string ReadableTypeName(std::string_view mangled) {
    std::string_view rest = mangled;
    const bool nested = rest.starts_with('N');
    if (nested) rest.remove_prefix(1);
    std::string readable;
    if (rest.starts_with("St")) {
        readable = "std";
        rest.remove_prefix(2);
    }
    do {
        std::string_view name;
        if (!ReadSourceName(rest, name)) return std::string(mangled);
        if (!readable.empty()) readable += "::";
        readable += name == "_GLOBAL__N_1" ? "(anonymous namespace)" : name;
    } while (nested && !rest.empty() && rest != "E");
    // "N3app" without its closing "E" ends the loop with rest empty and comes back unchanged here;
    // so does "3abcX", which has text after its name.
    if (rest != (nested ? "E" : "")) return std::string(mangled);
    return readable;
}
