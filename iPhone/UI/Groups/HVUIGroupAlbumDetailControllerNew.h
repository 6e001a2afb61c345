#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class GroupAlbumDetailView;
class HVModelMessage;
class Notification;
class UIScrollView;

// "照片详情": the album's pictures one per page, swiped sideways. At most the current page and its
// two neighbours are placed; pages scrolled away are reused. A picture deleted on the service
// leaves the pager's list: the pager re-pages around the picture shown (its neighbour when it was
// the one deleted) and leaves when none is left. The swipe hint shows the first time only.
class HVUIGroupAlbumDetailControllerNew : public UIViewController, public UIScrollViewDelegate {
public:
    using Message = std::shared_ptr<HVModelMessage>;
    static constexpr const char* kTitle = "照片详情";
    static constexpr const char* kGuidePicture = "photo_navigation.png";

    // Set before the view loads.
    const std::vector<Message>& msgs() const { return msgs_; }
    void setMsgs(std::vector<Message> msgs) { msgs_ = std::move(msgs); }
    size_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(size_t index) { currentIndex_ = index; }
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit) { canEdit_ = canEdit; }
    int64_t groupId() const { return groupId_; }
    void setGroupId(int64_t id) { groupId_ = id; }

    ~HVUIGroupAlbumDetailControllerNew() override;
    void viewDidLoad() override;
    // The paged area follows the view to the size it is shown at, so no page reaches below it.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Places the pages of the current index and its neighbours (`scroll`: show the current one first).
    void tilePages(bool scroll);
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // Re-reads the album after a change and places the pages again.
    void refreshPagesWithAnimated(bool animated);

    Rect frameForPageAtIndex(size_t index) const;
    const std::shared_ptr<UIScrollView>& pagingScrollView() const { return pagingScrollView_; }
    // The placed pages by index.
    std::vector<std::shared_ptr<GroupAlbumDetailView>> visiblePages() const;

private:
    void deletePhotoRespond(const Notification& notification);
    std::shared_ptr<GroupAlbumDetailView> pageFor(size_t index, std::vector<std::shared_ptr<GroupAlbumDetailView>>& spare);
    void updateContentSize();

    std::vector<Message> msgs_;
    size_t currentIndex_ = 0;
    bool canEdit_ = false;
    int64_t groupId_ = 0;
    std::shared_ptr<UIScrollView> pagingScrollView_;
    std::vector<std::shared_ptr<GroupAlbumDetailView>> visiblePages_;
};

}  // namespace quenta
