#pragma once

#include <cstdint>
#include <string>

#include "Platform/UIKit/UITableView.h"

namespace quenta {

// Stand-in until the group's file list is built: the two entry rows, "文档" and "相片", of the
// group's files. Records whether the counts were asked for.
class HVUIGroupFileListTableView : public UITableView {
public:
    HVUIGroupFileListTableView(Rect frame, int64_t groupId);

    int64_t groupId() const { return groupId_; }
    // Asks for the counts of the group's documents and photos (the argument is not used).
    void queryCountConverGroupMedia(const void* sender);
    int countQueries() const { return countQueries_; }

private:
    int64_t groupId_;
    int countQueries_ = 0;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
};

}  // namespace quenta
