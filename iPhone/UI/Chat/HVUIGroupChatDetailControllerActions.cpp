// What the group conversation screen does for the menu entries and taps of a bubble, and the
// deletion of messages.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/Request/HVAddWelcomeMessageRequest.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// Category numbers of a message. 4 and 7 are also the numbers replyQuote labels [调查] and [会议], so
// the two places have to agree.
constexpr int32_t kFavoriteCategory = 0;
constexpr int32_t kConferenceCategory = 7;
constexpr int32_t kSurveyCategory = 4;
}  // namespace

// Accepts null, so a caller can pass on whatever a screen factory returned. The flag is set before
// the push because UIKit reads it while pushing; set later, the tab bar would stay on the new
// screen.
void HVUIGroupChatDetailController::pushHidingTabBar(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    controller->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(controller, true);
}

void HVUIGroupChatDetailController::favMsg(int64_t serverID) {
    HVFavoriteRequest::getInstance().createFavorite(serverID, kFavoriteCategory);
}

void HVUIGroupChatDetailController::querySMSSendStatus(int64_t serverID) {
    auto states = std::make_shared<HVUIQuerySmsSendStateViewController>(UITableView::Style::grouped);
    states->setMsgServerId(serverID);
    if (memberTableView_) states->makeAllMembersDictionary(memberTableView_->membersMuArray());
    pushHidingTabBar(states);
}

// The text opens with a blank and two newlines because setInputText leaves the cursor at the
// start: the reply is typed above the quotation. A text message "Hi" from Li gives the 【引文】 line,
// then "Li", three spaces, date and time, then "Hi" on its own line.
std::string HVUIGroupChatDetailController::replyQuote(const HVChatData& data) const {
    std::string name = data.title;
    // For an own message the title is not used as the name. The login number is looked up among
    // the members, and the number itself stays when the member list is absent, has no match or the
    // member has no name.
    if (data.type == HVChatData::kOwn) {
        name = HVSettings::getInstance()->loginMobileNumber();
        if (memberTableView_) {
            for (const auto& member : memberTableView_->arrOrgMember()) {
                if (member->loginName() == name) {
                    name = member->name().value_or(name);
                    break;
                }
            }
        }
    }
    std::string quote = " \n\n【引文】\n" + name + "   " + data.createDate + " " + data.createTime().value_or("");
    // A labelled category puts its text right behind the label, so category 2 with "Picnic" gives
    // "[活动]Picnic". The default case adds a newline only when there is text; otherwise a message
    // with just a picture would show an empty line before [图片].
    switch (data.category) {
        case 1:
            quote += "\n[通知]";
            break;
        case 2:
            quote += "\n[活动]";
            break;
        case 3:
            quote += "\n[投票]";
            break;
        case 4:
            quote += "\n[调查]";
            break;
        case 7:
            quote += "\n[会议]";
            break;
        default:
            if (!data.msgText.empty()) quote += "\n";
    }
    quote += data.msgText;
    if (!data.attachementResID.empty()) {
        // An empty type reaches the image test as no value, while the voice test gets the string
        // as it is. What neither test claims is quoted as a document with its file name.
        if (CoreUtils::isImageWithMimeType(data.mimeType.empty() ? std::nullopt : std::optional(data.mimeType)))
            quote += "\n[图片]";
        else if (CoreUtils::isVoiceWithMimeType(data.mimeType))
            quote += "\n[语音]";
        else
            quote += "\n[文档] " + data.attachFileName();
    }
    return quote;
}

void HVUIGroupChatDetailController::replyMsg(const std::shared_ptr<HVChatData>& data) {
    if (!data) return;
    setInputText(replyQuote(*data));
}

void HVUIGroupChatDetailController::addWelcomeMsg(int64_t serverID) {
    if (!msgGroup_ || !msgGroup_->msgGroupID) return;
    std::make_shared<HVAddWelcomeMessageRequest>(serverID, *msgGroup_->msgGroupID, nullptr)->startAsyn();
}

void HVUIGroupChatDetailController::showMsgImage(HVUIImageControl& picture) {
    RQImageScrollViewController::presentResource(*this, picture.resourceID());
}

// The tag is a row index: with three rows, 0 to 2 give a message, while -1 and 3 give null.
// Callers must check for null.
std::shared_ptr<HVModelMessage> HVUIGroupChatDetailController::messageAtTag(int tag) const {
    if (tag < 0 || tag >= rows_.size()) return nullptr;
    return rows_.at(tag).message;
}

void HVUIGroupChatDetailController::showContacterDetail(HVUIImageControl& head) {
    const auto message = messageAtTag(head.tag());
    if (!message || detailTableView_->isEditing()) return;
    // When the sender is not among the known members this tap opens nothing, but the lookup starts
    // a member query, so a later tap can succeed.
    const auto member = getContacterByMobile(message->address);
    if (!member) return;
    auto detail = ScreenNavigation::current().groupMemberCard(
        msgGroup_->converDialogID.value_or(""), member,
        HVOrganizationBuzManager::getOrganizationMemberByMobile(message->address.value_or("")));
    pushHidingTabBar(detail);
}

// Inserts the sender's title at the cursor, "Li" becoming "@Li，", and then brings up the input. A
// row whose message has no display model yet has no title to insert, so it is ignored.
void HVUIGroupChatDetailController::atContacter(HVUIImageControl& head) {
    const auto message = messageAtTag(head.tag());
    if (!message || !message->chatData) return;
    insertIntoInput("@" + message->chatData->title + "，");
    becomeInput();
}

void HVUIGroupChatDetailController::showLocationView(const std::string& name, double latitude, double longtitude) {
    pushHidingTabBar(ScreenNavigation::current().placeOnMap(name, latitude, longtitude));
}

// Chooses the screen by category: with refId 12, category 7 leads to the conference control, 4 to
// the survey and any other number to the activity detail. An id of zero or less opens nothing.
void HVUIGroupChatDetailController::showActivity(int64_t refId, int32_t category) {
    if (refId <= 0) return;
    if (category == kConferenceCategory) {
        // With conferences switched off the tap ends here and does not fall through to the
        // activity detail.
        if (!HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) return;
        if (auto stored = HVAudioConferenceBuzManager::getConferenceById(refId)) {
            auto control = ScreenNavigation::current().conferenceControl(std::move(stored));
            pushHidingTabBar(control);
            return;
        }
        // Reached when the conference is not stored locally. One request object is made on first
        // need and reused for later queries; its answers go to the shared request delegate.
        if (!conferenceRequest_) {
            conferenceRequest_ = std::make_shared<HVAudioConferenceRequest>();
            conferenceRequest_->setDelegate(requestDelegate_);
        }
        conferenceRequest_->queryAudioConferenceById(refId);
        return;
    }
    if (category == kSurveyCategory) {
        ScreenNavigation::current().openSurvey(refId, *this);
        return;
    }
    auto detail = ScreenNavigation::current().activityDetail(refId);
    pushHidingTabBar(detail);
}

// Opens the conference from the local store, not from the request itself, so an id of 0 or a
// conference that was not stored opens nothing.
void HVUIGroupChatDetailController::conferenceFound(HVAudioConferenceRequest& request) {
    const auto conId = request.conId();
    auto stored = conId ? HVAudioConferenceBuzManager::getConferenceById(conId) : nullptr;
    if (!stored) return;
    auto control = ScreenNavigation::current().conferenceControl(std::move(stored));
    pushHidingTabBar(control);
}

// Deleting --------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::commitDeletion(int row) {
    const auto message = messageAtTag(row);
    if (!message) return;
    // The sheet answers later and carries no row, so the row is kept here for
    // clickedButtonAtIndex.
    selectMsgIndex_ = row;
    // A missing server id counts as 0, a message the service does not know; such a message, or a
    // user who is no manager, goes straight to local deletion.
    if (msgGroup_->selfIsManager && message->serverID.value_or(0) != 0) {
        // The order of the two titles matters: clickedButtonAtIndex takes index 0 as local
        // deletion and 1 as deletion on the service.
        auto sheet =
            std::make_shared<UIActionSheet>("请选择", std::static_pointer_cast<UIActionSheetDelegate>(self()), "取消",
                                            std::nullopt, std::vector<std::string>{"删除", "云端删除"});
        sheet->setTag(kDeleteSheetTag);
        const auto windows = UIWindow::windows();
        if (!windows.empty()) sheet->showInView(windows.front());
        return;
    }
    deleteMessage(row, false);
}

void HVUIGroupChatDetailController::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    if (sheet.tag() != kDeleteSheetTag) return;
    sheet.dismissWithClickedButtonIndex(index, true);
    // Any other index, such as that of the cancel button, deletes nothing.
    if (selectMsgIndex_ >= 0 && (index == 0 || index == 1)) deleteMessage(selectMsgIndex_, index == 1);
}

void HVUIGroupChatDetailController::deleteMessage(int row, bool onServer) {
    const auto message = messageAtTag(row);
    if (!message) return;
    // Asking for service deletion of a message without a server id falls through to local removal.
    // On the service path nothing is removed from the store or the table here.
    if (onServer && message->serverID.value_or(0) != 0) {
        if (!deleteQunMessagesRequest_) {
            deleteQunMessagesRequest_ = std::make_shared<HVDeleteQunMessagesRequest>();
            deleteQunMessagesRequest_->setDelegate(requestDelegate_);
        }
        deleteQunMessagesRequest_->deleteQunMessages({*message->serverID}, MessageKind::group);
        startWaiting();
        return;
    }
    // The lambda holds its own shared pointer, so the message outlives its row until the queued
    // write has run.
    ScreenWrites::queue([message] { HVUserMessageBuzManager().removeMessage(message); });
    selectMsgIndex_ = -1;
}

void HVUIGroupChatDetailController::deleteMessageResponds(const Notification& notification) {
    const auto found = notification.userInfo().find("msgIdList");
    if (found == notification.userInfo().end()) return;
    // The pointer form of any_cast yields null for another type instead of throwing, so the sender
    // must post exactly a vector of int64_t.
    const auto* ids = std::any_cast<std::vector<int64_t>>(&found->second);
    if (!ids || ids->empty()) return;
    // The set drops repeated ids: 5, 5, 9 becomes 5, 9. rows_ is changed first and the table then
    // gets the resulting change, which keeps the row counts of both in step.
    applyRowChange(rows_.remove(std::set<int64_t>(ids->begin(), ids->end())));
}

}  // namespace quenta
