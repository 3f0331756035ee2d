#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "format/PayloadDigest.h"
#include "format/Sha256.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

std::string Hash(const std::string& message, bool useProcessorExtensions = true) {
    Sha256 hash(useProcessorExtensions);
    hash.Update(message.data(), message.size());
    return DigestText(hash.Finish());
}

// The FIPS 180-4 examples and lengths around the padding's edges (55 bytes still fit the
// length into the last block, 56 do not; 64 is one whole block), through the portable rounds
// and through the processor's SHA instructions where it has them.
TEST(Sha256, KnownDigests) {
    struct Case {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (bool useProcessorExtensions : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.message.size() << " bytes"
                                            << (useProcessorExtensions ? "" : ", portable"));
            EXPECT_EQ(Hash(c.message, useProcessorExtensions), c.digest);
        }
    }
}

// Many blocks in one call go through the processor's instructions in one run, carrying the
// state from block to block; the portable rounds must agree on every length around it.
TEST(Sha256, ProcessorExtensionsAgreeWithThePortableRounds) {
    const std::string message = PayloadBytes(70000, 7);
    for (size_t length : {size_t{0}, size_t{63}, size_t{64}, size_t{65}, size_t{128}, size_t{4096},
                          size_t{4161}, message.size()}) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        const std::string part = message.substr(0, length);
        EXPECT_EQ(Hash(part, true), Hash(part, false));
    }
}

// The payload reaches the hash in blocks of whatever size the reader had; every split must
// give the digest of the whole.
TEST(Sha256, DigestDoesNotDependOnHowTheBytesArrive) {
    const std::string message = PayloadBytes(1000, 4);
    const std::string whole = Hash(message);
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 127u, 999u}) {
        SCOPED_TRACE(testing::Message() << "pieces of " << piece);
        Sha256 hash;
        for (size_t at = 0; at < message.size(); at += piece) {
            hash.Update(message.data() + at, std::min(piece, message.size() - at));
        }
        EXPECT_EQ(DigestText(hash.Finish()), whole);
    }
}

Sha256Digest DigestOf(const std::string& message) {
    Sha256 hash;
    hash.Update(message.data(), message.size());
    return hash.Finish();
}

TEST(PayloadDigest, ReadFromTheBanner) {
    const std::string abc = DigestText(DigestOf("abc"));
    std::string upper = abc;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string banner;
        bool carries;  // a digest, which is then the one of "abc"
    } cases[] = {
        {"packsetup sha256:" + abc, true},
        {"sha256:" + abc, true},
        {"built by hand sha256:" + upper, true},
        {"", false},
        {"packsetup", false},
        {" built by hand ", false},
        {"sha256:" + abc + " packsetup", false},  // only the last word counts
        {"packsetup xsha256:" + abc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        const std::optional<Sha256Digest> digest = ValueOf(BannerDigest(c.banner));
        ASSERT_EQ(digest.has_value(), c.carries);
        if (c.carries) {
            EXPECT_EQ(DigestText(*digest), abc);
        }
    }
}

// A damaged digest field must not pass for a banner without one, or the payload would go
// unchecked.
TEST(PayloadDigest, DamagedFieldIsAnError) {
    const std::string abc = DigestText(DigestOf("abc"));
    const std::string cases[] = {
        "packsetup sha256:",
        "packsetup sha256:" + abc.substr(1),
        "packsetup sha256:" + abc + "0",
        "packsetup sha256:" + abc.substr(0, 63) + "g",
        "packsetup sha256:" + abc.substr(0, 20) + "\x60" + abc.substr(21),
    };
    for (const std::string& banner : cases) {
        SCOPED_TRACE(banner);
        const Result<std::optional<Sha256Digest>> digest = BannerDigest(banner);
        ASSERT_FALSE(digest) << "read as a banner " << (*digest ? "with" : "without") << " digest";
        EXPECT_EQ(digest.Error(), "The banner's payload digest is not 64 hexadecimal digits");
    }
}

TEST(PayloadDigest, WrittenIntoTheBanner) {
    const Sha256Digest abc = DigestOf("abc");
    const Sha256Digest empty = DigestOf("");
    const std::string field = "sha256:" + DigestText(abc);
    struct Case {
        std::string banner;
        std::string written;
        std::string without;
    } cases[] = {
        {"packsetup", "packsetup " + field, "packsetup"},
        {"", field, ""},
        {" built by hand ", " built by hand  " + field, " built by hand "},
        {"packsetup sha256:" + DigestText(empty), "packsetup " + field, "packsetup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        const std::string written = BannerWithDigest(c.banner, abc);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(BannerWithoutDigest(written), c.without);
        EXPECT_EQ(ValueOf(BannerDigest(written)), abc);
    }
}

}  // namespace
