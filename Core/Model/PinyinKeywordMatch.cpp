#include "Core/Model/PinyinKeywordMatch.h"

#include "Core/Utils/UnicodeText.h"

namespace quenta::PinyinKeywordMatch {

namespace {

// How a search state was last advanced past one of its tokens.
enum class Advance { fresh, wholeToken, initialLetter };

struct SearchState {
    size_t position;  // in the keyword
    size_t token;     // the first token still to try
    Advance advance;
};

}  // namespace

bool matches(const std::vector<std::string>& tokens, std::string_view keyword) {
    const std::u32string key = UnicodeText::toCodePoints(keyword);
    std::vector<std::u32string> words;
    words.reserve(tokens.size());
    for (const auto& token : tokens) words.push_back(UnicodeText::toCodePoints(token));

    // Depth-first over the ways of consuming the keyword; every push consumes at least one
    // character and one token, so the stack never grows beyond the keyword's length plus one.
    // A fresh state's outcome depends only on its position and token, so one that failed is
    // never explored again: that keeps long keywords against long names polynomial.
    std::vector<SearchState> stack{{0, 0, Advance::fresh}};
    std::vector<bool> failed((key.size() + 1) * (words.size() + 1), false);
    const auto tryPush = [&](size_t top, Advance advance, size_t position, size_t token) {
        if (failed[position * (words.size() + 1) + token]) return false;
        stack[top].advance = advance;
        stack.push_back({position, token, Advance::fresh});
        return true;
    };
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        const SearchState state = stack[top];
        if (state.position >= key.size()) return true;
        const std::u32string_view rest = std::u32string_view(key).substr(state.position);
        // Only the first token (from the state's own) whose first letter fits is tried: whole,
        // then, when that fails, by its initial letter; a token between is skipped.
        bool pushed = false;
        for (size_t index = state.token; index < words.size() && state.advance != Advance::initialLetter; ++index) {
            const std::u32string_view word = words[index];
            if (word.empty()) continue;
            if (state.advance == Advance::fresh) {
                if (rest.size() < word.size()) {
                    if (word.starts_with(rest)) return true;
                } else if (rest.starts_with(word) &&
                           tryPush(top, Advance::wholeToken, state.position + word.size(), index + 1)) {
                    pushed = true;
                    break;
                }
            }
            if (rest.front() == word.front()) {
                pushed = tryPush(top, Advance::initialLetter, state.position + 1, index + 1);
                break;
            }
        }
        if (!pushed) {
            failed[state.position * (words.size() + 1) + state.token] = true;
            stack.pop_back();
        }
    }
    return false;
}

}  // namespace quenta::PinyinKeywordMatch
