/*
 * Shifts every byte of the licence text by kScrambleOffset, modulo 256: UnscrambleText subtracts
 * it and ScrambleText adds it.
 */
#include "setup/package/format/Scramble.h"

#include <cstdio>

#include "setup/package/format/SetupError.h"

void UnscrambleText(std::string& text) {
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) - kScrambleOffset);
}

void ScrambleText(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto scrambled = static_cast<unsigned char>(text[i] + kScrambleOffset);
        // A scrambled CR or byte 26 would end the script line early, so the whole text is checked
        // first and a rejected text is left unchanged.
        if (scrambled == '\r' || scrambled == 26) {
            char message[96];
            std::snprintf(message, sizeof message,
                          "The licence text holds the control byte %u at position %zu",
                          static_cast<unsigned char>(text[i]), i);
            throw SetupError(message);
        }
    }
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset);
}
