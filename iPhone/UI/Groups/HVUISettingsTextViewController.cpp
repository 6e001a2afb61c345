/*
 * Edits a single text whose kind, type_, decides the title, the starting text and the request that
 * saves it. viewDidLoad fills the text view, shouldChangeTextInRange judges each edit and enables
 * the save button, and saveSettings compares the text with the stored one and sends an edited copy
 * of the group or member. Both kinds of request go out through start and answer through the one
 * requestDelegate_, which ends in showAlert. The type and the group must be set before the view
 * loads.
 */
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVModifyConverGroupMemberRequest.h"
#include "Core/Business/Request/UpdateConverGroupRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Groups/DisplayLengthLimit.h"

namespace quenta {

namespace {
// An unknown type gives an empty title; viewDidLoad then starts with an empty text and
// saveSettings sends nothing.
const char* textSettingTitleOf(int type) {
    switch (type) {
        case HVUISettingsTextViewController::kGroupName: return "群名称";
        case HVUISettingsTextViewController::kDisplayName: return "群内显示名称";
        case HVUISettingsTextViewController::kSmsSign: return "短信签名设置";
        case HVUISettingsTextViewController::kSelfIntroduction: return "群内自我介绍";
        default: return "";
    }
}
}  // namespace

HVUISettingsTextViewController::HVUISettingsTextViewController()
    : requestDelegate_(std::make_shared<HVRequestDelegate>()) {
    requestDelegate_->onRequestResponse = [this](HVRequest&) {
        // The alert comes before the pop because showAlert touches saveItem_, and the pop gives up
        // the navigation stack's hold on this screen.
        showAlert(kSavedText);
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    };
    requestDelegate_->onRequestError = [this](HVRequest& request) { showAlert(request.stateDesc()); };
}

// The delegate dies with the screen, so a late answer finds no one to tell.
HVUISettingsTextViewController::~HVUISettingsTextViewController() = default;

void HVUISettingsTextViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(textSettingTitleOf(type_));
    // The screen owns the button and the button owns this closure, so a strong pointer would form
    // a cycle. The locked pointer also keeps the screen alive while saveSettings runs.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    saveItem_ = std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::plain, [weak] {
        if (const auto screen = std::static_pointer_cast<HVUISettingsTextViewController>(weak.lock())) screen->saveSettings();
    });
    // Nothing has been edited yet; the first accepted edit enables it.
    saveItem_->setEnabled(false);
    navigationItem().setRightBarButtonItem(saveItem_);

    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("StartBG.png"));
    background->setFrame(view()->bounds());
    background->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(background);
    auto field = std::make_shared<UIImageView>(UIImage::imageNamed("inputFieldBg.png"));
    field->setFrame(Rect{10, 20, 300, 130});
    view()->addSubview(field);

    // Stays empty when there is no group, no own member record or no stored value.
    std::string first;
    if (msgGroup_ && type_ == kGroupName) first = msgGroup_->converGroupName();
    if (msgGroup_ && type_ == kSmsSign) first = msgGroup_->sign.value_or("");
    if (type_ == kDisplayName || type_ == kSelfIntroduction) {
        if (const auto member = ownMember())
            first = (type_ == kDisplayName ? member->name() : member->sign()).value_or("");
    }
    // Sits 5 points inside the field picture on every side (10 + 5 = 15, 300 - 10 = 290); with no
    // background colour of its own it lets that picture show through.
    textView_ = std::make_shared<UITextView>(Rect{15, 25, 290, 120});
    textView_->setFont(UIFont::systemFontOfSize(16));
    textView_->setBackgroundColor(std::nullopt);
    textView_->setText(first);
    // An aliasing pointer: it shares ownership of the controller but points at its
    // UITextViewDelegate base. It requires the controller to be held by a shared_ptr already.
    textView_->setDelegate(std::shared_ptr<UITextViewDelegate>(shared_from_this(), this));
    view()->addSubview(textView_);
    textView_->becomeFirstResponder();
}

// Returning true lets the text view make the change itself. When the judge offers a shortened
// text, it is set here and false is returned, so the replacement is not applied a second time.
bool HVUISettingsTextViewController::shouldChangeTextInRange(UITextView& textView, TextRange range,
                                                              std::string_view replacement) {
    const auto verdict = DisplayLengthLimit::judge(textView.text(), range, replacement, kMaxDisplayLength);
    if (verdict.accepted) {
        saveItem_->setEnabled(true);
        return true;
    }
    if (verdict.cutText) textView.setText(*verdict.cutText);
    return false;
}

// Null without a group. It is looked up anew on loading and on saving, so saveSettings compares
// with the record as found at that time.
std::shared_ptr<HVModelMessageGroupMember> HVUISettingsTextViewController::ownMember() const {
    if (!msgGroup_) return nullptr;
    // By login name: the member's address is the member's own data and is left as it is.
    return HVMessageGroupBuzManager().getMemberByMobile(HVSettings::getInstance()->loginMobileNumber(),
                                                         msgGroup_->msgGroupID);
}

void HVUISettingsTextViewController::saveSettings() {
    if (!textView_ || !msgGroup_) return;
    const std::string text = textView_->text();
    if (type_ == kGroupName || type_ == kSmsSign) {
        if (text.empty()) return;
        // The edit goes into a copy, so msgGroup_ keeps the old text if the request fails. With
        // "A" stored and "B" typed, a second try after a failure still finds a difference and
        // sends "B" again.
        auto copy = std::make_shared<HVModelMessageGroup>(*msgGroup_);
        // Dropped from the copy only, so the text update carries no image data while msgGroup_
        // keeps its own.
        copy->updateConverGroupImgData.reset();
        const std::string stored = type_ == kGroupName ? copy->converGroupName() : copy->sign.value_or("");
        if (text != stored) {
            if (type_ == kGroupName)
                copy->setConverGroupName(text);
            else
                copy->sign = text;
            updateMsgGroup(copy);
        }
        // Blocks a second tap while the request is out; showAlert enables the button again on
        // either answer.
        saveItem_->setEnabled(false);
        return;
    }
    if (type_ != kDisplayName && type_ != kSelfIntroduction) return;
    if (type_ == kDisplayName && text.empty()) return;
    const auto member = ownMember();
    if (!member) return;
    const std::string stored = (type_ == kDisplayName ? member->name() : member->sign()).value_or("");
    if (text == stored) return;
    // Copied for the same reason as the group above: the found record stays as it was until the
    // change is accepted.
    auto copy = std::make_shared<HVModelMessageGroupMember>(*member);
    if (type_ == kDisplayName)
        copy->setName(text);
    else
        copy->setSign(text);
    updateMsgGroupMemeber(copy);
    saveItem_->setEnabled(false);
}

void HVUISettingsTextViewController::updateMsgGroup(std::shared_ptr<HVModelMessageGroup> group) {
    start(std::make_shared<UpdateConverGroupRequest>(std::move(group), requestDelegate_));
}

void HVUISettingsTextViewController::updateMsgGroupMemeber(std::shared_ptr<HVModelMessageGroupMember> member) {
    start(std::make_shared<HVModifyConverGroupMemberRequest>(std::move(member), requestDelegate_));
}

// Detaches an earlier request first, so its late answer can neither raise an alert nor close the
// screen on behalf of the new one.
void HVUISettingsTextViewController::start(std::shared_ptr<HVRequest> request) {
    if (request_) request_->setDelegate(nullptr);
    request_ = std::move(request);
    request_->startAsyn();
}

// Serves success and failure alike. Enabling the button lets a failed save be tried again without
// another edit; the empty delegate means nobody is told when the alert closes.
void HVUISettingsTextViewController::showAlert(const std::string& text) {
    if (saveItem_) saveItem_->setEnabled(true);
    std::make_shared<UIAlertView>("提示", text, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>())
        ->show();
}

}  // namespace quenta
