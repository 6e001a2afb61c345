// Sending from the group conversation screen: what the input bar holds, a new copy of a message,
// forwarding, and what arrives with the screen (a shared document, a forwarded message).
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/UserMessageManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/Shared/HVChatData.h"

namespace quenta {

namespace {
constexpr int64_t kGroupMessage = 2;
constexpr int64_t kSentByUser = 1;
constexpr int64_t kSending = 1;

}  // namespace

std::shared_ptr<HVModelMessage> HVUIGroupChatDetailController::outgoingMessage(const std::string& text) const {
    auto message = std::make_shared<HVModelMessage>();
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    message->groupID = msgGroup_->msgGroupID;
    message->address = self;
    message->selfMobile = self;
    message->readed = 0;
    message->flags = kSentByUser;
    message->state = kSending;
    message->date = CoreUtils::getLongFormatWithNowDate();
    message->msgText = text;
    message->contentType = 0;
    message->category = 0;
    message->messageType = kGroupMessage;
    message->dialogId = msgGroup_->converDialogID;
    return message;
}

void HVUIGroupChatDetailController::sendmessage() {
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineSend);
        return;
    }
    autoLocalizePosition();
    auto message = outgoingMessage(inputText());
    const auto file = inputFile();
    const auto picture = file ? std::nullopt : inputPicture();
    if (file) {
        message->attachResID = file->resID();
        message->attachmentName = file->resName();
        message->mimeType = file->resMimeType();
        message->contentType = 1;
    }
    if (picture) {
        message->attachResID = CoreUtils::writeImageToLocalWithData(*picture);
        message->mimeType = "image/jpeg";
        message->contentType = 1;
    }
    // The bar is emptied here, as the message is queued: a text sent right after a picture never
    // finds the picture still in the bar.
    clearInput();
    sendHVMessageToSever(message);
}

void HVUIGroupChatDetailController::sendHVMessageToSever(const std::shared_ptr<HVModelMessage>& message) {
    // Shown at once as being sent; stored without waiting, and handed to the sending road once
    // stored, in the order the user sent. Its dialog, direction, state and date were set when it
    // was made: the stored record keeps the date it is ordered by.
    HVUserMessageBuzManager().storeOwnMessage(message, ConversationScreens::sendStored);
    setBroadcastMode(false);
    refreshTableView(-1);
}

void HVUIGroupChatDetailController::resendMsg(const std::shared_ptr<HVChatData>& data) {
    if (!data || !msgGroup_) return;
    auto message = outgoingMessage(data->msgText);
    message->attachmentName = data->attachementResName;
    message->mimeType = data->mimeType;
    message->contentType = data->contentType;
    message->category = data->category;
    message->refId = data->refId;
    if (!data->attachementResID.empty()) message->attachResID = data->attachementResID;
    // A copy with nothing to send would stay "sending" for ever: it is not made.
    if (data->attachementResID.empty() && data->msgText.empty()) return;
    sendHVMessageToSever(message);
}

void HVUIGroupChatDetailController::dispatchMsg(const std::shared_ptr<HVChatData>& data) {
    ConversationScreens::forwardOnConversationTab(data);
}

void HVUIGroupChatDetailController::autoSendMessage() {
    if (resInfo_ && resInfo_->resID() && !resInfo_->resID()->empty()) {
        autoLocalizePosition();
        attachDocument(*resInfo_);
        becomeInput();
        return;
    }
    if (!chatData_) return;
    std::weak_ptr<UIViewController> weak = weak_from_this();
    UIBlockAlertView::confirm(kForwardQuestion, [weak](bool confirmed) {
        if (!confirmed) return;
        RunLoop::main().postAfter(secondsDuration(kForwardDelaySeconds), [weak] {
            if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
                screen->resendMsg(screen->chatData_);
        });
    });
}

}  // namespace quenta
