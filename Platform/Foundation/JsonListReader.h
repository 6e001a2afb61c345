#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quenta::JsonListReader {

// The next piece of a text: false at its end.
using NextPiece = std::function<bool(std::string& piece)>;
// One element of the list, and whether one of its strings that the caller reads (ReadsString) was
// too long and read as "".
using OnElement = std::function<void(nlohmann::json element, bool emptiedString)>;
// At the start of the list: the members of the object read before it; answers whether the list's
// elements are handed on (false: they are read and dropped).
using OnListStart = std::function<bool(const nlohmann::json& membersBefore)>;
// Whether the caller reads a string of an element that stands at `keys`: the keys of the members it
// stands in, from the element down. The elements of an array stand under the array's key; a key
// too long ends its keys as "" (it reads as "").
using ReadsString = std::function<bool(std::span<const std::string> keys)>;

// Reads a JSON object from a text that comes piece by piece, whose list under `listKey` (a member
// of the object itself) may be of any length: each element of that list is handed to `onElement`
// as soon as it is complete and is not kept, and a string longer than `maxStringLength`
// characters (JsonLongStringFilter) is never held whole. Memory therefore stays within one
// element, one piece and the members outside the list, whatever the length of the text.
// Returns the object with that list left empty, or nothing when the text is not a JSON object or
// nests deeper than JsonDocument::kMaxDepth (elements handed on before the fault stay handed on).
// No run of whitespace or punctuation between tokens is held (JsonEventReader). What `onElement`
// or `nextPiece` throws goes to the caller. Without `onListStart` every element is handed on;
// without `readsString` every string too long marks its element.
std::optional<nlohmann::json> read(const NextPiece& nextPiece, std::string_view listKey, size_t maxStringLength,
                                   const OnElement& onElement, const OnListStart& onListStart = {},
                                   const ReadsString& readsString = {});

}  // namespace quenta::JsonListReader
