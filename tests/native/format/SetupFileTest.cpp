/*
 * Checks LocatePackage, which finds where the package body sits in a setup file laid out as image,
 * body and a four-byte trailer. The test files are built byte by byte: PeImage makes a minimal
 * PE32 image, Signed appends a certificate table the way signing does, and SetupFileOf adds the
 * body and trailer. One table-driven test pushes trailer values to and past their limits. A second
 * sweeps every padding that signing can add, and a third corrupts single PE header fields and
 * still expects the plain trailer to be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "format/SetupFile.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

// Overwrites the four bytes at offset with Le32's encoding of value, so the string keeps its
// length as long as offset is at least four bytes before the end.
void Put32(std::string& bytes, size_t offset, uint32_t value) {
    const std::string le = Le32(static_cast<int32_t>(value));
    bytes.replace(offset, 4, le);
}

// A 1,024-byte PE32 image with one section whose raw data ends the image.
constexpr size_t kSecurityEntry = 64 + 24 + 96 + 4 * 8;
// The fields sit at their PE32 offsets. The pointer at 0x3C leads to the signature at 64, the COFF
// header follows at 68 and the optional header at 88, whose magic is at 64 + 24. The section table
// starts at 64 + 24 + 224 = 312, after the 224-byte optional header. The one section's raw data
// runs from 512 to 1024, so the image ends exactly where that section does.
std::string PeImage() {
    std::string image(1024, '\0');
    image[0] = 'M', image[1] = 'Z';
    Put32(image, 0x3C, 64);
    std::memcpy(&image[64], "PE\0\0", 4);
    image[64 + 4] = '\x4C', image[64 + 5] = '\x01';  // i386
    image[64 + 6] = 1;                               // one section
    image[64 + 20] = static_cast<char>(224);         // optional header size
    image[64 + 24] = '\x0B', image[64 + 25] = '\x01';
    // The count at optional header offset 92 declares all 16 data directories, so the security
    // entry at index 4 lies inside the 224-byte optional header.
    Put32(image, 64 + 24 + 92, 16);  // data directories
    const size_t section = 64 + 24 + 224;
    std::memcpy(&image[section], ".text", 5);
    Put32(image, section + 16, 512);  // raw size
    Put32(image, section + 20, 512);  // raw offset
    return image;
}

// What signing does to a setup file: zero bytes up to a multiple of 8, the certificate
// table, and the security directory pointing at it.
std::string Signed(std::string file) {
    // Pads to the next multiple of 8 before the table: 1,025 bytes get 7 zeros and become 1,032,
    // while 1,024 bytes get none.
    file.append((8 - file.size() % 8) % 8, '\0');
    // kSecurityEntry is 64 + 24 + 96 + 32 = 216. That is past the signature and COFF header and
    // the 96 bytes of PE32 fields before the directories, then four 8-byte directory entries,
    // landing on the table's offset and size. The table starts at the padded size, and its 24
    // bytes are the 8 fixed bytes plus the 16 payload bytes appended below.
    Put32(file, kSecurityEntry, static_cast<uint32_t>(file.size()));
    Put32(file, kSecurityEntry + 4, 24);
    file += std::string("\x18\0\0\0\0\x02\x02\0", 8) + PayloadBytes(16, 9);
    return file;
}

// Trailers are read as signed 32-bit values. For "signed first", 1,025 bytes pad to 1,032 and the
// 24-byte table follows, so the body starts at 1,056. "No package behind the image" relies on
// PeImage ending in zero bytes, which reads as a trailer of 0.
TEST(SetupFile, FindsThePackageBody) {
    const std::string plain(122368, 'i');
    const std::string pe = PeImage();
    const std::string smallBody = PayloadBytes(3000, 3);
    // Both files are 18 bytes long: 10 image bytes, 4 body bytes and the trailer. A trailer of 18
    // puts the body at offset 0 with 14 bytes, while 19 would start it before the file.
    std::string trailerPlusOne = SetupFileOf(plain.substr(0, 10), "body");
    Put32(trailerPlusOne, trailerPlusOne.size() - 4,
          static_cast<uint32_t>(trailerPlusOne.size() + 1));
    std::string trailerIsFile = SetupFileOf(plain.substr(0, 10), "body");
    Put32(trailerIsFile, trailerIsFile.size() - 4, static_cast<uint32_t>(trailerIsFile.size()));
    struct Case {
        const char* name;
        std::string file;
        const char* error;  // nullptr when a body is found
        uint64_t offset = 0, size = 0;
    } cases[] = {
        {"the example setup file", SetupFileOf(plain, std::string(161500, 'b')), nullptr, 122368,
         161500},
        {"empty body", SetupFileOf(plain, ""), nullptr, 122368, 0},
        {"trailer equal to the file size", trailerIsFile, nullptr, 0, trailerIsFile.size() - 4},
        {"trailer one larger than the file", trailerPlusOne, "is larger than the file"},
        {"no package behind the image", pe, "is below 4"},
        {"trailer 3", plain + Le32(3), "The package trailer 3 is below 4"},
        {"negative trailer", plain + Le32(-5), "The package trailer -5 is below 4"},
        {"file of 3 bytes", "abc", "too short"},
        {"unsigned PE", SetupFileOf(pe, smallBody), nullptr, 1024, 3000},
        {"signed first, package appended", SetupFileOf(Signed(pe + "x"), smallBody), nullptr,
         1048 + 8, 3000},
        {"signed without a package", Signed(pe), "No package trailer"},
        {"signed, the trailer points into the image", Signed(pe + "abcd" + Le32(100)),
         "No package trailer"},
    };
    // An error case passes when the message contains error as a substring; offset and size are
    // compared only for successes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PackageLocation> location = LocatePackage(c.file);
        if (!location) {
            if (!c.error) {
                ADD_FAILURE() << "unexpected error: " << location.Error();
            } else {
                EXPECT_NE(location.Error().find(c.error), std::string::npos)
                    << "expected: " << c.error << "\nactual:   " << location.Error();
            }
        } else if (c.error) {
            ADD_FAILURE() << "expected an error with: " << c.error;
        } else {
            EXPECT_EQ(location->BodyOffset, c.offset);
            EXPECT_EQ(location->BodySize, c.size);
        }
    }
}

// Without builderPadded, Signed adds 0 to 7 zeros after the trailer, depending on the body size.
// With it, the image is first grown so that image, body and trailer fill a multiple of 8, which
// moves the expected body offset. For size 2000: 1024 + 2000 + 4 = 3028, which is 4 short of 3032,
// so either Signed adds 4 zeros or the body starts at 1028.
TEST(SetupFile, FindsTheBodyOfASignedFileWhateverThePadding) {
    // Bodies of 2,000 bytes and more put trailer values with a zero top byte behind the body,
    // and shifted by the padding they still read as plausible trailers.
    const std::string image = PeImage();
    for (size_t size = 2000; size < 2008; ++size) {
        for (bool builderPadded : {false, true}) {
            const std::string padding =
                builderPadded ? std::string((8 - (image.size() + size + 4) % 8) % 8, '\0') : "";
            const std::string unsignedFile = SetupFileOf(image + padding, PayloadBytes(size, 7));
            // The padding shown is what Signed will add, zero when the image was already padded.
            SCOPED_TRACE(testing::Message()
                         << "body " << size << ", padding " << (8 - unsignedFile.size() % 8) % 8
                         << (builderPadded ? ", image padded" : ""));
            const PackageLocation location = ValueOf(LocatePackage(Signed(unsignedFile)));
            EXPECT_EQ(location.BodyOffset, image.size() + padding.size());
            EXPECT_EQ(location.BodySize, size);
        }
    }
}

// Each case breaks one header field and still expects the plain trailer's answer: offset 1024 and
// the 4 bytes of "body". An optional header size of 96 ends right where the data directories
// begin, so no security entry fits inside it.
TEST(SetupFile, ToleratesAHeaderThatOnlyLooksLikeAPe) {
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"PE header beyond the file", 0x3C, 0xFFFFFFF0},
        {"section table beyond the file", 64 + 6, 0xFFFF},
        {"optional header too small for the security entry", 64 + 20, 96},
        {"certificate table beyond the file", kSecurityEntry, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = SetupFileOf(PeImage(), "body");
        // Section count and optional header size are 16-bit fields, so they are written as two
        // bytes to leave the neighbouring fields intact; the other two cases are 32-bit.
        if (c.offset == 64 + 6 || c.offset == 64 + 20) {
            file[c.offset] = static_cast<char>(c.value & 0xFF);
            file[c.offset + 1] = static_cast<char>(c.value >> 8);
        } else {
            Put32(file, c.offset, c.value);
        }
        const PackageLocation location = ValueOf(LocatePackage(file));
        EXPECT_EQ(location.BodyOffset, 1024u);
        EXPECT_EQ(location.BodySize, 4u);
    }
}

}  // namespace
