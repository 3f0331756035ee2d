// SHA-256 (FIPS 180-4), for the tools that write and check setup files and for setup's check of
// its payload. On x86 processors with the SHA extensions the blocks go through those
// instructions (several times faster, which is what a large payload's load waits for);
// elsewhere through portable C++.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
public:
    // With false, the portable code even where the processor has the SHA extensions, so that
    // both ways can be checked against each other on one machine.
    explicit Sha256(bool useProcessorExtensions = true);

    void Update(const void* data, size_t size);
    // The digest of everything given to Update; the object is spent afterwards.
    Sha256Digest Finish();

private:
    // Whole 64-byte blocks, one after the other.
    void Compress(const uint8_t* blocks, size_t count);

    bool withExtensions_;
    std::array<uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> block_{};
    size_t blockUsed_ = 0;
    uint64_t length_ = 0;  // bytes given so far
};
