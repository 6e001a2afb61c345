/*
 * Stacks two pages of the same size in one view and keeps just one of them visible. Both are built
 * when the view loads, the second one hidden. A long press on the logo and the custom back item
 * each end in the same flip, which swaps the hidden flags and the left navigation item together.
 * The hidden flags are the only record of which page is up, so the flip must stay the one place
 * that changes them after loading. The contact links on the second page hand an address to the
 * platform or open its mail composer.
 */
#include "iPhone/UI/More/HVMoreAbout.h"

#include "Core/Utils/ServiceAddress.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/Shared/HVMoreTable.h"
#include "iPhone/UI/Shared/LoginViews.h"

namespace quenta {

namespace {
constexpr const char* kProductName = "Quenta";
constexpr const char* kVersion = "2.0.1";
const UIColor kHeadingColor = HVMoreTable::rgb(105, 124, 182);
const UIColor kAboutNameColor = HVMoreTable::rgb(117, 120, 127);
const UIColor kDarkGray = UIColor::white(1.0 / 3.0);

// Hands back the label it was given, so a call can wrap the making of a label and still be passed
// straight to addSubview.
std::shared_ptr<UILabel> centred(std::shared_ptr<UILabel> label) {
    label->setTextAlignment(UITextAlignment::center);
    return label;
}

// The action takes no arguments, so the wrapper drops the control that sent the event. It is moved
// into the closure, which the button then keeps.
std::shared_ptr<UIButton> linkButton(Rect frame, const std::string& title, std::function<void()> action) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(UIColor::rgba(0, 0, 1), UIControl::normal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    button->addTarget(
        nullptr, [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return button;
}
}  // namespace

void HVMoreAbout::viewDidLoad() {
    setTitle("关于");
    view()->setBackgroundColor(std::nullopt);
    // The background goes in before the pages: later subviews lie on top, so added after them it
    // would cover them.
    LoginViews::addBackground(*view());
    buildFirstPage();
    buildSecondPage();

    // Kept before any flip, because flipTo replaces the left item and showAbountV1 needs this one
    // to put back. It may be null, and then null is what gets restored.
    backItem_ = navigationItem().leftBarButtonItem();
    // The controller owns the item that holds this closure, so a strong pointer here would be a
    // cycle and neither would be freed.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    backV1Item_ = makeBackButtonItem([weak] {
        if (auto self = std::static_pointer_cast<HVMoreAbout>(weak.lock())) self->showAbountV1();
    });
}

void HVMoreAbout::buildFirstPage() {
    const Size size = view()->bounds().size;
    abountV1_ = std::make_shared<UIView>(Rect{0, 0, size.width, size.height});
    abountV1_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);

    auto logo = std::make_shared<UIImageView>(Rect{90, 48, 139, 133});
    logo->setImage(UIImage::imageNamed("qnaboutlogo"));
    // An image view ignores touches by default, so without this the recogniser on the logo would
    // never see the press.
    logo->setUserInteractionEnabled(true);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(0.5);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    press->addTarget(this, [weak](UIGestureRecognizer&) {
        if (auto self = std::static_pointer_cast<HVMoreAbout>(weak.lock())) self->showAbountV2();
    });
    logo->addGestureRecognizer(press);
    logo_ = logo;
    abountV1_->addSubview(logo);

    auto name =
        centred(HVMoreTable::label(Rect{10, 205, 300, 41}, kProductName, UIFont::systemFontOfSize(41), kHeadingColor));
    name->setShadowColor(UIColor::rgba(68 / 255.0, 68 / 255.0, 68 / 255.0, 0.5));
    name->setShadowOffset(Size{0, 1});
    abountV1_->addSubview(name);
    abountV1_->addSubview(centred(HVMoreTable::label(Rect{10, 255, 300, 14}, std::string("版本 ") + kVersion,
                                                     UIFont::systemFontOfSize(12), kDarkGray)));
    auto rights =
        centred(HVMoreTable::label(Rect{10, size.height - 76, 300, 36}, "Quenta 团队 版权所有\nCopyright © 2026 Quenta",
                                   UIFont::systemFontOfSize(14), kDarkGray));
    // Set before the measuring below, which works on the label as it is configured at that moment.
    rights->setNumberOfLines(2);
    rights->setLineBreakMode(UILineBreakMode::tailTruncation);
    // Both lines always show: the label grows upwards from its bottom edge where they need it.
    const double rightsHeight = HVMoreTable::fittingHeight(*rights);
    // The bottom edge stays 40 above the page's bottom whatever the height. On a page 416 high, a
    // text height of 36 gives a top of 340 and one of 40 gives 336; both end at 376.
    rights->setFrame(Rect{10, size.height - 40 - rightsHeight, 300, rightsHeight});
    // The flexible top margin keeps that distance to the bottom when the page changes height.
    rights->setAutoresizingMask(UIView::flexibleTopMargin | UIView::flexibleWidth);
    abountV1_->addSubview(rights);
    view()->addSubview(abountV1_);
}

void HVMoreAbout::buildSecondPage() {
    const Size size = view()->bounds().size;
    abountV2_ = std::make_shared<UIView>(Rect{0, 0, size.width, size.height});
    abountV2_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // The hidden start is what lets the first showAbountV2 pass its guard.
    abountV2_->setHidden(true);
    const UIFont heading = UIFont::boldSystemFontOfSize(12);
    const UIFont text = UIFont::systemFontOfSize(12);
    abountV2_->addSubview(HVMoreTable::label(Rect{32.5, 37.5, 200, 14}, "著作权人:", heading, kHeadingColor));
    abountV2_->addSubview(HVMoreTable::label(Rect{70, 59.5, 200, 14}, "Quenta 团队", text, kAboutNameColor));
    abountV2_->addSubview(HVMoreTable::label(Rect{32.5, 101.5, 200, 14}, "商标所有人:", heading, kHeadingColor));
    abountV2_->addSubview(HVMoreTable::label(Rect{70, 123.5, 200, 14}, "Quenta 团队", text, kAboutNameColor));
    abountV2_->addSubview(HVMoreTable::label(Rect{32.5, 165.5, 200, 14}, "产品开发团队:", heading, kHeadingColor));
    const char* team[] = {"产品: 林一  周二", "设计: 陈三  吴四", "开发: 王五  赵六  孙七", "测试: 李八  郑九"};
    // The lines start at 187.5, 207.5, 227.5 and 247.5, so the last ends at 261.5. A further line
    // moves nothing below it: the next heading is fixed at 318.
    double y = 187.5;
    for (const char* line : team) {
        abountV2_->addSubview(HVMoreTable::label(Rect{70, y, 200, 14}, line, text, kAboutNameColor));
        y += 20;
    }
    abountV2_->addSubview(HVMoreTable::label(Rect{32.5, 318, 200, 14}, "客户服务:", heading, kHeadingColor));
    abountV2_->addSubview(HVMoreTable::label(Rect{70, 340, 68, 14}, "客服电话:", text, kDarkGray));
    abountV2_->addSubview(HVMoreTable::label(Rect{70, 360, 68, 14}, "客服邮箱:", text, kDarkGray));
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The link's frame starts at 85 and so overlaps the caption, which runs from 70 to 138. Being
    // added later, the link lies on top and gets the taps there. The mail link below is laid out
    // the same way.
    abountV2_->addSubview(linkButton(Rect{85, 340, 165, 14}, ServiceAddress::kPhone, [weak] {
        if (auto self = std::static_pointer_cast<HVMoreAbout>(weak.lock())) self->callAction();
    }));
    abountV2_->addSubview(linkButton(Rect{75, 360, 225, 14}, kServiceMail, [weak] {
        if (auto self = std::static_pointer_cast<HVMoreAbout>(weak.lock())) self->sendMail();
    }));
    view()->addSubview(abountV2_);
}

// A long press can report more than once while the finger stays down; the guard lets only the
// first report flip the page.
void HVMoreAbout::showAbountV2() {
    if (!abountV2_->isHidden()) return;
    flipTo(abountV2_, abountV1_, backV1Item_);
}

void HVMoreAbout::showAbountV1() {
    if (!abountV1_->isHidden()) return;
    flipTo(abountV1_, abountV2_, backItem_);
}

// The two hidden flags must change between begin and commit, since that change is what the
// transition shows. The left item is set after the commit, outside the animation block.
void HVMoreAbout::flipTo(const std::shared_ptr<UIView>& shown, const std::shared_ptr<UIView>& hidden,
                         std::shared_ptr<UIBarButtonItem> leftItem) {
    UIView::beginAnimations("flip");
    UIView::setAnimationDuration(kFlipDuration);
    UIView::setAnimationCurve(UIView::curveEaseInOut);
    UIView::setAnimationTransition(UIView::AnimationTransition::flipFromLeft, view(), true);
    shown->setHidden(false);
    hidden->setHidden(true);
    UIView::commitAnimations();
    navigationItem().setLeftBarButtonItem(std::move(leftItem));
}

void HVMoreAbout::sendMail() {
    if (MailComposeViewController::canSendMail()) {
        displayComposerSheet();
    } else {
        UIApplication::sharedApplication().openURL(std::string("mailto:") + kServiceMail);
    }
}

void HVMoreAbout::displayComposerSheet() {
    auto composer = std::make_shared<MailComposeViewController>();
    composer->setTitle("新邮件");
    composer->setToRecipients({kServiceMail});
    // The composer does not close itself, so this dismisses it for every result alike, whether the
    // mail was sent, cancelled or failed.
    composer->setMailComposeDelegate([](MailComposeViewController& shown, MailComposeViewController::Result) {
        shown.dismissViewControllerAnimated(true);
    });
    presentViewController(composer, true);
}

void HVMoreAbout::callAction() {
    UIApplication::sharedApplication().openURL(std::string("tel://") + ServiceAddress::kPhone);
}

}  // namespace quenta
