/*
 * Turns file names of arbitrary bytes into valid JSON text. One scanner, SequenceAt, decides what
 * counts as valid UTF-8 for both the check and the replacement, so the two cannot disagree. A name
 * that fails the check is written twice, once readable and once exact.
 */
#include "cli/json_file_name.h"

#include <cstddef>
#include <cstdint>

#include "base/file_names.h"

namespace orrimap::cli {

namespace {

// The length of the valid UTF-8 sequence starting at `at`, or 0 when there is none.
std::size_t SequenceAt(const std::string& s, std::size_t at) {
  // char may be signed, and bytes from 0x80 up would then compare as negative numbers.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80;   // the bounds of the second byte, which rule out overlong forms,
  unsigned char high = 0xBF;  // surrogates and values above U+10FFFF
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Tested before the later bytes are read: a name ending in E2 82 announces three bytes but has
  // two, and gives 0.
  if (at + length > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = SequenceAt(bytes, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

std::string Utf8WithReplacements(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = SequenceAt(bytes, at);
    if (n == 0) {
      text += "\xEF\xBF\xBD";
      // Skips just one byte, since the next may start a valid sequence: E2 41 becomes U+FFFD
      // followed by "A".
      ++at;
    } else {
      text.append(bytes, at, n);
      at += n;
    }
  }
  return text;
}

std::string Base64(const std::string& bytes) {
  static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    // Three bytes make 24 bits, read as four 6-bit digits; absent bytes count as zero bits. The
    // single byte 4D gives 19 and 16, then padding: "TQ==".
    std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
    out += digits[(group >> 18) & 63];
    out += digits[(group >> 12) & 63];
    out += left > 1 ? digits[(group >> 6) & 63] : '=';
    out += left > 2 ? digits[group & 63] : '=';
  }
  return out;
}

void PutFileName(nlohmann::ordered_json& out, const std::string& key, const std::string& name) {
  if (IsValidUtf8(name)) {
    out[key] = name;
    return;
  }
  // dump() throws on a string that is not valid UTF-8, so the raw name must not be stored.
  out[key] = Utf8WithReplacements(name);
  out[key + "Base64"] = Base64(name);
}

std::string JsonErrorLine(const std::string& file, const std::vector<std::string>& messages) {
  nlohmann::ordered_json out;
  PutFileName(out, "file", FullPath(file));
  // The messages name the file too: as text, with U+FFFD for the stray bytes of such a name.
  nlohmann::ordered_json& error = out["error"] = nlohmann::ordered_json::array();
  for (const std::string& message : messages) error.push_back(Utf8WithReplacements(message));
  return out.dump() + '\n';
}

}  // namespace orrimap::cli
