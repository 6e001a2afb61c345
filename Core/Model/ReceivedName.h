#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Core/Model/RecordTypes.h"

namespace quenta::ReceivedName {

// The longest display name of a record from the service that is kept, in bytes of UTF-8 (as for
// attachment names; above every limit a person can type). The service's input is not trusted: a
// name of megabytes would be stored, laid out and drawn whole.
constexpr std::size_t kMaxBytes = 1024;

// A display name (never an identifier) as a record read from the service keeps it: cut to at most
// kMaxBytes at a character boundary, with a line on standard error naming the `field` and its
// `owner` ("the name", "group 12"; the owner asked only then). Callable from any thread.
Text capped(Text name, std::string_view field, const std::function<std::string()>& owner);

// What a label shows of an identifier (a mobile number, a login name), which records keep whole:
// at most its first kMaxBytes, at a character boundary, so that one of megabytes is never laid out.
std::string shownIdentifier(std::string_view identifier);

// A file's display name as capped() keeps a name, but that the cut falls before its extension (the
// text from its last dot), which it keeps whole when shorter than kMaxBytes.
Text cappedFileName(Text name, std::string_view field, const std::function<std::string()>& owner);

}  // namespace quenta::ReceivedName
