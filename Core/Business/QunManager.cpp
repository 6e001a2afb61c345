/*
 * Sends group, user-data and message-history requests to the service and turns the answers into
 * changes of the local store and posts on the notification hub. An operation first reads the
 * session, then fills a protocol object, packs it and hands it to RequestSending::send with
 * handlers for the answer and, in some cases, for a transport failure. The handlers made here hold
 * copies of the arguments and no pointer to the manager, so an answer may arrive after the manager
 * is gone. Local changes go through HVMessageGroupBuzManager and HVUserMessageBuzManager, created
 * for the one call. Pushes are acknowledged through one shared template.
 */
#include "Core/Business/QunManager.h"

#include <algorithm>
#include <string>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/RunCaps.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolConversationDismiss.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"
#include "Core/Protocol/ProtocolConversationQueryData.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"
#include "Core/Protocol/ProtocolCountQunMessageByDialogId.h"
#include "Core/Protocol/ProtocolQueryUserData.h"
#include "Core/Protocol/ProtocolUpdateUserData.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

namespace {
using Packet = std::shared_ptr<ProtocolBase>;
using RequestSending::isAnswerOf;
using RequestSending::post;
using RequestSending::read;

// Empty when there is no session. The operations test this before building anything, and whether
// the caller hears of it differs: removal, dismissal and the history page post a failure, the
// others return silently.
std::optional<std::string> currentSession() { return SessionManager::getInstance()->currentSessionId(); }

// Serves both the missing session and the transport failure, so a listener sees the same code and
// text for either. The group id is added because the outcome alone does not tell which group it
// concerns.
void postRemoveFailed(int64_t groupId) {
    Dictionary info = Outcome{QunManager::kRemoveFailedCode, QunManager::kRemoveFailedText}.dictionary();
    info["groupid"] = groupId;
    post(QunManager::kRemoveMember, std::move(info));
}

// Posted under the group manager's dismissal name, the same one a refusal by the service uses, so
// one listener receives both and tells them apart by the code.
void postDismissFailed(int64_t groupId) {
    Dictionary info = Outcome{QunManager::kDismissFailedCode, QunManager::kDismissFailedText}.dictionary();
    info["groupid"] = groupId;
    post(HVMessageGroupBuzManager::kMsgGroupDismiss, std::move(info));
}

// One data item.
QunManager::DataItems item(const std::string& name, std::string value) {
    // The result is a list holding just this item, the form updateDataConverGroup and
    // updateUserData take, so a change of one setting sends no other.
    auto made = std::make_shared<HVPTModelDataItem>();
    made->name = name;
    made->value = std::move(value);
    return {made};
}

// One name for two settings: the group's item and the user's own item are both called this, and
// only the request that carries it decides which is meant.
constexpr const char* kSmsSwitchSettingItem = "smsSwitchSetting";

// The acknowledgement of a group push: state code 0 and the session; nothing without a session.
template <class Push>
void acknowledge() {
    const auto session = currentSession();
    if (!session) return;
    // The class given as Push is all that tells the service which push is meant; nothing of the
    // push itself, such as its group, is filled in.
    auto acknowledgement = std::make_shared<Push>();
    acknowledgement->setSessionID(session);
    acknowledgement->setStateCode(0);
    acknowledgement->pack();
    RequestSending::send(acknowledgement);
}
}  // namespace

const std::vector<std::string>& QunManager::queriedDataItemNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The mute entry uses the same constant that updateDataMuteConverGroup writes,
    // which keeps the item read and the item changed the same.
    static const std::vector<std::string> names{"smsDownCount", "msgDownCount", kMuteItem, "totalSpendHVB", "remainHVB"};
    return names;
}

void QunManager::removeMemberByConverGroupWithID(int64_t groupId, const std::vector<std::string>& mobiles) {
    const auto session = currentSession();
    if (!session) {
        postRemoveFailed(groupId);
        return;
    }
    auto request = std::make_shared<ProtocolConversationGroupRemoveMember>();
    request->setSessionID(session);
    request->converGroupID = groupId;
    request->removedMobiles = mobiles;
    request->pack();
    RequestSending::send(
        request,
        [groupId, mobiles](const Packet& packet) {
            const auto parsed = read<ProtocolConversationGroupRemoveMember>(packet);
            const auto& answer = *parsed;
            // The local members are removed only once the service has agreed, and before the post,
            // so that a listener reading the group is not told of the removal ahead of the store.
            // The post below goes out for a refusal too, so listeners must look at its code.
            if (answer.stateCode() == 0) HVMessageGroupBuzManager().removeMembers(mobiles, groupId);
            Dictionary info = Outcome::of(answer).dictionary();
            info["groupid"] = groupId;
            post(kRemoveMember, std::move(info));
        },
        [groupId](const Error&) { postRemoveFailed(groupId); });
}

void QunManager::dismissConverGroup(int64_t groupId) {
    const auto session = currentSession();
    if (!session) {
        postDismissFailed(groupId);
        return;
    }
    auto request = std::make_shared<ProtocolConversationDismiss>();
    request->setSessionID(session);
    request->converGroupID = groupId;
    request->pack();
    RequestSending::send(
        request,
        [groupId](const Packet& packet) {
            const auto parsed = read<ProtocolConversationDismiss>(packet);
            if (parsed->stateCode() == 0) {
                // An accepted dismissal deletes the local group with the dismissed reason and
                // returns; the post further down is for refusals only.
                HVMessageGroupBuzManager().deleteMessageGroupWithID(groupId, HVMessageGroupBuzManager::kDeleteDismissed);
                return;
            }
            // A refusal is announced too, so that the one who asked learns why.
            Dictionary info = Outcome::of(*parsed).dictionary();
            info["groupid"] = groupId;
            post(HVMessageGroupBuzManager::kMsgGroupDismiss, std::move(info));
        },
        [groupId](const Error&) { postDismissFailed(groupId); });
}

void QunManager::queryDataConverGroup(int64_t groupId) {
    const auto session = currentSession();
    if (!session) return;
    auto request = std::make_shared<ProtocolConversationQueryData>();
    request->setSessionID(session);
    request->converGroupID = groupId;
    request->dataItemNameList = queriedDataItemNames();
    request->pack();
    // No failure handler is given and a non-zero state code returns early, so a listener of
    // kQueryData hears only of queries that succeeded.
    RequestSending::send(request, [groupId](const Packet& packet) {
        const auto parsed = read<ProtocolConversationQueryData>(packet);
        const auto& answer = *parsed;
        if (answer.stateCode() != 0) return;
        Dictionary info = Outcome{Outcome::kSuccessCode, answer.stateDesc().value_or("")}.dictionary();
        info["groupid"] = groupId;
        // Each item becomes an entry under its own name: an item "mute" with the value "1" is read
        // back as info["mute"] holding the text "1". A missing list counts as empty and the post
        // still goes out; null items and those without a name or a value are skipped.
        for (const auto& item : answer.dataItemList.value_or(DataItems{})) {
            if (item && item->name && item->value) info[*item->name] = *item->value;
        }
        post(kQueryData, std::move(info));
    });
}

void QunManager::updateDataConverGroup(int64_t groupId, const DataItems& items, RequestSending::Answer onResponse,
                                       RequestSending::Failure onFailure) {
    const auto session = currentSession();
    // Without a session neither handler is called, so a caller must not wait for one of them to
    // end a loading state.
    if (!session) return;
    auto request = std::make_shared<ProtocolConversationGroupUpdateData>();
    request->setSessionID(session);
    request->converGroupID = groupId;
    request->dataItemList = items;
    request->pack();
    RequestSending::send(request, std::move(onResponse), std::move(onFailure));
}

void QunManager::updateDataMuteConverGroup(int64_t groupId, int32_t muteDate) {
    updateDataConverGroup(groupId, item(kMuteItem, std::to_string(muteDate)), [groupId, muteDate](const Packet& packet) {
        const auto parsed = read<ProtocolConversationGroupUpdateData>(packet);
        const auto& answer = *parsed;
        if (answer.stateCode() != 0) return;
        HVMessageGroupBuzManager groups;
        if (auto self = groups.getMemberByMobile(HVSettings::getInstance()->loginMobileNumber(), groupId)) {
            // Only 1 sets the flag; any other value clears it, although the service is sent the
            // number as given. With 2, for example, the item goes out as "2" and the member gets
            // 0. If the own member is not found locally, the update is skipped and the group
            // change is still announced.
            self->setForbidSmsDown(muteDate == 1 ? 1 : 0);
            groups.updateMember(self);
        }
        Dictionary info = Outcome{Outcome::kSuccessCode, answer.stateDesc()}.dictionary();
        info["groupid"] = groupId;
        post(HVMessageGroupBuzManager::kMsgGroupUpdate, std::move(info));
    });
}

void QunManager::updateDataMuteConverGroupMuteTimeSlot(int64_t groupId, const std::string& muteTimeSlot) {
    updateDataConverGroup(groupId, item("muteTimeSlot", muteTimeSlot));
}

void QunManager::updateDataMuteConverGroupSmsSwitchSetting(int64_t groupId, int32_t smsSwitchSetting) {
    updateDataConverGroup(groupId, item(kSmsSwitchSettingItem, std::to_string(smsSwitchSetting)));
}

void QunManager::updateUserDataWithSmsSwitchSetting(int32_t smsSwitchSetting) {
    // Goes out with updateUserData and no group id, so it concerns the user and not a single
    // group.
    updateUserData(item(kSmsSwitchSettingItem, std::to_string(smsSwitchSetting)));
}

void QunManager::queryUserData() {
    const auto session = currentSession();
    if (!session) return;
    auto request = std::make_shared<ProtocolQueryUserData>();
    request->setSessionID(session);
    request->setDataItemNameList(std::vector<std::string>{kSmsSwitchSettingItem});
    request->pack();
    RequestSending::send(request);
}

void QunManager::updateUserData(const DataItems& items) {
    const auto session = currentSession();
    if (!session) return;
    auto request = std::make_shared<ProtocolUpdateUserData>();
    request->setSessionID(session);
    request->setDataItemList(items);
    request->pack();
    RequestSending::send(request);
}

void QunManager::queryConverGroupMsg(const std::string& dialogId, int32_t count, int64_t lastMsgId) {
    // A page that does not come is announced as history of the dialog all the same, with its
    // outcome, so the lists waiting for it end their loading state.
    const auto refused = [dialogId](const Outcome& outcome) {
        Dictionary info = outcome.dictionary();
        info["dialogid"] = dialogId;
        post(HVUserMessageBuzManager::kHistoryMessage, std::move(info));
    };
    const auto session = currentSession();
    if (!session) {
        refused(Outcome::networkFailure());
        return;
    }
    auto request = std::make_shared<ProtocolConversationQueryPreMsg>();
    request->setSessionID(session);
    request->converGroupDialogID = dialogId;
    request->msgType = kQueryAnyMessage;
    request->msgCount = count;
    request->userMsgID = lastMsgId;
    request->pack();
    RequestSending::send(request, [count, refused](const Packet& packet) {
        if (!isAnswerOf(packet, ProtocolConversationQueryPreMsg::kCode)) return;
        const auto parsed = read<ProtocolConversationQueryPreMsg>(packet);
        auto& answer = *parsed;
        // A success code without a message list is treated as a page that did not come and is
        // announced with the answer's own outcome. A list that is present but empty passes on to
        // the storing step.
        if (answer.stateCode() != 0 || !answer.userMsgList) {
            refused(Outcome::of(answer));
            return;
        }
        // Past the cap the messages before it are stored and the rest is named as refused.
        auto& list = *answer.userMsgList;
        // A count of zero or less is taken as 1, since a negative number cast to size_t would
        // become huge and lift the cap, and zero would cut everything. With a count of 20 and a
        // limit of 3 pages, say, the cap is 60, so of 75 messages the first 60 stay.
        const size_t cap = static_cast<size_t>(std::max(count, 1)) * RunCaps::current().historyPagesPerRequest;
        if (list.size() > cap) {
            StderrReport::line("history page cut: the service sent " + std::to_string(list.size()) + " messages for " +
                               std::to_string(count) + " asked, more than " +
                               std::to_string(RunCaps::current().historyPagesPerRequest) +
                               " pages (the cap of pages per history request)");
            // Cut after the report, which needs the full size.
            list.resize(cap);
        }
        // The check runs on the list already cut, so messages it turns down have used up room
        // under the cap and fewer than the cap may be stored.
        HVUserMessageBuzManager().addHistoryMessages(ReceivedMessageCheck::acceptable(list));
    }, [refused](const Error&) { refused(Outcome::networkFailure()); });
}

void QunManager::queryCountConverGroupMedia(const std::string& dialogId, int64_t type, const std::string& attachmentType) {
    const auto session = currentSession();
    if (!session) return;
    auto request = std::make_shared<ProtocolCountQunMessageByDialogId>();
    request->setSessionID(session);
    request->dialogID = dialogId;
    request->type = type;
    request->attachmentType = attachmentType;
    request->pack();
    RequestSending::send(request, [dialogId, attachmentType](const Packet& packet) {
        // An answer of another kind is dropped before it is read as a count.
        if (!isAnswerOf(packet, ProtocolCountQunMessageByDialogId::kCode)) return;
        const auto parsed = read<ProtocolCountQunMessageByDialogId>(packet);
        const auto& answer = *parsed;
        // Posted whatever the state code, so a listener must check the code before using the
        // count. The dialog id and the attachment type are given back from the request to let it
        // match the count to what it asked. The key here is spelled dialogID, while history posts
        // use dialogid.
        Dictionary info = Outcome{static_cast<int64_t>(answer.stateCode()), answer.stateDesc().value_or("")}.dictionary();
        info["count"] = answer.count;
        info["attachmentType"] = attachmentType;
        info["dialogID"] = dialogId;
        post(kMediaCount, std::move(info));
    });
}

// These differ only in the protocol class they name; the session check, the state code and the
// sending are shared in acknowledge, so a change there reaches all six.
void QunManager::notifyCreateConverGroupResponse() { acknowledge<ProtocolConversationGroupNotifyCreate>(); }
void QunManager::notifyAddMemberByConverGroupResponse() { acknowledge<ProtocolConversationGroupNotifyAddMember>(); }
void QunManager::notifyExitConverGroupResponse() { acknowledge<ProtocolConversationGroupNotifyMemberExit>(); }
void QunManager::notifyRemoveMembersConverGroupResponse() { acknowledge<ProtocolConversationGroupNotifyRemoveMember>(); }
void QunManager::notifyUpdateConverGroupResponse() { acknowledge<ProtocolConversationGroupNotifyUpdate>(); }
void QunManager::notifyDismissConverGroupResponse() { acknowledge<ProtocolConversationNotifyDismiss>(); }

}  // namespace quenta
