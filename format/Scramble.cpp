/*
 * Scrambles and unscrambles licence text in place by byte arithmetic modulo 256. For example, 250
 * + 12 wraps to 6.
 */
#include "format/Scramble.h"

#include <string>

void UnscrambleText(std::string& text) {
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) - kScrambleOffset);
}

Status ScrambleText(std::string& text) {
    // Every byte is checked before any is changed, so a failure leaves the text exactly as it
    // came.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto scrambled = static_cast<unsigned char>(text[i] + kScrambleOffset);
        if (scrambled == '\r' || scrambled == 26) {
            return Fail("The licence text holds the control byte " +
                        std::to_string(static_cast<unsigned char>(text[i])) + " at position " +
                        std::to_string(i));
        }
    }
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset);
    return {};
}
