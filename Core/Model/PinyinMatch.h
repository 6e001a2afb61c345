#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenta::PinyinMatch {

// Whether a lower-case keyword can be spelled, left to right, from the search tokens of a name
// (lower-case pinyin syllables and runs of other characters), each token used at most once and in
// order, tokens skipped freely: by whole tokens ("zhangsan"), by initial letters ("zs"), mixed
// ("zhangs"), or ending inside a token ("zhangsa"). So "sf" matches zhang, san, feng.
bool matches(const std::vector<std::string>& tokens, std::string_view keyword);

}  // namespace quenta::PinyinMatch
