/*
 * Pages sideways through a group's pictures while keeping views for just the current one and its
 * neighbours. Scrolling sets currentIndex_, and tilePages then moves the window of pages, reusing
 * those that fall out of it. A delete notification rereads the library and rebuilds the window
 * around the picture on show. msgs_, currentIndex_, the page indices and the content size describe
 * one layout and must change together.
 */
#include "iPhone/UI/Groups/HVUIGroupAlbumDetailControllerNew.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Groups/GroupAlbumDetailView.h"

namespace quenta {

namespace {
constexpr const char* kImageType = "image";

// One shared id is enough. Absent ids do not count as equal, so two messages without ids are not
// taken for the same one.
bool sameMessage(const HVModelMessage& one, const HVModelMessage& other) {
    return (one.msgID && one.msgID == other.msgID) || (one.serverID && one.serverID == other.serverID);
}
}  // namespace

HVUIGroupAlbumDetailControllerNew::~HVUIGroupAlbumDetailControllerNew() { HVNotificationCenter::removeObserver(this); }

void HVUIGroupAlbumDetailControllerNew::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor::rgba(1, 1, 1));
    pagingScrollView_ = std::make_shared<UIScrollView>(Rect{Point{}, view()->bounds().size});
    pagingScrollView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setBackgroundColor(std::nullopt);
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setDelegate(std::static_pointer_cast<HVUIGroupAlbumDetailControllerNew>(shared_from_this()));
    view()->addSubview(pagingScrollView_);
    // A start index past the end is pulled back: 9 among 4 pictures becomes 3. The check for empty
    // matters because size() - 1 would wrap around.
    if (!msgs_.empty()) currentIndex_ = std::min(currentIndex_, msgs_.size() - 1);
    // The width must cover all pages before tilePages moves the offset to the current one.
    updateContentSize();
    tilePages(true);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            if (const auto pager = std::static_pointer_cast<HVUIGroupAlbumDetailControllerNew>(weak.lock()))
                pager->deletePhotoRespond(notification);
        },
        HVMediaLibraryBuzManager::kDocumentDelete);
}

void HVUIGroupAlbumDetailControllerNew::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The bounds may have changed since the view loaded, and the content size is derived from
    // them.
    updateContentSize();
}

void HVUIGroupAlbumDetailControllerNew::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    auto settings = HVSettings::getInstance();
    // Clearing the flag below makes this a one-time guide.
    if (!settings->showFlingPhotoGuide()) return;
    if (const auto application = HalvoAppDelegate::current()) application->showGuidePicture(kGuidePicture);
    settings->setShowFlingPhotoGuide(false);
}

// Pages lie side by side, one view width apart: at a width of 320, page 2 starts at x 640.
Rect HVUIGroupAlbumDetailControllerNew::frameForPageAtIndex(size_t index) const {
    const Rect bounds = pagingScrollView_->bounds();
    return Rect{bounds.size.width * static_cast<double>(index), 0, bounds.size.width, bounds.size.height};
}

void HVUIGroupAlbumDetailControllerNew::updateContentSize() {
    const Size size = pagingScrollView_->bounds().size;
    pagingScrollView_->setContentSize(Size{size.width * static_cast<double>(msgs_.size()), size.height});
}

std::vector<std::shared_ptr<GroupAlbumDetailView>> HVUIGroupAlbumDetailControllerNew::visiblePages() const {
    // Pages are stored in the order they were added, so a copy is sorted by index and the member
    // stays as it is.
    auto pages = visiblePages_;
    std::sort(pages.begin(), pages.end(), [](const auto& one, const auto& other) { return one->index() < other->index(); });
    return pages;
}

// Takes a spare page and gives it the new message, or creates one if none is left. The index must
// be below msgs_.size(), as it is not checked here.
std::shared_ptr<GroupAlbumDetailView> HVUIGroupAlbumDetailControllerNew::pageFor(
    size_t index, std::vector<std::shared_ptr<GroupAlbumDetailView>>& spare) {
    std::shared_ptr<GroupAlbumDetailView> page;
    if (!spare.empty()) {
        page = spare.back();
        spare.pop_back();
        page->reInitWithMsg(msgs_[index]);
    } else {
        page = std::make_shared<GroupAlbumDetailView>(Rect{Point{}, view()->bounds().size}, msgs_[index], canEdit_);
        page->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    }
    page->setIndex(static_cast<uint32_t>(index));
    page->setFrame(frameForPageAtIndex(index));
    page->setOwnerController(weak_from_this());
    pagingScrollView_->addSubview(page);
    return page;
}

// The window is the current page and one on each side: 3 to 5 for page 4, but 0 to 1 for page 0.
// The scroll callback passes false, so that the user's drag is not overridden by a jump.
void HVUIGroupAlbumDetailControllerNew::tilePages(bool scroll) {
    if (scroll) pagingScrollView_->setContentOffset(frameForPageAtIndex(currentIndex_).origin, false);
    const size_t first = currentIndex_ == 0 ? 0 : currentIndex_ - 1;
    // With no pictures this gives 0, and the size check in the loop below keeps a page from being
    // made.
    const size_t last = std::min(currentIndex_ + 1, msgs_.empty() ? 0 : msgs_.size() - 1);
    std::vector<std::shared_ptr<GroupAlbumDetailView>> recycled;
    std::erase_if(visiblePages_, [&](const std::shared_ptr<GroupAlbumDetailView>& page) {
        if (page->index() >= first && page->index() <= last) return false;
        page->removeFromSuperview();
        recycled.push_back(page);
        return true;
    });
    for (size_t index = first; index <= last && index < msgs_.size(); ++index) {
        const bool shown = std::any_of(visiblePages_.begin(), visiblePages_.end(),
                                       [index](const auto& page) { return page->index() == index; });
        if (!shown) visiblePages_.push_back(pageFor(index, recycled));
    }
}

void HVUIGroupAlbumDetailControllerNew::scrollViewDidScroll(UIScrollView& scrollView) {
    if (msgs_.empty()) return;
    const double width = scrollView.bounds().size.width;
    // The page changes at half a width. At a width of 320, offset 150 gives floor(-10 / 320) + 1 =
    // 0 and offset 170 gives floor(10 / 320) + 1 = 1. Bouncing past either end leaves the range,
    // so the result is clamped.
    const double centred = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
    const size_t page = static_cast<size_t>(std::clamp(centred, 0.0, static_cast<double>(msgs_.size() - 1)));
    // Scroll events come far more often than page changes; the rest of the work is needed only for
    // the latter.
    if (page == currentIndex_) return;
    currentIndex_ = page;
    tilePages(false);
}

void HVUIGroupAlbumDetailControllerNew::deletePhotoRespond(const Notification& notification) {
    const auto found = notification.userInfo().find("msgIdList");
    const auto* ids = found == notification.userInfo().end() ? nullptr : std::any_cast<std::vector<int64_t>>(&found->second);
    // Worked out before the refresh, because that replaces msgs_ and with it the picture the index
    // refers to. The refresh runs even if the notification has no usable id list.
    bool currentGone = false;
    if (ids && currentIndex_ < msgs_.size()) {
        const auto shownId = msgs_[currentIndex_]->serverID;
        currentGone = shownId && std::find(ids->begin(), ids->end(), *shownId) != ids->end();
    }
    refreshPagesWithAnimated(currentGone);
}

void HVUIGroupAlbumDetailControllerNew::refreshPagesWithAnimated(bool animated) {
    // Holding the message itself keeps it comparable after the list is replaced.
    const Message shown = currentIndex_ < msgs_.size() ? msgs_[currentIndex_] : nullptr;
    auto list = HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(groupId_, kImageType);
    // No pictures are left to page through, so the screen closes and its old state stays
    // untouched.
    if (list.empty()) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    const auto kept = shown ? std::find_if(list.begin(), list.end(),
                                           [&](const Message& message) { return message && sameMessage(*message, *shown); })
                            : list.end();
    // Follows the picture, not the number: if picture 1 goes while 3 is shown, the index becomes
    // 2. If the shown one is gone, the index stays and the next picture moves into it; at the end,
    // 4 of 5 becomes 3.
    if (kept != list.end())
        currentIndex_ = static_cast<size_t>(kept - list.begin());
    else
        currentIndex_ = std::min(currentIndex_, list.size() - 1);
    msgs_ = std::move(list);
    // Every page shows its message again at its new place; those outside the window go.
    for (const auto& page : visiblePages_) page->removeFromSuperview();
    std::vector<std::shared_ptr<GroupAlbumDetailView>> recycled = std::move(visiblePages_);
    // A moved-from vector has an unspecified content, so it is cleared before being filled again.
    visiblePages_.clear();
    const size_t first = currentIndex_ == 0 ? 0 : currentIndex_ - 1;
    for (size_t index = first; index <= currentIndex_ + 1 && index < msgs_.size(); ++index) {
        // A page that already shows this message is moved to its new place without loading it
        // again.
        const auto same = std::find_if(recycled.begin(), recycled.end(), [&](const auto& page) {
            return sameMessage(*page->message(), *msgs_[index]);
        });
        if (same != recycled.end()) {
            auto page = *same;
            recycled.erase(same);
            page->setIndex(static_cast<uint32_t>(index));
            page->setFrame(frameForPageAtIndex(index));
            pagingScrollView_->addSubview(page);
            visiblePages_.push_back(page);
        } else {
            visiblePages_.push_back(pageFor(index, recycled));
        }
    }
    updateContentSize();
    // Animated if the picture on show was deleted; otherwise the offset jumps, so that the same
    // picture appears to stay put.
    pagingScrollView_->setContentOffset(frameForPageAtIndex(currentIndex_).origin, animated);
}

}  // namespace quenta
