/*
 * Takes a mobile number, asks whether it is registered and opens the matching next screen.
 * `isMobileRegistered` starts the query through `UserManager`; the answer comes as a notification
 * to `checkRegistrationResp`, which chooses between `showLoginWindow` and `showRegisterWindow`.
 * From the query to its answer the waiting panel runs and the bar button is disabled. The observer
 * is added when the view loads and stays until the controller is destroyed.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"

#include "Core/Business/UserManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Base/ScreenLayout.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "iPhone/UI/Shared/LoginViews.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

namespace {
constexpr double kCheckCodeWaitPanelSide = 150;
constexpr const char* kWaitText = "由于网络状况不同，大约需要几秒钟到几分钟的时间。请稍候... ";

// The 3.5-inch layout sits 40 points higher than the 4-inch one.
double verticalOffset() { return ScreenLayout::isTallScreen() ? 0 : -40; }
}  // namespace

HVGetCheckCode::HVGetCheckCode() {
    setTitle("验证手机号");
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { isMobileRegistered(); }));
}

// The observer's callback holds a plain `this`, so it must be gone before the object is.
HVGetCheckCode::~HVGetCheckCode() { HVNotificationCenter::removeObserver(this); }

// Works before and after the view is built: the stored number fills the field in `viewDidLoad`,
// and a field that already exists is updated here.
void HVGetCheckCode::setMobile(const std::string& mobile) {
    mobile_ = mobile;
    if (bellInput_) bellInput_->setText(mobile);
}

void HVGetCheckCode::viewDidLoad() {
    UIView& root = *view();
    // Either 0 or -40, added to the vertical positions below: the first label, at 95 on a tall
    // screen, moves to 55 on the shorter one.
    const double d = verticalOffset();
    LoginViews::addImage(root, Rect{0, 0, 320, root.bounds().size.height}, "StartBG.png");
    LoginViews::addLabel(root, Rect{20, d + 95, 204, 21}, LoginViews::format("请输入手机号进入%@", "Quenta"), 14);
    LoginViews::addFieldPanel(root, 20, d + 124, 35);
    LoginViews::addLabel(root, Rect{35, d + 140, 85, 21}, "手机号码：", 17);
    bellInput_ = LoginViews::addField(root, Rect{119, d + 140, 167, 31}, 17, "请输入手机号码",
                                      UITextField::KeyboardType::numberPad, false);
    bellInput_->setText(mobile_);
    returnKey_ = FormReturnKey::pressing(*this, navigationItem().rightBarButtonItem());
    returnKey_->serve({bellInput_});

    const Size size = root.bounds().size;
    // Centres the square panel: a view of 320 by 568 puts its corner at (85, 209). The four
    // flexible margins keep it centred when the view changes size.
    hvWaiting_ = std::make_shared<HVWaitingView>(
        Rect{(size.width - kCheckCodeWaitPanelSide) / 2, (size.height - kCheckCodeWaitPanelSide) / 2, kCheckCodeWaitPanelSide, kCheckCodeWaitPanelSide});
    hvWaiting_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                    UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    hvWaiting_->setMessageText(kWaitText);
    root.addSubview(hvWaiting_);

    // Once, also when the view is built again.
    HVNotificationCenter::removeObserver(this, UserManager::kCheckRegistration);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { checkRegistrationResp(notification); },
        UserManager::kCheckRegistration);
}

// The button is usable whenever the screen comes up, also on the way back from a pushed screen.
void HVGetCheckCode::viewWillAppear(bool) { navigationItem().rightBarButtonItem()->setEnabled(true); }

// Sending the number gave up the focus, so it is taken again at each appearance.
void HVGetCheckCode::viewDidAppear(bool) { bellInput_->becomeFirstResponder(); }

// Both checks come before any change of state, so a refusal leaves the focus and the button as
// they were.
void HVGetCheckCode::isMobileRegistered() {
    if (bellInput_->text().empty()) return ModalAlert::say("电话号码不能为空！");
    if (!Utils::connectedToNetwork()) return ModalAlert::say("手机没有网络，请打开网络！");
    bellInput_->resignFirstResponder();
    // The panel and the button are switched before the query starts, so an answer undoes them
    // however soon it comes.
    hvWaiting_->start();
    navigationItem().rightBarButtonItem()->setEnabled(false);
    UserManager::getInstance().isMobileRegistered(bellInput_->text());
}

// Goes on only when the outcome succeeded and a result is present: 1 opens the sign-in screen and
// 0 the registration screen. Any other value opens neither.
void HVGetCheckCode::checkRegistrationResp(const Notification& notification) {
    hvWaiting_->stop();
    const auto outcome = Outcome::from(notification);
    const auto result = notificationField<int64_t>(notification, "result");
    if (!result || !outcome || !outcome->succeeded()) {
        // Only a failed connection gets this screen's own longer hint; other failures show the
        // text of their outcome.
        const bool unconnected = outcome && outcome->code == UserManager::kConnectFailed;
        ModalAlert::say(unconnected ? kConnectFailedText : outcome ? outcome->text() : std::string());
    } else if (*result == 1) {
        showLoginWindow();
    } else if (*result == 0) {
        showRegisterWindow();
    }
    // Reached on every path, so the person can try again after a failure.
    navigationItem().rightBarButtonItem()->setEnabled(true);
}

void HVGetCheckCode::showLoginWindow() {
    // The number comes from the field and not from `mobile_`, because typing does not update
    // `mobile_`.
    if (bellInput_->text().empty()) return;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<HVLogin>(bellInput_->text()), true);
    }
}

void HVGetCheckCode::showRegisterWindow() {
    if (bellInput_->text().empty()) return;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<HVRegister>(bellInput_->text()), true);
    }
}

}  // namespace quenta
