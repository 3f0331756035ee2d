/*
 * Converts UTF-16 text to cp1251 and puts '?' in place of each code unit that cp1251 cannot
 * encode.
 */
#include "setup/package/format/SystemText.h"

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/SetupError.h"

std::string SystemTextToCp1251(std::u16string_view text) {
    try {
        return EncodeCp1251(text);
    } catch (const SetupError&) {
        // This path runs only when the whole text fails to encode. Each unit is then encoded
        // alone, so one missing character costs only its own place.
        std::string result;
        result.reserve(text.size());
        for (char16_t c : text) {
            try {
                result += EncodeCp1251(std::u16string_view(&c, 1));
            } catch (const SetupError&) {
                result += '?';
            }
        }
        return result;
    }
}
