# Cross-build for 32-bit Windows: the shipping build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The 32-bit Windows convention keeps the stack aligned to 4 bytes only, and nothing here needs
# more: without GCC's default of 16 the programs lose the code that keeps it so.
string(APPEND CMAKE_C_FLAGS_INIT " -mpreferred-stack-boundary=2")
string(APPEND CMAKE_CXX_FLAGS_INIT " -mpreferred-stack-boundary=2")
# No specialised copies of a function for its constant or reduced arguments: each source file
# made its own copy of the same string and vector helpers, which the linker cannot merge, while
# the one shared original serves them all.
string(APPEND CMAKE_C_FLAGS_INIT " -fno-ipa-sra -fno-ipa-cp")
string(APPEND CMAKE_CXX_FLAGS_INIT " -fno-ipa-sra -fno-ipa-cp")
# Constructors and destructors as the usual shared complete and base versions: GCC's one
# combined version of each (its default at -Os) is local to its source file on this target, so
# every file carried its own copy of the same string and container ones.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fno-declone-ctor-dtor")
