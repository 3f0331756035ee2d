// Placeholder until the engine lands.
#include "Folders_win.h"

std::string ExpandPathMacro(std::string_view text, std::string_view) {
    return std::string(text);
}
