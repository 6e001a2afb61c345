/*
 * Filters a list by keyword through a stack of levels, one for each leading character, where each
 * level holds the matches of its prefix. search decides whether work is needed and schedules it;
 * searchContacterList reuses the levels that fit and builds the others.
 */
#include "iPhone/UI/Contacts/HVDContacterSearch.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace quenta {

namespace {

// The number of characters of a UTF-8 text.
size_t characterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: the bytes C3 A9 make one.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `characters` characters of a UTF-8 text.
std::string_view firstCharacters(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Cuts where the next character starts: for "abc" and 2 it stops at index 2 and returns
        // "ab". The view points into the given text.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters) return text.substr(0, i);
    }
    return text;
}

}  // namespace

HVDContacterSearch::~HVDContacterSearch() { cancelPending(); }

bool HVDContacterSearch::search(std::string_view keyword, const List& list) {
    if (keyword.empty() || list.empty()) {
        cancelPending();
        searchStep_ = 0;
        searched_.reset();
        return true;
    }
    initData(list);
    const std::string text(keyword);
    // With nobody to call back, the search runs at once.
    if (delegate_.expired()) {
        cancelPending();
        searchContacterList(text);
        return true;
    }
    if (isCurrent(text)) {
        // A different keyword may still be scheduled and would replace the result that already
        // fits.
        cancelPending();
        return true;
    }
    cancelPending();
    pending_ = RunLoop::main().postAfter(std::chrono::seconds(0), [this, text] {
        // Cleared first, so a delegate that searches again does not cancel a timer that has
        // already fired.
        pending_.reset();
        searchContacterList(text);
    });
    return false;
}

void HVDContacterSearch::clearCache() {
    searchStep_ = 0;
    levels_.clear();
    searched_.reset();
}

void HVDContacterSearch::initData(const List& list) {
    // Elements are compared as pointers, so changes inside the same objects do not count as a new
    // list.
    if (list == list_) return;
    list_ = list;
    clearCache();
}

bool HVDContacterSearch::isCurrent(std::string_view keyword) const { return searched_ && *searched_ == keyword; }

void HVDContacterSearch::searchContacterList(const std::string& keyword) {
    const size_t length = characterCount(keyword);
    // The stored levels that still belong to this keyword; those above the first that does not go.
    size_t valid = 0;
    while (valid < levels_.size() && valid < length && levels_[valid].prefix == firstCharacters(keyword, valid + 1))
        ++valid;
    // After "abc", the keyword "abd" keeps two levels and builds the third. The shorter "ab" cuts
    // nothing, so typing "c" again finds its level ready.
    if (valid < length) levels_.resize(valid);
    size_t built = valid;
    while (built < length && searchContact(built + 1, keyword)) ++built;
    searchStep_ = built;
    result_ = built == 0 ? list_ : levels_[built - 1].matches;
    searched_ = keyword;
    if (const auto delegate = delegate_.lock(); delegate && delegate->onContacterSearchResult)
        delegate->onContacterSearchResult(result_);
}

// Filters the level below, which relies on a match for a keyword also matching its shorter
// prefixes. On an exception no level is added.
bool HVDContacterSearch::searchContact(size_t length, std::string_view keyword) {
    const List& below = length == 1 ? list_ : levels_[length - 2].matches;
    const std::string_view prefix = firstCharacters(keyword, length);
    Level level{std::string(prefix), {}};
    try {
        for (const auto& element : below) {
            if (element && element->keywordHasInCapital(prefix)) level.matches.push_back(element);
        }
    } catch (const std::exception&) {
        return false;
    }
    levels_.push_back(std::move(level));
    return true;
}

void HVDContacterSearch::cancelPending() {
    if (pending_) RunLoop::main().cancel(*pending_);
    pending_.reset();
}

}  // namespace quenta
