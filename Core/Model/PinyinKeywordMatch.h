#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenta::PinyinKeywordMatch {

// Whether a lower-case keyword spells the search tokens of a name (lower-case runs and the pinyin
// of each Chinese character) from left to right, each matched token taken whole or by its initial
// letter, tokens between matched ones skipped, and the last one by any prefix: for the tokens
// zhang, san, feng the keywords zsf, zhangsf, sanf and sf match, fz does not.
bool matches(const std::vector<std::string>& tokens, std::string_view keyword);

}  // namespace quenta::PinyinKeywordMatch
