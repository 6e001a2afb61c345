/*
 * Hosts the album table of one group, hands it the group and the manager's right, and asks for
 * more photos if it starts empty.
 */
#include "iPhone/UI/Groups/HVUIGroupAlbumController.h"

#include "Core/Model/HVModelMessageGroup.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumTableView.h"

namespace quenta {

void HVUIGroupAlbumController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    groupAlbumTableView_ = HVUIGroupAlbumTableView::create(view()->bounds());
    groupAlbumTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    groupAlbumTableView_->setMsgGroup(msgGroup_);
    groupAlbumTableView_->setCanEdit(msgGroup_ && msgGroup_->selfIsManager);
    // Passed weakly: the controller owns the table, and a strong link back would keep both alive.
    groupAlbumTableView_->setOwnerController(weak_from_this());
    view()->addSubview(groupAlbumTableView_);
    if (groupAlbumTableView_->groupPhotosArray().empty()) groupAlbumTableView_->getMorePhotos();
}

}  // namespace quenta
