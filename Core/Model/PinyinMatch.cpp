/*
 * Matches a keyword against a name's tokens by a depth-first search with an explicit stack. Each
 * state holds how much of the keyword is used and which token comes next; a push uses up a whole
 * token or just its first letter. A dead end pops back to the state below, whose advance tells
 * what it has already tried. An empty keyword matches at once.
 */
#include "Core/Model/PinyinMatch.h"

#include <cstdint>
#include <unordered_set>

#include "Core/Utils/UnicodeText.h"

namespace quenta::PinyinMatch {

namespace {

// How a search state was last advanced.
enum class Advance { fresh, wholeToken, initialLetter };

struct State {
    size_t position;    // in the keyword
    size_t nextToken;   // first token still to try
    Advance advance = Advance::fresh;
};

// Needs from <= text.size(), or the unsigned subtraction wraps; the callers pass 0 or a position
// inside the keyword.
bool startsWith(const std::u32string& text, size_t from, const std::u32string& prefix) {
    return text.size() - from >= prefix.size() && text.compare(from, prefix.size(), prefix) == 0;
}

}  // namespace

bool matches(const std::vector<std::string>& tokenTexts, std::string_view keywordText) {
    const std::u32string keyword = UnicodeText::toCodePoints(keywordText);
    std::vector<std::u32string> tokens;
    tokens.reserve(tokenTexts.size());
    for (const auto& token : tokenTexts) tokens.push_back(UnicodeText::toCodePoints(token));

    // A fresh state's outcome depends only on (position, nextToken); remembering the ones that
    // failed keeps names with many alike tokens from an exponential search.
    std::unordered_set<uint64_t> failed;
    const auto key = [&](size_t position, size_t nextToken) {
        // nextToken is at most tokens.size(), so no two states share a key: with 3 tokens, (1, 3)
        // gives 7 and (2, 0) gives 8.
        return static_cast<uint64_t>(position) * (tokens.size() + 1) + nextToken;
    };

    std::vector<State> stack{{0, 0}};
    while (!stack.empty()) {
        State& top = stack.back();
        if (top.position >= keyword.size()) return true;
        const size_t rest = keyword.size() - top.position;
        bool pushed = false;
        for (size_t index = top.nextToken; index < tokens.size() && !pushed; ++index) {
            const std::u32string& token = tokens[index];
            if (token.empty()) continue;
            auto push = [&](size_t position, Advance advance) {
                top.advance = advance;
                if (failed.contains(key(position, index + 1))) return;
                // push_back may move the stack's storage and leave top dangling, so a successful
                // push must end the loop before top is read again.
                stack.push_back({position, index + 1});
                pushed = true;
            };
            if (top.advance == Advance::fresh) {
                if (rest < token.size()) {
                    // The keyword may end inside a token: for zhang, san, feng, "sf" takes s from
                    // san, then the remaining f begins feng.
                    if (startsWith(token, 0, keyword.substr(top.position))) return true;
                } else if (startsWith(keyword, top.position, token)) {
                    push(top.position + token.size(), Advance::wholeToken);
                    if (pushed) break;
                }
            }
            if (top.advance != Advance::initialLetter && keyword[top.position] == token.front()) {
                push(top.position + 1, Advance::initialLetter);
            }
        }
        if (!pushed) {
            failed.insert(key(stack.back().position, stack.back().nextToken));
            stack.pop_back();
        }
    }
    return false;
}

}  // namespace quenta::PinyinMatch
