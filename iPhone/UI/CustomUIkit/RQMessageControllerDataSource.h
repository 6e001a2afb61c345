#pragma once

#include <functional>
#include <string>

#include "Platform/UIKit/UITableViewDataSource.h"

namespace quenta {

// The results of a search field: a table data source that may also run the search for a text
// (trimmed; "" when empty) before the table is reloaded.
struct RQMessageControllerDataSource : UITableViewDataSource {
    std::function<void(const std::string& text)> search;
};

}  // namespace quenta
