#pragma once
// File names in JSON output. A name is bytes and JSON text is UTF-8, so a name that is not
// valid UTF-8 cannot be written as it is. The choice, for every command that prints JSON:
//  - `key` holds the name as text: exactly the name when it is valid UTF-8; otherwise the name
//    with each byte that is not part of a valid UTF-8 sequence replaced by U+FFFD, so that the
//    output stays valid JSON and readable;
//  - only for such a name, `key` + "Base64" holds its exact bytes in base64 (RFC 4648, with
//    padding), from which a script gets them back: `jq -r .fileBase64 | base64 -d`, or
//    base64.b64decode(j["fileBase64"]) in Python.
// Scripts therefore take `key`Base64 when present and `key` otherwise.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orrimap::cli {

void PutFileName(nlohmann::ordered_json& out, const std::string& key, const std::string& name);

// A failed file's line of JSON (ending in "\n"): key `file`, its full path as a loaded file's
// object names it, and key `error`, its messages, so that a script reading the lines of many
// files sees every file.
std::string JsonErrorLine(const std::string& file, const std::vector<std::string>& messages);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);
// The bytes with every one that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string Utf8WithReplacements(const std::string& bytes);
std::string Base64(const std::string& bytes);

}  // namespace orrimap::cli
