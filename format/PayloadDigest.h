// The payload's digest in the banner (Line::Banner, which setup otherwise never examines).
// The package builder ends the banner with a digest field: "sha256:" and the SHA-256 of the
// payload bytes (everything behind the script) as 64 lowercase hexadecimal digits, after a
// blank when the banner has other text: "packsetup sha256:9f86d081884c7d65...". setup refuses
// a package whose payload does not match it; a banner without the field is not checked, so
// packages made by other tools load as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "format/Sha256.h"

inline constexpr std::string_view kDigestFieldPrefix = "sha256:";

// The digest the banner carries, or none. A last word (after the last blank) that begins with
// "sha256:" but does not go on with exactly 64 hexadecimal digits is a damaged digest field,
// and fails.
Result<std::optional<Sha256Digest>> BannerDigest(std::string_view banner);
// The banner with its digest field holding digest: replaced where it has one, else appended.
std::string BannerWithDigest(std::string_view banner, const Sha256Digest& digest);
// The banner without its digest field and the blank before it.
std::string BannerWithoutDigest(std::string_view banner);
// Fails when the payload's digest is not the one its banner carries.
Status CheckPayloadDigest(const Sha256Digest& expected, const Sha256Digest& actual);
// 64 lowercase hexadecimal digits.
std::string DigestText(const Sha256Digest& digest);
