/*
 * Lays out a writing screen and moves its toolbar between the bottom of the view and the top of
 * the keyboard or face panel. buildComposer() has to run first, because the other methods use its
 * views without checking for null. Keyboard notifications and getFace() meet in
 * adjustToEditMode(), which works from a single edge, while both ways back to view mode end in
 * adjustToViewModeWithoutResign(). The shared inputMode_ tells keyboardWillHide() whether the
 * toolbar should stay up.
 */
#include "iPhone/UI/Activity/RichTextComposer.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr double kButtonWidth = 50;

}  // namespace

// Covers a screen destroyed without having disappeared. The observers are keyed by a member's
// address, which another object could take over later.
RichTextComposer::~RichTextComposer() { NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_); }

void RichTextComposer::buildComposer(const TextLook& look, const std::vector<ToolButton>& buttons) {
    const Size size = view()->bounds().size;
    view()->setBackgroundColor(UIColor::rgba(234 / 255.0, 237 / 255.0, 241 / 255.0));

    const Rect textFrame{10, 5, size.width - 20, look.height};
    textView_ = HVUIActivityRichTextView::initWithFrame(textFrame);
    // Made 45 high as every input bar; the composer's is of its own fixed height.
    textView_->setFrame(textFrame);
    textView_->setFrameLock(true);
    textView_->layoutViews();
    textView_->setMaxRows(look.maxRows);
    // shared_from_this() needs a shared_ptr that already owns the screen, so this cannot be called
    // from a constructor.
    textView_->setDelegate(std::dynamic_pointer_cast<RichTextComposer>(shared_from_this()));
    textView_->setPlaceholder(look.placeholder);
    textView_->setBackgroundImage(UIImage::imageNamed("activity_input_bg.png")->stretchableImageWithLeftCapWidth(30, 30));
    view()->addSubview(textView_);

    toolbar_ = std::make_shared<UIImageView>(UIImage::imageNamed("activity_toolbar_bg.png"));
    toolbar_->setFrame({0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    toolbar_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    toolbar_->setUserInteractionEnabled(true);
    double x = 0;
    for (const auto& tool : buttons) {
        auto button = std::make_shared<UIButton>(Rect{x, 0, kButtonWidth, kToolbarHeight});
        button->setImage(UIImage::imageNamed(tool.image), UIControl::normal);
        // Leaves the picture 50 - 2 × 14.5 = 21 by 40 - 2 × 10 = 20 points.
        button->setImageEdgeInsets({10, 14.5, 10, 14.5});
        // The closure keeps its own copy of the action, so the caller's `buttons` may go after
        // this call.
        button->addTarget(button.get(), [action = tool.action](UIControl&) { action(); }, UIControl::touchUpInside);
        toolbar_->addSubview(button);
        x += kButtonWidth;
    }
    view()->addSubview(toolbar_);

    faceView_ = HVUIFaceView::create({0, size.height, size.width, kFacePanelHeight});
    faceView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    faceView_->setDelegate(std::dynamic_pointer_cast<RichTextComposer>(shared_from_this()));
    view()->addSubview(faceView_);

    waitingView_ = ActivityViews::waitingView(size);
    view()->addSubview(waitingView_);
    // Comes last because a rising keyboard leads to adjustToEditMode(), which needs the toolbar
    // and the face panel.
    textView_->becomeResponder();
}

void RichTextComposer::viewWillAppear(bool) {
    // Held weakly so that the notification centre does not keep the screen alive; once it is gone,
    // the lock fails and the notification is dropped.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(&keyboardObserver_, UIKeyboardWillShowNotification, [weak](const Notification& notification) {
        if (auto screen = std::dynamic_pointer_cast<RichTextComposer>(weak.lock())) screen->keyboardWillShow(notification);
    });
    center.addObserver(&keyboardObserver_, UIKeyboardWillHideNotification, [weak](const Notification& notification) {
        if (auto screen = std::dynamic_pointer_cast<RichTextComposer>(weak.lock())) screen->keyboardWillHide(notification);
    });
}

void RichTextComposer::viewWillDisappear(bool) { NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_); }

void RichTextComposer::keyboardWillShow(const Notification& notification) {
    const auto onScreen = UIKeyboard::endFrame(notification);
    if (!onScreen) return;
    // The edge must be in the view's own coordinates: with the view starting 64 points down the
    // screen, a keyboard at 264 gives 200, and the toolbar's top goes to 160. If there is no
    // conversion, the screen frame is used as it is.
    const Rect keyboard = view()->convertRectFromView(*onScreen, nullptr).value_or(*onScreen);
    adjustToEditMode(keyboard.origin.y, UIKeyboard::animationDuration(notification));
}

void RichTextComposer::keyboardWillHide(const Notification& notification) {
    // In input mode the keyboard is only giving way, as to the face panel in getFace(), so the
    // toolbar must not drop.
    if (inputMode_) return;
    adjustToViewModeWithoutResign(UIKeyboard::animationDuration(notification));
}

void RichTextComposer::parkFacePanel() {
    const Size size = view()->bounds().size;
    faceView_->setFrame({0, size.height, size.width, kFacePanelHeight});
}

void RichTextComposer::adjustToEditMode(double edge, double duration) {
    UIView::animateWithDuration(duration, 0, 0, [this, edge] {
        const Rect bar = toolbar_->frame();
        toolbar_->setFrame({bar.origin.x, edge - kToolbarHeight, bar.size.width, kToolbarHeight});
        // Parked here too, so a keyboard that replaces the face panel does not leave it showing.
        parkFacePanel();
    });
    inputMode_ = true;
}

void RichTextComposer::adjustToViewModeWithoutResign(double duration) {
    UIView::animateWithDuration(duration, 0, 0, [this] {
        const Size size = view()->bounds().size;
        parkFacePanel();
        toolbar_->setFrame({0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    });
    inputMode_ = false;
}

void RichTextComposer::adjustToViewMode(double duration) {
    // Cleared before the text resigns; otherwise keyboardWillHide() would take this for a switch
    // to the face panel and return early.
    inputMode_ = false;
    textView_->resignResponder();
    adjustToViewModeWithoutResign(duration);
}

void RichTextComposer::getFace() {
    // Set before the text resigns, so that the hiding keyboard does not send the toolbar to the
    // bottom.
    inputMode_ = true;
    textView_->resignResponder();
    const double edge = view()->bounds().size.height - kFacePanelHeight;
    // This call parks the panel, so the animation raising it has to follow. In a view 440 high the
    // edge is 440 - 186 = 254, and the toolbar's top is at 214.
    adjustToEditMode(edge, kPanelSeconds);
    UIView::animateWithDuration(kPanelSeconds, 0, 0, [this, edge] {
        const Rect panel = faceView_->frame();
        faceView_->setFrame({panel.origin.x, edge, panel.size.width, kFacePanelHeight});
    });
}

void RichTextComposer::getPosition() {
    auto map = ScreenNavigation::current().placePicker(
        std::dynamic_pointer_cast<MapViewControllerDelegate>(shared_from_this()));
    if (!map) return;
    map->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(map, true);
}

void RichTextComposer::insertMsgText(const std::string& text) { textView_->insertMsgText(text); }

void RichTextComposer::refocusTextView() {
    inputMode_ = true;
    textView_->becomeResponder();
}

// The text keeps the height given in TextLook, so there is nothing to lay out again.
void RichTextComposer::richTextViewHeightChanged(HVRichTextEditView&, double) {}

}  // namespace quenta
