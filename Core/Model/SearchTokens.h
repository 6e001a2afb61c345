#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenta::SearchTokens {

// Whether a character counts as Chinese for search: one that takes at least three UTF-8 bytes.
bool isChineseCharacter(char32_t codePoint);

// The search tokens of a name, in lower case: runs of characters split at white space and
// punctuation, and the pinyin of each Chinese character as a token of its own ("重庆 Li-Ming"
// gives zhong, qing, li, ming).
std::vector<std::string> fromName(std::string_view name);

}  // namespace quenta::SearchTokens
