#include "Cp1251.h"

// Placeholder until the codec lands: ASCII only.
std::u16string DecodeCp1251(std::string_view bytes) { return std::u16string(bytes.begin(), bytes.end()); }
