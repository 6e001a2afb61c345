#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroup;
class HVUIGroupAlbumTableView;

// "照片": the album of one group; managers may delete pictures from the pager it opens.
class HVUIGroupAlbumController : public UIViewController {
public:
    static constexpr const char* kTitle = "照片";

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }

    void viewDidLoad() override;
    const std::shared_ptr<HVUIGroupAlbumTableView>& groupAlbumTableView() const { return groupAlbumTableView_; }

private:
    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<HVUIGroupAlbumTableView> groupAlbumTableView_;
};

}  // namespace quenta
