#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace quenta::JsonEventReader {

// A number longer than this is not read: no value a double or a 64-bit integer holds needs it.
constexpr size_t kMaxNumberLength = 1024;

// The next piece of a text: false at its end.
using NextPiece = std::function<bool(std::string& piece)>;

// Reads one JSON value from a text that comes piece by piece and hands its events to `handler`
// (as nlohmann's SAX parser does, sizes given as unknown), holding only the token under way: a
// run of whitespace or of punctuation between tokens is passed over, never kept, so the memory
// taken is that of the longest string or number, whatever the length of the text. Strings and
// numbers read as nlohmann reads them. False when the text is not one JSON value (nothing but
// whitespace may follow it), holds a number over kMaxNumberLength, or a handler call answers false.
bool read(const NextPiece& nextPiece, nlohmann::json_sax<nlohmann::json>& handler);

}  // namespace quenta::JsonEventReader
