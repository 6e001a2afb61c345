#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "iPhone/UI/Shared/ContacterSearchResult.h"

namespace quenta {

// Who hears the result of a search; the search does not keep it alive.
struct HVDContacterSearchDelegate {
    std::function<void(const ContacterSearchResult& result)> onContacterSearchResult;
};

// An incremental keyword search over a list, for a search bar. It keeps levels of growing prefixes
// of the keyword: each holds the positions of the elements of the level below it (the whole list for
// the first) that match its prefix, in list order, so that building and dropping a level touches no
// element's count of owners. Typing a character adds the level of one more character; several
// characters arriving at once (pasted) add one level for all of them. A new keyword reuses the
// levels whose prefix it still begins with (so typing a character filters only the last level, and
// deleting one filters at most the level it falls back on) and drops the others; a different list
// starts from the whole list. The result therefore always equals filtering the whole list afresh.
//
// With a delegate the search runs on the main loop right after the call that asked for it (so the
// caller can show a spinner first); without one it runs at once. Main thread only.
class HVDContacterSearch {
public:
    using List = ContacterSearchResult::List;

    HVDContacterSearch() = default;
    ~HVDContacterSearch();
    HVDContacterSearch(const HVDContacterSearch&) = delete;
    HVDContacterSearch& operator=(const HVDContacterSearch&) = delete;

    void setDelegate(std::weak_ptr<HVDContacterSearchDelegate> delegate) { delegate_ = std::move(delegate); }

    // True when there is nothing to wait for: an empty keyword or list (the next search starts from
    // the whole list; the result stays as it was), the keyword and list of the last search, or a
    // search without delegate (its result is in resultArray at once). False when the search was
    // scheduled; its result then goes to the delegate.
    bool search(std::string_view keyword, const List& list);
    // The next search starts from the whole list.
    void clearCache();
    // The result of the last search that ran: one of the levels, read through the list it was made from.
    const ContacterSearchResult& resultArray() const { return result_; }

private:
    using SharedList = std::shared_ptr<const List>;
    using SharedPositions = std::shared_ptr<const ContacterSearchResult::Positions>;
    struct Level {
        std::string prefix;  // the keyword's first characters this level matched
        SharedPositions matches;
    };

    // Level 0 becomes the list; the levels built from another list are dropped.
    void initData(const List& list);
    // Brings the levels up to the keyword and makes its level the result; tells the delegate.
    void searchContacterList(const std::string& keyword);
    // Adds the level of the prefix (longer than the last level's) filtered from the last level; false,
    // storing nothing, when an element fails while it answers.
    bool searchContact(std::string_view prefix);
    // Level 0 as positions: the whole list.
    SharedPositions everyPosition() const;
    bool isCurrent(std::string_view keyword) const;
    void cancelPending();

    std::weak_ptr<HVDContacterSearchDelegate> delegate_;
    SharedList list_;           // level 0
    std::vector<Level> levels_;  // prefixes growing from one level to the next
    size_t searchStep_ = 0;     // the characters of the keyword the last search filtered by
    std::optional<std::string> searched_;  // the keyword of the last search that ran
    ContacterSearchResult result_;
    std::optional<TimerId> pending_;
};

}  // namespace quenta
