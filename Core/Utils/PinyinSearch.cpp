#include "Core/Utils/PinyinSearch.h"

#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/PinyinTables.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta {

namespace {

// A character of three UTF-8 bytes or more (FilterUtils::isChineseString of the one character).
bool isChinese(char32_t c) { return c >= 0x800; }

}  // namespace

PinyinSearch::Name::Name(std::string_view name) : text_(name), folded_(UnicodeText::caseFolded(name)) {
    if (!FilterUtils::filterNumberString(name)) tokens_ = tokensOf(name, false);
}

PinyinSearch::PinyinSearch(std::string_view key)
    : lowercased_(UnicodeText::lowercased(key)), folded_(UnicodeText::caseFolded(key)) {
    for (std::size_t offset = 0; offset < lowercased_.size();) {
        characterStarts_.push_back(offset);
        UnicodeText::nextCodePoint(lowercased_, offset);
    }
    characterStarts_.push_back(lowercased_.size());
}

bool PinyinSearch::finds(const Name& name) const {
    if (name.text_.empty() || lowercased_.empty()) return false;
    return runsThrough(name.tokens_) || name.folded_.find(folded_) != std::string::npos;
}

// A growing part of the key, from its character `first` to its character `last`, must appear
// within one token; when it does not, the search goes on with the key's character `last` alone in
// the next token.
bool PinyinSearch::runsThrough(const std::vector<std::string>& tokens) const {
    const std::size_t characters = characterStarts_.size() - 1;
    const std::string_view key = lowercased_;
    std::size_t first = 0, last = 0;
    for (std::size_t token = 0; token < tokens.size();) {
        const std::size_t begin = characterStarts_[first];
        if (tokens[token].find(key.substr(begin, characterStarts_[last + 1] - begin)) != std::string::npos) {
            if (last + 1 == characters) return true;
            ++last;
        } else {
            first = last;
            ++token;
        }
    }
    return false;
}

std::vector<std::string> PinyinSearch::tokensOf(std::string_view text, bool punctuationSeparates) {
    std::vector<std::string> tokens;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) tokens.push_back(UnicodeText::lowercased(run));
        run.clear();
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = UnicodeText::nextCodePoint(text, offset);
        if (punctuationSeparates ? UnicodeText::isWhitespaceOrPunctuation(c) : UnicodeText::isWhitespaceOrNewline(c)) {
            endRun();
        } else if (isChinese(c)) {
            endRun();
            const std::string_view pinyin = PinyinTables::syllableOf(c);
            if (!pinyin.empty()) tokens.push_back(UnicodeText::lowercased(pinyin));
        } else {
            UnicodeText::appendUtf8(run, c);
        }
    }
    endRun();
    return tokens;
}

}  // namespace quenta
