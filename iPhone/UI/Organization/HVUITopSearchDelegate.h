#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quenta {

class UITableView;
class UITableViewCell;

// The view a top search runs over: it moves by searchModeOffset while the search is active and
// answers the results for the bar's text.
class HVUITopSearchDelegate {
public:
    virtual ~HVUITopSearchDelegate() = default;
    virtual double searchModeOffset() const = 0;
    virtual void setSearchMode(bool on) = 0;
    virtual uint32_t numberOfRowForSearchKey(const std::string& key) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForSearchAtRow(UITableView& results, uint32_t row,
                                                                const std::string& key) = 0;
    virtual void selectRowAtRow(UITableView& results, uint32_t row, const std::string& key) = 0;
    // The search button was pressed with that key, before the results are counted.
    virtual void searchWillShowResults(const std::string& /*key*/) {}
};

}  // namespace quenta
