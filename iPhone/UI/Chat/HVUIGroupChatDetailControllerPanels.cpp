// The keyboard, the face panel and the function panel of the group conversation screen, and the
// two layouts they move the input bar, the table and the tab strip between.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include <any>

#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Chat/HVFacePanel.h"

namespace quenta {

namespace {

// Moves the input bar, the table and the tab strip as the keyboard, the face panel or the function
// panel comes and goes. adjuctToEditMode puts the bar on top of whatever covers the bottom,
// adjuctToViewModeWithDuration returns it to the bottom edge, and both lower the two panels. The
// panels rest just below the view and are raised by a transform, so the transform itself records
// whether one is up. inputMode_ makes keyboardWillHide ignore a keyboard that is leaving for a
// panel; both layouts clear it, so it has to be set after them. The panels must be built before
// either layout runs.
AffineTransform up(const UIView& panel) { return AffineTransform::translation(0, -panel.frame().size.height); }
// Any transform but the identity counts as raised, so no separate flag has to be kept in step.
bool isUp(const UIView& panel) { return !(panel.transform() == AffineTransform::identity()); }

std::shared_ptr<UIView> makePanel(const UIView& owner, UIColor colour) {
    const Size size = owner.bounds().size;
    // The panel's top edge lies on the view's bottom edge, so it is out of sight until up() shifts
    // it by its own height.
    auto panel = std::make_shared<UIView>(Rect{0, size.height, 320, HVUIGroupChatDetailController::kPanelHeight});
    panel->setBackgroundColor(colour);
    panel->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    return panel;
}
}  // namespace

// Layouts ---------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::adjuctToEditMode(double top, double duration) {
    // top is the upper edge of the keyboard or panel, in the view's coordinates. With top 244, a
    // bar 44 high and a table starting at 40, the bar goes to 200 and the table becomes 160 high.
    // Both panels go down here, so a caller that wants one up must raise it afterwards.
    UIView::animateWithDuration(duration, 0, 0, [&] {
        Rect bar = msgTextField_->frame();
        bar.origin.y = top - bar.size.height;
        msgTextField_->setFrame(bar);
        Rect table = detailTableView_->frame();
        table.size.width = view()->bounds().size.width;
        table.size.height = bar.origin.y - table.origin.y;
        detailTableView_->setFrame(table);
        faceView_->setTransform(AffineTransform::identity());
        menuView_->setTransform(AffineTransform::identity());
    });
    // A caller that needs the mode has to set it again after this call.
    inputMode_ = false;
}

void HVUIGroupChatDetailController::adjuctToViewModeWithDuration(double duration) {
    const Size size = view()->bounds().size;
    // The bar keeps its current height, which may have grown with the text: in a view 460 high, a
    // bar of 60 goes to 400.
    const double barHeight = msgTextField_->frame().size.height;
    const double barTop = size.height - barHeight;
    UIView::animateWithDuration(duration, 0, 0, [&] {
        // Gets the coming bar top as a value, because the bar's own frame is changed only at the
        // end of this block.
        layOutBelowTabStrip(barTop);
        faceView_->setTransform(AffineTransform::identity());
        menuView_->setTransform(AffineTransform::identity());
        setNoticeSwitchSelected(false);
        msgTextField_->setFrame(Rect{0, barTop, size.width, barHeight});
    });
    inputMode_ = false;
}

void HVUIGroupChatDetailController::showToolbarView(bool show) {
    UIView::animateWithDuration(kPanelSeconds, 0, 0, [&] {
        Rect strip = toolbar_->frame();
        // A tab strip that is hidden stays off the top even when asked to show, so the table can
        // use its space. At -height its bottom edge is 0.
        strip.origin.y = show && !toolbar_->isHidden() ? 0 : -strip.size.height;
        toolbar_->setFrame(strip);
        // Must follow setFrame, since the layout takes the table's top from the tab strip's new
        // frame. The table's bottom stays at the input bar.
        layOutBelowTabStrip(msgTextField_->frame().origin.y);
    });
}

void HVUIGroupChatDetailController::layOutBelowTabStrip(double tableBottom) {
    // Rows never scroll under the tip strip: while it shows, the table starts below it.
    double top = toolbar_->frame().origin.y + toolbar_->frame().size.height;
    // The strip may not have been built yet. With a tab strip ending at 44 and tips 40 high, shown
    // tips lie at 44 and push the table to 84; otherwise they are tucked back to 4 and the table
    // starts at 44.
    if (conferenceTips_) {
        Rect tips = conferenceTips_->frame();
        tips.origin.y = conferenceTipsShown_ ? top : top - tips.size.height;
        conferenceTips_->setFrame(tips);
        if (conferenceTipsShown_) top += tips.size.height;
    }
    detailTableView_->setFrame(Rect{0, top, view()->bounds().size.width, tableBottom - top});
}

void HVUIGroupChatDetailController::closeKeyboard() {
    showToolbarView(true);
    showTopMenu(false);
    resignInput();
    // Comes last so that its frames are the final ones, whatever showToolbarView and a keyboard
    // notification raised by resignInput have set before.
    adjuctToViewModeWithDuration(kPanelSeconds);
}

// Keyboard --------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::observeKeyboard() {
    // weak_from_this gives a pointer to the base class, hence the cast in each callback after
    // locking.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(&keyboardObserver_, UIKeyboardWillShowNotification, [weak](const Notification& notification) {
        if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
            screen->keyboardWillShow(notification);
    });
    center.addObserver(&keyboardObserver_, UIKeyboardWillHideNotification, [weak](const Notification& notification) {
        if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
            screen->keyboardWillHide(notification);
    });
}

void HVUIGroupChatDetailController::stopObservingKeyboard() {
    // Both observers were registered under the address of keyboardObserver_, so this one call
    // removes the pair and leaves observers under other keys alone.
    NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
}

void HVUIGroupChatDetailController::keyboardWillShow(const Notification& notification) {
    // A keyboard opened on another tab must not move the conversation's layout.
    if (!isChatTab()) return;
    const auto onScreen = UIKeyboard::endFrame(notification);
    if (!onScreen) return;
    // The notification gives the frame in screen coordinates, while the layout works in those of
    // the view. If it cannot be converted, the screen frame is used as it is.
    const Rect keyboard = view()->convertRectFromView(*onScreen, nullptr).value_or(*onScreen);
    adjuctToEditMode(keyboard.origin.y, UIKeyboard::animationDuration(notification));
    autoLocalizePosition();
    // Follows adjuctToEditMode because it takes the table's bottom from the input bar's position,
    // which that call has just changed.
    showToolbarView(false);
}

void HVUIGroupChatDetailController::keyboardWillHide(const Notification& notification) {
    // The flag serves for one notification. When a panel replaces the keyboard, the view layout
    // would lower the panel again, so that hide is skipped; the next one is handled normally.
    if (inputMode_) {
        inputMode_ = false;
        return;
    }
    adjuctToViewModeWithDuration(UIKeyboard::animationDuration(notification));
}

// Panels ----------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::pushFaceView() {
    if (!isChatTab()) return;
    if (!isUp(*faceView_)) {
        resignInput();
        // The panel's height is taken from the view's: 460 - 216 gives a top of 244. The panel is
        // raised only after this call, which would otherwise bring it down again.
        adjuctToEditMode(view()->bounds().size.height - faceView_->frame().size.height, kPanelSeconds);
        UIView::animateWithDuration(kPanelSeconds, 0, 0, [&] { faceView_->setTransform(up(*faceView_)); });
        showToolbarView(false);
    } else {
        // A second tap goes back from the faces to the keyboard, whose own notification then lays
        // out the bar.
        becomeInput();
        UIView::animateWithDuration(kPanelSeconds, 0, 0, [&] { faceView_->setTransform(AffineTransform::identity()); });
    }
    autoLocalizePosition();
    inputMode_ = true;
}

void HVUIGroupChatDetailController::showMenu(UIButton& noticeButton) {
    if (!isChatTab()) return;
    noticeButton.setSelected(!noticeButton.isSelected());
    if (!isUp(*menuView_)) {
        // Set already here because resignInput can bring the hide notification during the call,
        // and keyboardWillHide uses the flag up.
        inputMode_ = true;
        resignInput();
        adjuctToEditMode(view()->bounds().size.height - menuView_->frame().size.height, kPanelSeconds);
        // The writing layout clears the mode; the keyboard's going away must still be ignored.
        inputMode_ = true;
        // Starting from the current state lets the panel continue from where it is if an earlier
        // movement is still running.
        UIView::animateWithDuration(kPanelSeconds, 0, UIView::beginFromCurrentState,
                                    [&] { menuView_->setTransform(up(*menuView_)); });
        showToolbarView(false);
    } else {
        // The function panel is lowered by the view layout at the end of closeKeyboard, so it
        // needs no animation of its own here.
        closeKeyboard();
    }
    autoLocalizePosition();
}

void HVUIGroupChatDetailController::clickFaceBtn(UIButton& face) {
    const int tag = face.tag();
    // Subtracting the first tag gives a zero-based index, so tags outside the range must not get
    // past this point. They also leave the keyboard as it is.
    if (tag < HVFacePanel::kFirstFaceTag || tag > HVFacePanel::kLastFaceTag) return;
    // Tags past the table's faces have no text: nothing is inserted.
    const auto text = RQFaceData::getInstance()->getTextFromIndex(tag - HVFacePanel::kFirstFaceTag);
    if (text) insertIntoInput(*text);
    becomeInput();
}

void HVUIGroupChatDetailController::richTextViewHeightChanged(double height) {
    const Rect bar = msgTextField_->frame();
    Rect table = detailTableView_->frame();
    table.size.width = view()->bounds().size.width;
    // The bar grows upwards from a fixed bottom edge. With the bar at 200, 40 high, a new height
    // of 60 and a table starting at 40, the table gets 200 + 40 - 60 - 40 = 140 and ends at 180.
    table.size.height = bar.origin.y + bar.size.height - height - table.origin.y;
    detailTableView_->setFrame(table);
    autoLocalizePosition();
}

// Building --------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::buildFacePanel() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    auto panel = HVFacePanel::create(view()->bounds().size.width, view()->bounds().size.height);
    // The screen keeps the panel, so the panel's callbacks hold the screen only weakly. They are
    // set before the move into faceView_, which leaves panel empty.
    panel->onFace = [weak](UIButton& face) {
        if (auto screen = weak.lock()) screen->clickFaceBtn(face);
    };
    panel->onSource = [weak](UIButton& source) {
        if (auto screen = weak.lock()) screen->gotoSelectImgWithType(source);
    };
    faceView_ = std::move(panel);
    view()->addSubview(faceView_);
}

void HVUIGroupChatDetailController::buildFunctionPanel() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    menuView_ = makePanel(*view(), Palette::rgb(214, 219, 220));
    view()->addSubview(menuView_);
    using Entry = void (HVUIGroupChatDetailController::*)();
    // One entry of the panel: the button, the caption under it, and the screen's method that a tap
    // runs.
    struct Item {
        Rect button;
        const char* image;
        Rect label;
        const char* title;
        Entry entry;
    };
    // All positions are relative to the panel. The buttons stand 80 apart, at 23, 103, 183 and
    // 263. The third caption is 72 wide and so begins at 163, which puts its middle at 199, close
    // to its button's at 202.
    const Item items[] = {
        {{23, 26, 36, 36},
         "top_btn_notice",
         {23, 78, 36, 12},
         "通知",
         &HVUIGroupChatDetailController::gotoNoticeController},
        {{103, 26, 38, 38},
         "top_btn_voting",
         {103, 78, 36, 12},
         "投票",
         &HVUIGroupChatDetailController::gotoQuestionController},
        {{183, 26, 38, 38},
         "top_btn_activity",
         {163, 78, 72, 12},
         "活动报名",
         &HVUIGroupChatDetailController::gotoActivityController},
        {{263, 26, 38, 38},
         "top_btn_Investigation",
         {263, 78, 36, 12},
         "调查",
         &HVUIGroupChatDetailController::gotoSurveyController},
    };
    for (const auto& item : items) {
        auto button = std::make_shared<UIButton>(item.button);
        const auto image = UIImage::imageNamed(item.image);
        button->setImage(image, UIControl::normal);
        button->setImage(image, UIControl::highlighted);
        // The method pointer is copied into the closure because items is a local array that is
        // gone by the time of a tap.
        button->addTarget(
            this,
            [weak, entry = item.entry](UIControl&) {
                // shared_ptr has no ->* operator, so the screen is dereferenced first and the
                // method is called on the object.
                if (auto screen = weak.lock()) ((*screen).*entry)();
            },
            UIControl::touchUpInside);
        menuView_->addSubview(button);
        auto label = std::make_shared<UILabel>(item.label);
        label->setText(item.title);
        label->setFont(UIFont::systemFontOfSize(11));
        label->setTextColor(Palette::rgb(86, 92, 101));
        label->setTextAlignment(UITextAlignment::center);
        label->setBackgroundColor(std::nullopt);
        menuView_->addSubview(label);
    }
    auto append = std::make_shared<UIButton>(Rect{23, 106, 38, 38});
    append->setImage(UIImage::imageNamed("top_btn_append"), UIControl::normal);
    append->setImage(UIImage::imageNamed("top_btn_append"), UIControl::highlighted);
    menuView_->addSubview(append);
    auto line = std::make_shared<UIView>(Rect{0, 166, 320, 1});
    line->setBackgroundColor(Palette::rgb(185, 190, 191, 0.3));
    menuView_->addSubview(line);
    auto caption = std::make_shared<UILabel>(Rect{0, 186, 320, 12});
    // Tells the user that members who are not online get the message by SMS.
    caption->setText("不在线成员以短信送达");
    caption->setFont(UIFont::systemFontOfSize(12));
    caption->setTextColor(Palette::rgb(146, 150, 151));
    caption->setTextAlignment(UITextAlignment::center);
    caption->setBackgroundColor(std::nullopt);
    menuView_->addSubview(caption);
}

}  // namespace quenta
