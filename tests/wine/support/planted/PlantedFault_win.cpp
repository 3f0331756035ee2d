// The fault the Wine tests' builds of setup and the uninstaller plant (common/PlantedFault.h): an
// allocation no machine can serve, which reaches the program's last-resort report through its
// own allocation function, as memory that runs out would.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "common/PlantedFault.h"

namespace {

// Kept where the compiler must store it: an allocation never used may be left out.
void* volatile kept = nullptr;

}  // namespace

void PlantedFault(const char* point) noexcept {
    char wanted[64] = {};
    const DWORD length = ::GetEnvironmentVariableA("BRISOMEL_PLANTED_FAULT", wanted, sizeof wanted);
    if (length == 0 || length >= sizeof wanted || std::strcmp(wanted, point) != 0) return;
    // The largest object there may be: more than the address space holds, on either target.
    kept = ::operator new(static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()));
}
