#include "iPhone/UI/Contacts/HVDContacterSearch.h"

#include <chrono>

namespace quenta {

namespace {

// The number of characters of a UTF-8 text.
size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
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

HVDContacterSearch::~HVDContacterSearch() {
    if (pending_) RunLoop::main().cancel(*pending_);
}

bool HVDContacterSearch::search(std::string_view keyword, const List& list) {
    if (keyword.empty() || list.empty()) {
        clearCache();
        return true;
    }
    const size_t length = characterCount(keyword);
    if (length == lastLength_) return true;
    lastLength_ = length;
    keyword_ = std::string(keyword);
    list_ = list;
    if (pending_) RunLoop::main().cancel(*pending_);
    pending_ = RunLoop::main().postAfter(std::chrono::seconds(0), [this] {
        pending_.reset();
        runSearch();
    });
    return false;
}

void HVDContacterSearch::clearCache() {
    searched_.clear();
    result_.clear();
    lastLength_ = 0;
}

void HVDContacterSearch::runSearch() {
    const bool extendsLast = !searched_.empty() && keyword_.starts_with(searched_);
    List found = extendsLast ? result_ : list_;
    for (size_t length = extendsLast ? characterCount(searched_) + 1 : 1; length <= lastLength_; ++length) {
        const std::string_view cut = firstCharacters(keyword_, length);
        List kept;
        for (const auto& element : found) {
            if (element && element->keywordHasInCapital(cut)) kept.push_back(element);
        }
        found = std::move(kept);
    }
    result_ = found;
    searched_ = keyword_;
    if (const auto delegate = delegate_.lock(); delegate && delegate->onContacterSearchResult)
        delegate->onContacterSearchResult(found);
}

}  // namespace quenta
