/*
 * Computes SHA-256 piece by piece: Update gathers input into 64-byte blocks and passes whole
 * blocks to Compress, which runs either the portable rounds or the SHA-instruction rounds over
 * state_, and Finish pads the message and reads the state out big-endian. The constructor fixes
 * which rounds an object uses, from the caller's choice and a processor check made once per
 * process. Both ways take and leave state_ in the same a..h order.
 */
#include "format/Sha256.h"

#include <algorithm>
#include <cstring>

// BRISOMEL_SHA256_PORTABLE_ONLY: for a program that hashes only a few small files and is
// measured by its size (the uninstaller), the portable rounds alone.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(BRISOMEL_SHA256_PORTABLE_ONLY)
#include <cpuid.h>
#include <immintrin.h>
#define BRISOMEL_SHA_EXTENSIONS 1
#endif

namespace {

// One constant per round; the extension code loads them four at a time from index 4 * j.
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call passes n from 2 to 25, so neither shift reaches 32, which would be undefined for a
// 32-bit value.
uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// One block: its sixteen big-endian words are stretched to sixty-four, the 64 rounds run on copies
// of the state, and the results are added back into state.
void CompressPortable(uint32_t* state, const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                            kRoundConstants[i] + w[i];
        const uint32_t t2 =
            (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#ifdef BRISOMEL_SHA_EXTENSIONS
// SSSE3 and SSE4.1 are required too, because CompressWithExtensions also uses their byte shuffle,
// alignr and blend instructions.
bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & (1u << 29));
}

// The same rounds through the SHA instructions. They keep the state as two halves, ABEF and
// CDGH, and take the message words with their round constants added, four at a time; each
// sha256rnds2 does two rounds.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithExtensions(uint32_t* state,
                                                                        const uint8_t* blocks,
                                                                        size_t count) {
    // The message words are big-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    // Lane names read from the highest lane down, so dcba holds a in its lowest lane; these steps
    // turn a..h into the ABEF and CDGH halves, which stay in that form across all blocks.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        // w[j % 4] holds message words 4j..4j+3 of the last four groups.
        __m128i w[4];
        // Unrolled, w stays in registers: a quarter faster.
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j) {
            __m128i& words = w[j % 4];
            if (j < 4) {
                words = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * j)), byteSwap);
            } else {
                // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16]: msg1 adds the s0 terms to
                // the oldest group, the W[t-7] words come from the two newest, msg2 adds the
                // s1 terms of the group itself.
                __m128i next = _mm_sha256msg1_epu32(words, w[(j + 1) % 4]);
                // For j = 4, words 16 to 19 need words 9 to 12: the last three of group 2 and the
                // first of group 3, which this alignr joins.
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(j + 3) % 4], w[(j + 2) % 4], 4));
                words = _mm_sha256msg2_epu32(next, w[(j + 3) % 4]);
            }
            const __m128i keyed = _mm_add_epi32(
                words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * j)));
            // Each call uses only the two low lanes of its words, so the shuffle brings lanes 2
            // and 3 down for the second call. After two rounds the old A, B, E, F are the new C,
            // D, G, H, so the new ABEF is kept in cdgh and the old abef serves as CDGH for the
            // second call; after each pair both names hold what they say again.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, keyed);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(keyed, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}
#endif

}  // namespace

Sha256::Sha256(bool useProcessorExtensions) {
#ifdef BRISOMEL_SHA_EXTENSIONS
    // The processor is asked once per process, on the first construction; a function-local static
    // is initialised thread-safely.
    static const bool available = HasShaExtensions();
    withExtensions_ = useProcessorExtensions && available;
#else
    (void)useProcessorExtensions;
    withExtensions_ = false;
#endif
}

void Sha256::Compress(const uint8_t* blocks, size_t count) {
#ifdef BRISOMEL_SHA_EXTENSIONS
    if (withExtensions_) {
        CompressWithExtensions(state_.data(), blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += 64) CompressPortable(state_.data(), blocks);
}

// Tops up a partly filled block_ first, then compresses the caller's whole blocks in place, then
// keeps the rest. Example: with 60 bytes held and 100 given, 4 complete block_, which is
// compressed; of the 96 left, 64 go straight to Compress and 32 stay.
void Sha256::Update(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    length_ += size;
    if (blockUsed_ > 0) {
        const size_t take = std::min(size, block_.size() - blockUsed_);
        std::memcpy(block_.data() + blockUsed_, bytes, take);
        blockUsed_ += take;
        bytes += take;
        size -= take;
        if (blockUsed_ < block_.size()) return;
        Compress(block_.data(), 1);
        blockUsed_ = 0;
    }
    const size_t whole = size / block_.size();
    Compress(bytes, whole);
    bytes += whole * block_.size();
    size -= whole * block_.size();
    std::memcpy(block_.data(), bytes, size);
    blockUsed_ = size;
}

Sha256Digest Sha256::Finish() {
    // The message, a one bit, zeros up to 8 bytes before a block's end, the length in bits.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    while (blockUsed_ != block_.size() - 8) Update(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, sizeof length);

    Sha256Digest digest;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
    }
    return digest;
}
