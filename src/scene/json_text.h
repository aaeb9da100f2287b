// Reading JSON documents of the kit (scenes, event scripts) the one way:
// strict JSON, a byte order mark skipped, the values counted before jsoncpp
// builds its tree, and faults placed as "LINE:COLUMN".
#pragma once

#include <json/json.h>

#include <string>
#include <string_view>

namespace velto {
namespace scene {

// Parses text into root; false with "LINE:COLUMN DOCUMENT: WHAT" in error.
// A byte order mark is dropped from text, so that offsets jsoncpp keeps
// are offsets into what text is left.
bool parse_json(std::string_view &text, const char *document, Json::Value &root, std::string &error);

// "LINE:COLUMN" of the byte at offset of text.
std::string position_in(std::string_view text, std::size_t offset);

}  // namespace scene
}  // namespace velto
