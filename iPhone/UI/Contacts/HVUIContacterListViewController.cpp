/*
 * Builds the contacts screen as stacked views: the personal list with its closing hint and letter
 * flash in one container, the organisation tree over that container, and the segmented bar on top.
 * A segment change hides one of the two sources and shows the other, and each appearance runs the
 * callback that came with the tree. The personal list calls back into this controller through its
 * wrapper pointer and its slide option. The "+" button opens a sheet whose listener leads to the
 * organisation registration. Everything the callbacks touch is made in viewDidLoad.
 */
#include "iPhone/UI/Contacts/HVUIContacterListViewController.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContactListRows.h"
#include "iPhone/UI/Shared/HVOrganizationSources.h"

namespace quenta {

namespace {
// Height of the segmented bar. The same value places both lists below the bar and sets how far a
// search moves them, so the list lands exactly where the bar was.
constexpr double kListBarHeight = 44;
}  // namespace

// The list was given this controller as a plain pointer and is shared, so another holder may keep
// it longer than the screen. Clearing the wrapper stops it from calling a destroyed object. The
// check covers a controller whose view was never loaded.
HVUIContacterListViewController::~HVUIContacterListViewController() {
    if (friTableView_) friTableView_->setWrapper(nullptr);
}

void HVUIContacterListViewController::viewDidLoad() {
    const Rect bounds = view()->bounds();
    const double height = bounds.size.height;
    view()->setBackgroundColor(UIColor::white(1));
    setTitle(kTitle);
    auto plus = std::make_shared<UIButton>(Rect{0, 0, 44, 44});
    plus->setImage(UIImage::imageNamed("top_btn_plus"), UIControl::normal);
    plus->setImage(UIImage::imageNamed("top_btn_plus_hold"), UIControl::highlighted);
    plus->addTarget(this, [this](UIControl&) { gotoSheetAction(); }, UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(plus));
    auto shade = std::make_shared<UIView>(bounds);
    shade->setBackgroundColor(UIColor::white(0.5, 0.15));
    shade->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(shade);

    // The container spans the full height, so its children count y from the top of the screen's
    // view. In a view 460 high the list starts at 44 and is 416 high.
    friView_ = std::make_shared<UIView>(Rect{0, 0, 320, height});
    friView_->setBackgroundColor(std::nullopt);
    friView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(friView_);

    HVUIContactListView::Options options;
    options.countRow = true;
    options.maxSearchLength.reset();
    options.reloadOnCancel = false;
    options.slide = [this](bool searching) { slide(searching); };
    friTableView_ = HVUIContactListView::create({0, kListBarHeight, 320, height - kListBarHeight}, shared_from_this(), options);
    friTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // Pairs with the destructor, which takes this pointer back.
    friTableView_->setWrapper(this);
    friTableView_->setSectionHeaderHeight(UITableView::kPlainSectionHeaderHeight);
    friView_->addSubview(friTableView_);

    // The tree gets the same frame as the personal list. It is added after friView_ and so lies
    // above it, which is why segment 0 shows the tree although neither view is hidden yet.
    auto tree = HVOrganizationSources::current().makeContactsTree({0, kListBarHeight, 320, height - kListBarHeight},
                                                                  -kListBarHeight, shared_from_this());
    orgContacterTableView_ = tree.view;
    showOrganisationTree_ = std::move(tree.showCurrent);
    orgContacterTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(orgContacterTableView_);

    // While the hint has not been closed, the list gives up kHintHeight at its bottom to make room
    // for the bar. removeInfoView gives that space back.
    if (!ContactListRows::hintClosed()) {
        friTableView_->setFrame({0, kListBarHeight, 320, height - kListBarHeight - ContactListRows::kHintHeight});
        infoView_ = ContactListRows::hintBar({0, height - ContactListRows::kHintHeight, 320, ContactListRows::kHintHeight},
                                             [this] { removeInfoView(); });
        friView_->addSubview(infoView_);
    }
    labelImageView_ = std::make_shared<ContactLetterFlash>(Rect{100, 140, 102, 102});
    friView_->addSubview(labelImageView_);

    // Added after both lists, so the bar stays above them.
    toolbar_ = std::make_shared<UIView>(Rect{0, 0, 320, kListBarHeight});
    toolbar_->setAutoresizingMask(UIView::flexibleWidth);
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kListBarHeight});
    background->setImage(UIImage::imageNamed("top_tab_bg"));
    toolbar_->addSubview(background);
    contactSegment_ = std::make_shared<UISegmentedControl>(std::vector<std::string>{"企业通讯录", HVUIContactListView::kTitle},
                                                           Rect{7, 7, 306, 30});
    // The index must agree with the view lying on top. segmentedChange reads 0 as the organisation
    // tree and 1 as the personal contacts, in the order of the titles.
    contactSegment_->setSelectedSegmentIndex(0);
    contactSegment_->addTarget(this, [this](UIControl&) { segmentedChange(); }, UIControl::valueChanged);
    toolbar_->addSubview(contactSegment_);
    view()->addSubview(toolbar_);
    // Made once and kept as a member, so the same listener serves each opening of the sheet for as
    // long as the screen lives.
    sheetListener_ = std::make_shared<ContactRootActions::RegisterSheetListener>([this] { orgRegister(); });
}

void HVUIContacterListViewController::viewWillAppear(bool) {
    // The function is empty until viewDidLoad has taken it from the tree, and calling an empty
    // std::function throws.
    if (showOrganisationTree_) showOrganisationTree_();
}

// Exactly one source is visible afterwards. The personal list is reloaded each time it comes
// forward, while the tree is brought up to date in viewWillAppear.
void HVUIContacterListViewController::segmentedChange() {
    const bool personal = contactSegment_->selectedSegmentIndex() == 1;
    friView_->setHidden(!personal);
    orgContacterTableView_->setHidden(personal);
    if (personal) friTableView_->reloadData();
}

// Moves are relative to the current frames, so calls must alternate between true and false.
// Starting a search takes the bar from y 0 to -44 and the list from 44 to 0, and ending it adds
// the 44 back. Two starts in a row would move both by 88.
void HVUIContacterListViewController::slide(bool searching) {
    const double by = searching ? -kListBarHeight : kListBarHeight;
    UIView::animateWithDuration(searching ? 0.3 : 0.2, 0, 0, [this, by] {
        // The cast gives both elements the type shared_ptr<UIView>, without which the braced list
        // has no common type to deduce.
        for (const auto& moved : {std::static_pointer_cast<UIView>(friTableView_), toolbar_}) {
            Rect frame = moved->frame();
            frame.origin.y += by;
            moved->setFrame(frame);
        }
    });
}

void HVUIContacterListViewController::gotoSheetAction() { ContactRootActions::showRegisterSheet(view(), sheetListener_); }

void HVUIContacterListViewController::orgRegister() { ContactRootActions::pushOrgRegister(*this); }

void HVUIContacterListViewController::createContact() { ContactRootActions::pushNewContact(*this); }

void HVUIContacterListViewController::autoRefresh() { HVOrganizaionManager::downloadNewest(); }

// Runs when the hint bar is closed. A repeated call finds infoView_ empty and returns, so
// closeHint is reached only when a bar was really taken away.
void HVUIContacterListViewController::removeInfoView() {
    if (!infoView_) return;
    infoView_->removeFromSuperview();
    infoView_.reset();
    // Uses the container's present height, since flexible sizing may have changed it after
    // viewDidLoad.
    friTableView_->setFrame({0, kListBarHeight, 320, friView_->bounds().size.height - kListBarHeight});
    ContactListRows::closeHint();
}

}  // namespace quenta
