/*
 * Lays out a chooser screen with one view per source of people, shows one of them at a time and
 * collects what was chosen in them. viewDidLoad makes the sources and a segment for each in the
 * same order, so a segment's index is also the index into viewArray_. A source reports a change
 * through updateSelectedCount, which recounts, sets the button and may keep the gathered records
 * for selectContactAction to hand over. Adding or removing a single contact is passed on to the
 * personal source, if there is one.
 */
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"

#include <cstdio>
#include <set>

#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/CreateNewMemberViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseView.h"
#include "iPhone/UI/Contacts/HVUIGroupChooseView.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "iPhone/UI/Shared/HVOrganizationSelection.h"
#include "iPhone/UI/Shared/HVOrganizationSources.h"

namespace quenta {

namespace {
// Height of the top and the bottom bar; defaultViewWithType takes it off twice to fit the sources
// in between.
constexpr double kChooseBarHeight = 44;

std::string countText(int32_t count) {
    // In UTF-8 the format's fixed text takes 15 bytes and an int32_t at most 11 characters, so 64
    // bytes are enough.
    char text[64];
    std::snprintf(text, sizeof text, HVUIContacterChooseViewController::kCountFormat, count);
    return text;
}

std::shared_ptr<UIView> bar(Rect frame, const char* image) {
    auto view = std::make_shared<UIView>(frame);
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kChooseBarHeight});
    background->setImage(UIImage::imageNamed(image));
    view->addSubview(background);
    return view;
}
}  // namespace

HVUIContacterChooseViewController::HVUIContacterChooseViewController() { setTitle(kTitle); }

// Lets each source release its search controller while the source still exists.
HVUIContacterChooseViewController::~HVUIContacterChooseViewController() { clearchildViews(); }

// The sources receive shared_from_this, so the controller must already be held by a shared_ptr
// when its view loads. The button and count label are built before the sources, so a count
// reported early would find them.
void HVUIContacterChooseViewController::viewDidLoad() {
    navigationItem().setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::bordered, [this] { popBack(); }));
    const Rect bounds = view()->bounds();
    view()->setBackgroundColor(UIColor::white(1));
    auto shade = std::make_shared<UIView>(bounds);
    shade->setBackgroundColor(UIColor::white(0.5, 0.15));
    shade->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(shade);

    bottomBar_ = bar({0, bounds.size.height - kChooseBarHeight, 320, kChooseBarHeight}, "bottom_addmember_bg");
    bottomBar_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    doneBtn_ = std::make_shared<UIButton>(Rect{10, 5, 300, 34});
    doneBtn_->setTitle("确定", UIControl::normal);
    doneBtn_->setTitleColor(UIColor::white(0), UIControl::normal);
    doneBtn_->setTitleColor(UIColor::white(1), UIControl::highlighted);
    // Stretched between its rounded ends.
    doneBtn_->setBackgroundImage(UIImage::imageNamed("bottom_addmember_btn3")->stretchableImageWithLeftCapWidth(12, 17),
                                 UIControl::normal);
    doneBtn_->setBackgroundImage(UIImage::imageNamed("bottom_addmemberhold_btn3")->stretchableImageWithLeftCapWidth(12, 17),
                                 UIControl::highlighted);
    doneBtn_->addTarget(this, [this](UIControl&) { selectContactAction(); }, UIControl::touchUpInside);
    // Nothing is chosen yet; updateSelectedCount enables the button once the count is above zero.
    doneBtn_->setEnabled(false);
    countLabel_ = std::make_shared<UILabel>(Rect{162, 4, 140, 30});
    countLabel_->setBackgroundColor(std::nullopt);
    countLabel_->setFont(UIFont::systemFontOfSize(13));
    countLabel_->setText(countText(0));
    doneBtn_->addSubview(countLabel_);
    bottomBar_->addSubview(doneBtn_);

    toolbar_ = bar({0, 0, 320, kChooseBarHeight}, "top_tab_bg");
    if (viewArray_.empty()) {
        // Kinds queued before loading replace the default pair completely: a queue of just
        // kPersonalSource gives one segment and no organisation or group source.
        const std::vector<int> kinds = pendingKinds_.empty() ? std::vector<int>{kOrganizationSource, kGroupSource} : pendingKinds_;
        for (const int kind : kinds) {
            // A kind that yields no source is skipped here, before the titles are gathered, so it
            // leaves no empty segment behind.
            if (auto source = defaultViewWithType(kind)) viewArray_.push_back(std::move(source));
        }
    }
    std::vector<std::string> titles;
    for (const auto& source : viewArray_) titles.push_back(source->nameOfSelectContacterView().value_or(""));
    contactSegment_ = std::make_shared<UISegmentedControl>(titles, Rect{7, 7, 306, 30});
    contactSegment_->setSelectedSegmentIndex(0);
    contactSegment_->addTarget(this, [this](UIControl&) { segmentedChange(); }, UIControl::valueChanged);
    toolbar_->addSubview(contactSegment_);
    // A source moved up by its search covers the segments with its search bar.
    view()->addSubview(toolbar_);
    for (const auto& source : viewArray_) view()->addSubview(source->contacterView());
    // Added last, so the done button stays above the sources.
    view()->addSubview(bottomBar_);
    segmentedChange();
}

std::shared_ptr<ChooseContacterView> HVUIContacterChooseViewController::defaultViewWithType(int kind) {
    // In a view 416 points high, a source starts at y 44 and is 328 high, which leaves 44 for each
    // bar. The frame depends on the loaded view, which is why addViewsWithDefaultType only queues
    // kinds before that.
    const Rect frame{0, kChooseBarHeight, 320, view()->bounds().size.height - 2 * kChooseBarHeight};
    std::shared_ptr<ChooseContacterView> source;
    if (kind == kOrganizationSource)
        source = HVOrganizationSources::current().makeChooseSource(frame, shared_from_this());
    if (kind == kGroupSource) source = HVUIGroupChooseView::initWithFrame(frame, shared_from_this());
    if (kind == kPersonalSource) source = HVUIContacterChooseView::initWithFrame(frame, shared_from_this());
    if (source) source->contacterView()->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    return source;
}

void HVUIContacterChooseViewController::addViewsWithDefaultType(const std::vector<int>& kinds) {
    if (!isViewLoaded()) {
        // The sources are made with the view, which takes these kinds instead of the default ones.
        pendingKinds_.insert(pendingKinds_.end(), kinds.begin(), kinds.end());
        return;
    }
    for (const int kind : kinds) {
        if (auto source = defaultViewWithType(kind)) viewArray_.push_back(std::move(source));
    }
}

// Stops at the first personal source, so the contact is not added and counted twice. Without such
// a source the call does nothing.
void HVUIContacterChooseViewController::addDefaultContacter(const std::shared_ptr<HVModelContact>& contact) {
    for (const auto& source : viewArray_) {
        if (const auto personal = std::dynamic_pointer_cast<HVUIContacterChooseView>(source)) {
            personal->addContacter(contact);
            return;
        }
    }
}

void HVUIContacterChooseViewController::removeDefaultContacter(const std::shared_ptr<HVModelContact>& contact) {
    for (const auto& source : viewArray_) {
        // Here every personal source is asked; one that does not hold the contact has no rows to
        // drop.
        if (const auto personal = std::dynamic_pointer_cast<HVUIContacterChooseView>(source)) personal->removeContacter(contact);
    }
}

// Switches to the personal source behind the form, so that a contact added from there is in view
// when the form closes. Without a personal source the current segment stays selected.
void HVUIContacterChooseViewController::createNewMember() {
    auto form = std::make_shared<CreateNewMemberViewController>();
    form->setChooseContacterVC(std::static_pointer_cast<HVUIContacterChooseViewController>(shared_from_this()));
    auto navigation = std::make_shared<UINavigationController>(form);
    navigation->navigationBar()->setTintColor(ContactComposers::kBarTint);
    presentViewController(navigation, true);
    for (size_t i = 0; i < viewArray_.size(); ++i) {
        if (std::dynamic_pointer_cast<HVUIContacterChooseView>(viewArray_[i])) {
            if (contactSegment_) contactSegment_->setSelectedSegmentIndex(static_cast<int>(i));
            break;
        }
    }
    // Setting the index from code does not send valueChanged, so the visible source has to be
    // switched by hand.
    if (contactSegment_) segmentedChange();
}

// Sources are hidden, not removed, so each keeps its choice while another is shown. Needs
// contactSegment_, which viewDidLoad creates; createNewMember checks for it first.
void HVUIContacterChooseViewController::segmentedChange() {
    for (size_t i = 0; i < viewArray_.size(); ++i)
        viewArray_[i]->contacterView()->setHidden(static_cast<int>(i) != contactSegment_->selectedSegmentIndex());
}

std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIContacterChooseViewController::unionOfSources() {
    // The set compares pointers, so it merges only repeats of the same record object. Two separate
    // records for one person both remain, and the resulting order follows addresses, not the order
    // of choosing.
    std::set<std::shared_ptr<HVModelUniversalContacter>> chosen;
    for (const auto& source : viewArray_) {
        for (auto& record : source->getSelectContacters()) chosen.insert(std::move(record));
    }
    return {chosen.begin(), chosen.end()};
}

// Sums of 600 and 300 stay below the threshold, so the records are gathered, and 20 repeats among
// them would give 880. Sums of 600 and 500 are shown as 1100 without gathering, which spares
// building a large set on every tap.
void HVUIContacterChooseViewController::updateSelectedCount() {
    int32_t sum = 0;
    for (const auto& source : viewArray_) sum += source->getSelectContacterCount();
    int32_t count = sum;
    // Dropped before each count, so that a large choice cannot leave the records of an earlier,
    // smaller one behind.
    selectedContacterSet_.reset();
    if (sum < kUnionThreshold) {
        selectedContacterSet_ = unionOfSources();
        count = static_cast<int32_t>(selectedContacterSet_->size());
    }
    // The label and the button do not exist until viewDidLoad, and a count may be asked for before
    // then.
    if (countLabel_) countLabel_->setText(countText(count));
    if (doneBtn_) doneBtn_->setEnabled(count > 0);
}

// Returns the records of the last count if it gathered them and otherwise gathers them now, as
// after a sum of 1000 or more. The kept records are right only as long as every source calls
// updateSelectedCount after a change.
std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIContacterChooseViewController::getAllSelectedContacters() {
    return selectedContacterSet_ ? *selectedContacterSet_ : unionOfSources();
}

void HVUIContacterChooseViewController::selectContactAction() {
    // The strong pointer keeps the delegate alive through the call below; if the delegate is
    // already gone, the tap does nothing.
    const auto delegate = delegate_.lock();
    if (!delegate) return;
    // The store hands out a capped number of members; a bigger choice is refused, never cut short.
    const uint32_t members = HVOrganizationSelection::distinctSelectedMembers();
    // Only organisation members count towards the limit, and exactly the limit still passes. On
    // refusal the choice stays as it is, so the user can reduce it and try again.
    if (members > HVOrganizationSelection::kMaxSelectMembers) {
        // The fixed text takes 75 bytes in UTF-8 and the two numbers at most 10 digits each, so
        // 160 bytes are enough.
        char text[160];
        std::snprintf(text, sizeof text, kTooManyFormat, HVOrganizationSelection::kMaxSelectMembers, members);
        ModalAlert::say(text);
        return;
    }
    delegate->contacterSelectDone(getAllSelectedContacters(), *this, requestType_);
}

void HVUIContacterChooseViewController::popBack() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The search controllers are released first, while the views are still in place; clearing the
// array last drops this controller's hold on the sources.
void HVUIContacterChooseViewController::clearchildViews() {
    for (const auto& source : viewArray_) {
        source->releaseSearchController();
        source->contacterView()->removeFromSuperview();
    }
    viewArray_.clear();
}

void HVUIContacterChooseViewController::pushFor(UINavigationController& navigation,
                                                std::weak_ptr<ContacterChooseDelegate> delegate,
                                                ContacterChooseDelegate::RequestType requestType) {
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    chooser->setRequestType(requestType);
    chooser->setDelegate(std::move(delegate));
    // Has to be set before the push, because the navigation controller reads it while pushing.
    chooser->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(chooser, true);
}

void HVUIContacterChooseViewController::popPastChooser(UINavigationController& navigation) {
    const auto& stack = navigation.viewControllers();
    // With the stack home, chooser, screen, the chooser is at index 1 and the pop goes to home at
    // index 0. With only chooser and screen there is nothing below the chooser to return to, so
    // the size check falls through to a plain pop and keeps size() - 3 from wrapping around.
    if (stack.size() > 2 && std::dynamic_pointer_cast<HVUIContacterChooseViewController>(stack[stack.size() - 2])) {
        navigation.popToViewController(*stack[stack.size() - 3], true);
        return;
    }
    navigation.popViewControllerAnimated(true);
}

}  // namespace quenta
