#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Model/HVSearchMethods.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

// Who hears the result of a search; the search does not keep it alive.
struct HVDContacterSearchDelegate {
    std::function<void(const std::vector<std::shared_ptr<HVSearchMethods>>& result)> onContacterSearchResult;
};

// An incremental keyword search over a list, for a search bar: a keyword that extends the one
// searched last filters only the last result, one character at a time; any other keyword starts
// from the whole list. The search runs on the main loop, right after the call that asked for it.
// Main thread only.
class HVDContacterSearch {
public:
    using List = std::vector<std::shared_ptr<HVSearchMethods>>;

    HVDContacterSearch() = default;
    ~HVDContacterSearch();
    HVDContacterSearch(const HVDContacterSearch&) = delete;
    HVDContacterSearch& operator=(const HVDContacterSearch&) = delete;

    void setDelegate(std::weak_ptr<HVDContacterSearchDelegate> delegate) { delegate_ = std::move(delegate); }

    // True when nothing is to be searched: an empty keyword or list (which also starts the next
    // search from the whole list) or a keyword as long as the last one. Otherwise the search is
    // scheduled, its result goes to the delegate, and the answer is false.
    bool search(std::string_view keyword, const List& list);
    // The next search starts from the whole list.
    void clearCache();

private:
    void runSearch();

    std::weak_ptr<HVDContacterSearchDelegate> delegate_;
    List list_;
    List result_;
    std::string keyword_;
    std::string searched_;  // the keyword whose matches `result_` holds; empty: none
    size_t lastLength_ = 0;
    std::optional<TimerId> pending_;
};

}  // namespace quenta
