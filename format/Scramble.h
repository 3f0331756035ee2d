// The scrambling of the licence text (Line::LicenseText).
#pragma once

#include <string>

#include "common/Result.h"

// Every byte of a scrambled text is the plain byte plus this offset, modulo 256. With 12,
// the only plain bytes that would become a CR or the end-of-text byte 26 are the control
// bytes 1 and 14, which no licence text holds, while the text's own CR LF become 25 and 22,
// so the scrambled licence stays one script line. The letter "ю" (0xFE) becomes an LF, which
// stays inside the line, since a script line ends only at its CR. Stored packages rely on
// the value, so it never changes.
constexpr unsigned char kScrambleOffset = 12;

// Lowers every byte by kScrambleOffset, in place.
void UnscrambleText(std::string& text);
// Raises every byte by kScrambleOffset, in place. Fails, leaving the text unchanged, when the
// result would hold a CR or a byte 26 (plain bytes 1 or 14).
Status ScrambleText(std::string& text);
