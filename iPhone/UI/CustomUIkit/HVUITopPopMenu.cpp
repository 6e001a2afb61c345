/*
 * Builds a column of buttons from the stored entries and slides the whole view in and out by a
 * transform. toggleMenu builds on first use through initView, then calls show or hidden according
 * to isSelfShow_. Both of these also attach or detach the two tap recognisers and set the menu
 * button's selected look. Taps on the navigation bar and touches on the menu itself end in
 * hiddenMenu.
 */
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {
namespace {

constexpr double kMenuButtonWidth = 160;
constexpr double kTopButtonHeight = 59;
constexpr double kMenuButtonHeight = 55;
constexpr double kRightMargin = 165;
constexpr double kSeparatorInset = 163;
constexpr double kSeparatorWidth = 156;
constexpr double kSeparatorHeight = 2;

}  // namespace

HVUITopPopMenu::HVUITopPopMenu(const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UIButton>& button)
    : owner_(owner), button_(button) {
    // The touches still reach the views the recognisers sit on, so a tap can close the menu
    // without swallowing the touch.
    tapGr_->setCancelsTouchesInView(false);
    tapGr_->addTarget(this, [this](UIGestureRecognizer&) { hiddenMenu(); });
    tapGr2_->setCancelsTouchesInView(false);
}

// The tap handler captures a bare this, so its recogniser must be off the bar before the menu is
// gone.
HVUITopPopMenu::~HVUITopPopMenu() { detachRecognizers(); }

void HVUITopPopMenu::addMenuItem(std::string title, std::shared_ptr<UIImage> icon, UIControl::Action action) {
    menuItems_.push_back(MenuItem{std::move(title), std::move(icon), std::nullopt, nullptr, std::move(action)});
}

void HVUITopPopMenu::addMenuItem(std::string title, std::string stateTitle, std::shared_ptr<UIImage> icon,
                                 std::shared_ptr<UIImage> stateIcon, UIControl::Action action) {
    menuItems_.push_back(
        MenuItem{std::move(title), std::move(icon), std::move(stateTitle), std::move(stateIcon), std::move(action)});
}

void HVUITopPopMenu::addButton(size_t item, MenuButton::Position position, Rect frame) {
    auto button = MenuButton::create(frame, position, menuItems_[item]);
    addSubview(button);
    menuButtons_.push_back(std::move(button));
}

void HVUITopPopMenu::addSeparator(Rect frame) {
    auto separator = std::make_shared<UIImageView>(frame);
    separator->setImage(UIImage::imageNamed("qnPopping_line"));
    addSubview(separator);
}

void HVUITopPopMenu::initView() {
    const auto controller = owner();
    if (!controller) return;
    // Set after the owner check, so a call that finds no owner leaves the building to a later
    // toggleMenu.
    built_ = true;
    const Rect ownerFrame = controller->view()->frame();
    const double width = ownerFrame.size.width, height = ownerFrame.size.height;
    // Parked one full height above the owner's view: at a height of 480 it waits at y -480, and
    // show moves it down by 480 to cover the view.
    setFrame(Rect{0, -height, width, height});
    const size_t count = menuItems_.size();
    if (count > 0) {
        addButton(0, MenuButton::top, Rect{width - kRightMargin, 0, kMenuButtonWidth, kTopButtonHeight});
        addSeparator(Rect{width - kSeparatorInset, kTopButtonHeight - 1, kSeparatorWidth, kSeparatorHeight});
    }
    // Written as k + 1 < count because count - 1 would wrap round for an empty menu. The first
    // button is 59 high and the others 55, so four entries have their tops at 0, 59, 114 and 169.
    for (size_t k = 1; k + 1 < count; ++k) {
        const double top = kMenuButtonHeight * static_cast<double>(k) + 4;
        addButton(k, MenuButton::middle, Rect{width - kRightMargin, top, kMenuButtonWidth, kMenuButtonHeight});
        addSeparator(Rect{width - kSeparatorInset, top + kMenuButtonHeight - 1, kSeparatorWidth, kSeparatorHeight});
    }
    if (count > 1) {
        const double top = kMenuButtonHeight * static_cast<double>(count - 1) + 4;
        addButton(count - 1, MenuButton::bottom, Rect{width - kRightMargin, top, kMenuButtonWidth, kMenuButtonHeight});
    }
    attachRecognizers();
    isSelfShow_ = false;
    controller->view()->addSubview(shared_from_this());
}

void HVUITopPopMenu::attachRecognizers() {
    const auto controller = owner();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (navigation) navigation->navigationBar()->addGestureRecognizer(tapGr_);
    if (auto button = button_.lock()) button->addGestureRecognizer(tapGr2_);
}

void HVUITopPopMenu::detachRecognizers() {
    // Asks each recogniser for the view it is on, so this does not depend on owner_ or button_
    // still being alive, and an unattached recogniser is skipped.
    if (auto bar = tapGr_->view()) bar->removeGestureRecognizer(tapGr_);
    if (auto button = tapGr2_->view()) button->removeGestureRecognizer(tapGr2_);
}

void HVUITopPopMenu::toggleMenu() {
    if (!built_) initView();
    const auto controller = owner();
    if (!controller) return;
    // shared_from_this requires that the menu is held by a shared_ptr.
    controller->view()->bringSubviewToFront(shared_from_this());
    if (isSelfShow_) {
        hidden();
    } else {
        show();
    }
}

void HVUITopPopMenu::show() {
    // The bounds are not changed by the transform, so a repeated show gives the same drop.
    const double drop = bounds().size.height;
    animateWithDuration(kSlideDuration, 0, animationNone,
                        [this, drop] { setTransform(AffineTransform::translation(0, drop)); });
    isSelfShow_ = true;
    attachRecognizers();
    if (auto button = button_.lock()) button->setSelected(true);
}

void HVUITopPopMenu::hidden() {
    animateWithDuration(kSlideDuration, 0, animationNone, [this] { setTransform(AffineTransform::identity()); });
    isSelfShow_ = false;
    detachRecognizers();
    if (auto button = button_.lock()) button->setSelected(false);
}

void HVUITopPopMenu::hiddenMenu() {
    if (isSelfShow_) hidden();
}

void HVUITopPopMenu::touchesBegan(const UITouch&) { hiddenMenu(); }

}  // namespace quenta
