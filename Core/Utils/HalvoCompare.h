#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenta {

// The order of names in people lists: names that begin with a letter or an ideograph, mixed by
// first letter (a name beginning with 张 files among the z names), then names beginning with a
// digit, then other characters, then "未命名" (unnamed). Within a group names compare by the
// locale's standard order, numbers by value.
namespace HalvoCompare {

// The text itself, or, when it begins with an ideograph of U+4E01..U+9FA5, the text prefixed
// with the lower-case first letter of its pinyin (the surname reading for the eight surnames).
std::string getHalvoString(std::string_view text);
bool startwithnumber(std::string_view text);
// True when the text begins with an ideograph of U+4E01..U+9FA5 or an ASCII letter.
bool startwithchar(std::string_view text);
// True when the text begins with neither (the empty text included).
bool startwithSpecial(std::string_view text);
// -1, 0 or 1 as a orders before, with or after b.
int localizedHalvoCompare(std::string_view a, std::string_view b);

// The locale's standard order alone (runs of digits by value), without the groups above.
int localizedStandardCompare(std::string_view a, std::string_view b);

// A key whose byte order is the order of localizedStandardCompare, for sorting many texts.
std::string standardSortKey(std::string_view text);
// A key whose byte order is the order of localizedHalvoCompare, for sorting many names.
std::string sortKey(std::string_view name);
// Sorts the names in that order, computing each name's key once.
void sortNames(std::vector<std::string>& names);

}  // namespace HalvoCompare

}  // namespace quenta
