// The shipped programs' allocation functions, on the C run time's heap. The C++ library's
// own throw std::bad_alloc, which brings the exception machinery into a program built without
// exceptions; these hand a failed allocation to the program's last-resort report
// (common/FatalError.h) as "Out of memory". The nothrow forms return null, as the standard
// asks.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "common/FatalError.h"

namespace {

void* Allocate(std::size_t size) noexcept {
    // malloc(0) may return null; every new returns a distinct object.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrReport(std::size_t size) noexcept {
    void* memory = Allocate(size);
    if (!memory) ReportFatalError("std::bad_alloc", "Out of memory");
    return memory;
}

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrReport(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrReport(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
