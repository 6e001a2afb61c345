/*
 * Lets the user write a comment on one source item and sends it to the service. The base class
 * supplies the editor, toolbar and waiting view; this code adds the two buttons, the length limit
 * and the sending. Submitting locks the send button and starts the waiting view, and the answer
 * comes back as a notification that is matched by id and category before it undoes both. A success
 * closes the screen, a refusal leaves it open with its text.
 */
#include "iPhone/UI/Activity/HVUIStartCommentController.h"

#include "Core/Business/HVCommentRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"

namespace quenta {

namespace {
constexpr const char* kBlankText = "评论内容不能为空！";
}  // namespace

std::shared_ptr<HVUIStartCommentController> HVUIStartCommentController::initWithId(int64_t sourceId, int64_t category) {
    return std::make_shared<HVUIStartCommentController>(sourceId, category);
}

HVUIStartCommentController::HVUIStartCommentController(int64_t sourceId, int64_t category)
    : sourcesId_(sourceId), sourcesCategory_(category) {}

HVUIStartCommentController::~HVUIStartCommentController() { HVNotificationCenter::removeObserver(this); }

void HVUIStartCommentController::viewDidLoad() {
    // The buttons' closures are kept by objects the screen itself owns, so a strong pointer in
    // them would keep the screen alive for good.
    std::weak_ptr<HVUIStartCommentController> weakSelf =
        std::static_pointer_cast<HVUIStartCommentController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(makeCancelButtonItem(
        [weakSelf] {
            if (auto self = weakSelf.lock(); self && self->navigationController()) {
                self->navigationController()->popViewControllerAnimated(true);
            }
        }));
    navigationItem().setTitle("发表评论");
    sendButton_ = std::make_shared<UIBarButtonItem>("发送", UIBarButtonItem::Style::plain, [weakSelf] {
        if (auto self = weakSelf.lock()) self->submitComment();
    });
    navigationItem().setRightBarButtonItem(sendButton_);
    buildComposer({150, "请输入评论内容", 6},
                  {{"ic_expression.png", [weakSelf] { if (auto self = weakSelf.lock()) self->getFace(); }},
                   {"ic_position_blue.png", [weakSelf] { if (auto self = weakSelf.lock()) self->getPosition(); }}});
    textView()->setMaxLen(kMaxLength);

    observeOnMain(this, HVCommentRequest::kCreate, alive_,
                  [this](const Notification& notification) { createCommentResponds(notification); });
}

void HVUIStartCommentController::submitComment() {
    const std::string text = textView()->getSendMsgText();
    // Checked before anything is locked, so the user can go on typing at once.
    if (text.empty()) {
        ActivityViews::publishFailure(kBlankText);
        return;
    }
    // Stays off until the matching answer arrives, which keeps a second tap from creating the
    // comment twice.
    sendButton_->setEnabled(false);
    adjustToViewMode(kPanelSeconds);
    waitingView()->start();
    HVCommentRequest::getInstance().createComment(sourcesId_, sourcesCategory_, text);
}

void HVUIStartCommentController::createCommentResponds(const Notification& notification) {
    const auto& info = notification.userInfo();
    const auto* id = notificationEntry<int64_t>(info, HVCommentRequest::kSourceIdKey);
    const auto* category = notificationEntry<int64_t>(info, HVCommentRequest::kCategoryKey);
    // The notification reaches every observing screen, so an answer lacking either key or meant
    // for another item is ignored and this screen goes on waiting.
    if (!id || !category || *id != sourcesId_ || *category != sourcesCategory_) return;
    sendButton_->setEnabled(true);
    waitingView()->stop();
    const auto outcome = Outcome::from(notification);
    if (!outcome || !outcome->succeeded()) {
        // Without a readable outcome the failure is reported with an empty text.
        ActivityViews::publishFailure(outcome ? outcome->text() : std::string());
        return;
    }
    ActivityViews::closeScreen(*this, true);
}

void HVUIStartCommentController::resignResponder() { textView()->resignResponder(); }

}  // namespace quenta
