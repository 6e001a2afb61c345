/*
 * Filters a contact list by a keyword as it is typed. levels_ is a stack of matches, one level per
 * prefix already filtered, and a longer prefix only tests the positions of the level below it.
 * With a live delegate, search posts the work to the main run loop and the result arrives through
 * the callback; without one it filters before returning. The stack belongs to the list in list_
 * and is emptied when another list comes.
 */
#include "iPhone/UI/Shared/HVDContacterSearch.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <numeric>

namespace quenta {

namespace {

// The number of characters of a UTF-8 text.
size_t characterCount(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é1" has three bytes
    // but two characters.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `characters` characters of a UTF-8 text.
std::string_view firstCharacters(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters) return text.substr(0, i);
    }
    return text;
}

}  // namespace

// The posted block holds a bare this, so it must not outlive the object.
HVDContacterSearch::~HVDContacterSearch() { cancelPending(); }

bool HVDContacterSearch::search(std::string_view keyword, const List& list) {
    // The levels stay stored here, so typing the same prefix again can reuse them.
    if (keyword.empty() || list.empty()) {
        cancelPending();
        searchStep_ = 0;
        searched_.reset();
        return true;
    }
    initData(list);
    const std::string text(keyword);
    if (delegate_.expired()) {
        cancelPending();
        searchContacterList(text);
        return true;
    }
    if (isCurrent(text)) {
        cancelPending();
        return true;
    }
    cancelPending();
    // A further call before the block runs cancels it, so of several quick keystrokes only the
    // last keyword is filtered.
    pending_ = RunLoop::main().postAfter(std::chrono::seconds(0), [this, text] {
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
    if (list_ && list == *list_) return;
    list_ = std::make_shared<const List>(list);
    clearCache();
}

bool HVDContacterSearch::isCurrent(std::string_view keyword) const { return searched_ && *searched_ == keyword; }

void HVDContacterSearch::searchContacterList(const std::string& keyword) {
    // The stored levels that still belong to this keyword; those above the first that does not go.
    size_t valid = 0;
    while (valid < levels_.size() && keyword.starts_with(levels_[valid].prefix)) ++valid;
    // With levels "1", "13" and "138", the keyword "1390" keeps the first two and filters on from
    // the matches of "13".
    levels_.resize(valid);
    // Characters that arrive together (a pasted number) are filtered in one pass. Should an element
    // fail on it, the characters are taken one at a time, so that the run ends with the last
    // complete level, as typing them would.
    const size_t length = characterCount(keyword);
    size_t built = levels_.empty() ? 0 : characterCount(levels_.back().prefix);
    if (built < length && searchContact(keyword)) {
        built = length;
    } else {
        while (built < length && searchContact(firstCharacters(keyword, built + 1))) ++built;
    }
    searchStep_ = built;
    // No level is left when even the first character failed; the result then holds the whole list.
    result_ = ContacterSearchResult(list_, levels_.empty() ? everyPosition() : levels_.back().matches);
    searched_ = keyword;
    if (const auto delegate = delegate_.lock(); delegate && delegate->onContacterSearchResult)
        delegate->onContacterSearchResult(result_);
}

// Adds the level for the prefix, or returns false and leaves the stack unchanged when an element
// throws. Narrowing from the level below relies on an element that matches a prefix also matching
// its shorter beginnings.
bool HVDContacterSearch::searchContact(std::string_view prefix) {
    const List& list = *list_;
    ContacterSearchResult::Positions matches;
    const auto keep = [&](size_t position) {
        const auto& element = list[position];
        if (element && element->keywordHasInCapital(prefix)) matches.push_back(position);
    };
    try {
        if (levels_.empty()) {
            matches.reserve(list.size());
            for (size_t position = 0; position < list.size(); ++position) keep(position);
        } else {
            const auto& below = *levels_.back().matches;
            matches.reserve(below.size());
            for (const size_t position : below) keep(position);
        }
    } catch (const std::exception&) {
        return false;
    }
    levels_.push_back({std::string(prefix), std::make_shared<const ContacterSearchResult::Positions>(std::move(matches))});
    return true;
}

HVDContacterSearch::SharedPositions HVDContacterSearch::everyPosition() const {
    auto positions = std::make_shared<ContacterSearchResult::Positions>(list_->size());
    std::iota(positions->begin(), positions->end(), size_t{0});
    return positions;
}

void HVDContacterSearch::cancelPending() {
    if (pending_) RunLoop::main().cancel(*pending_);
    pending_.reset();
}

}  // namespace quenta
