#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/RequestSending.h"
#include "Core/Protocol/HVPTModelDataItem.h"

namespace quenta {

// Group ("qun") requests of the screens and of the user-message manager: removing members,
// dismissing a group, querying and changing the group's data items (the own member's mute among
// them), the user's own data items, a page of older messages of a dialog and the number of media
// messages of a dialog. Outcomes are announced on the notification hub. Holds nothing: a caller
// makes one, calls one operation and lets it go. Without a session nothing is sent; the removal and
// the dismissal report that as a transport failure. A refused dismissal is announced with the
// service's code and text.
class QunManager {
public:
    using DataItems = std::vector<std::shared_ptr<HVPTModelDataItem>>;

    static constexpr const char* kRemoveMember = "HVNOTIFY_MSGGROUP_REMOVEMEMBER";
    static constexpr const char* kQueryData = "HVNOTIFY_MSGGROUP_QUERYDATA";
    static constexpr const char* kMediaCount = "HVNOTIFY_MEDIA_COUNT";
    static constexpr int64_t kRemoveFailedCode = 404;
    static constexpr const char* kRemoveFailedText = "网络异常，请稍后再试！";
    static constexpr int64_t kDismissFailedCode = 104;
    static constexpr const char* kDismissFailedText = "网络异常";
    static constexpr const char* kMuteItem = "mute";
    static constexpr int32_t kQueryAnyMessage = 0;

    // The group's item names queried by queryDataConverGroup.
    static const std::vector<std::string>& queriedDataItemNames();

    void removeMemberByConverGroupWithID(int64_t groupId, const std::vector<std::string>& mobiles);
    void dismissConverGroup(int64_t groupId);
    void queryDataConverGroup(int64_t groupId);
    // The answer goes to the caller's handlers (none: dropped).
    void updateDataConverGroup(int64_t groupId, const DataItems& items, RequestSending::Answer onResponse = {},
                               RequestSending::Failure onFailure = {});
    // Mutes (1) or unmutes the group for the user; a good answer sets the own member's
    // `forbidSmsDown` and announces the group update.
    void updateDataMuteConverGroup(int64_t groupId, int32_t muteDate);
    // The group's "muteTimeSlot" item, and its "smsSwitchSetting" item ("%d"); answers dropped.
    void updateDataMuteConverGroupMuteTimeSlot(int64_t groupId, const std::string& muteTimeSlot);
    void updateDataMuteConverGroupSmsSwitchSetting(int64_t groupId, int32_t smsSwitchSetting);
    void updateUserData(const DataItems& items);
    // The user's "smsSwitchSetting" item ("%d"); the answer is dropped.
    void updateUserDataWithSmsSwitchSetting(int32_t smsSwitchSetting);
    // Asks for the user's "smsSwitchSetting" item; the answer is dropped.
    void queryUserData();
    // Up to `count` messages of the dialog before the message of server id `lastMsgId` (0: from
    // the newest), stored as history when the service answers: those that pass
    // ReceivedMessageCheck, and of an answer longer than RunCaps::historyPagesPerRequest pages of
    // `count` only the messages before that cap (the cut named on standard error).
    void queryConverGroupMsg(const std::string& dialogId, int32_t count, int64_t lastMsgId);
    void queryCountConverGroupMedia(const std::string& dialogId, int64_t type, const std::string& attachmentType);

    // Acknowledge a group push (9201 to 9206 in this order) with state code 0 and the session.
    void notifyCreateConverGroupResponse();
    void notifyAddMemberByConverGroupResponse();
    void notifyExitConverGroupResponse();
    void notifyRemoveMembersConverGroupResponse();
    void notifyUpdateConverGroupResponse();
    void notifyDismissConverGroupResponse();
};

}  // namespace quenta
