#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

class HVModelMessageGroup;
class Notification;

// The entry to a group's shared files: two rows, "照片" and "文档", each with the number of items
// the service holds, opening the album or the documents. The counts are asked for (5109, pictures
// then documents) by queryCountConverGroupMedia and again whenever local media change; an answer
// for another group, or one the service refused, leaves the count as it was. Main thread only.
class HVUIGroupFileListTableView : public UITableView {
public:
    static constexpr const char* kImageType = "image";
    static constexpr const char* kDocType = "doc";

    HVUIGroupFileListTableView(Rect frame, std::shared_ptr<HVModelMessageGroup> group);
    ~HVUIGroupFileListTableView() override;

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    int32_t docCount() const { return docCount_; }
    void setDocCount(int32_t count) { docCount_ = count; }
    int32_t picCount() const { return picCount_; }
    void setPicCount(int32_t count) { picCount_ = count; }

    // Asks the service for both counts (the argument is not used).
    void queryCountConverGroupMedia(int32_t unused);
    // Where the album and the documents are opened.
    void setOpenScreen(ScreenOpener openScreen) { openScreen_ = std::move(openScreen); }

private:
    void mediaCountResponds(const Notification& notification);
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, int row);
    void didSelect(int row);

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    int32_t docCount_ = 0;
    int32_t picCount_ = 0;
    ScreenOpener openScreen_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
