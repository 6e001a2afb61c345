#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenta {

// The URLs that dial a number and write to an address taken from cards and the directory, which
// other people fill in: only a plain number or address gets one, so a value cannot add dial codes
// (pauses, "*", "#") or mail fields ("?subject=", "&cc=").
namespace ContactURLs {

// "scheme" + the number without spaces, "-", "(" and ")", when what is left is digits with an
// optional leading "+"; none otherwise.
std::optional<std::string> dialURL(std::string_view scheme, std::string_view number);
// "tel:" + only what a telephone dials of a dial string the service gives (a conference's dial-in:
// digits, "+", "*", "#" escaped as a URL needs, "," and ";" as pauses); none when nothing is left.
std::optional<std::string> toneDialURL(std::string_view dialString);
// "mailto:" + the address, each part percent-escaped, when it is one local part and one domain
// around a single "@" with none of the characters that end an address or start URL fields; none
// otherwise.
std::optional<std::string> mailtoURL(std::string_view address);

}  // namespace ContactURLs

}  // namespace quenta
