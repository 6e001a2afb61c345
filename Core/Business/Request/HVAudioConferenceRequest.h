#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

class HVModelAudioConference;
class HVModelAudioConferenceMember;
class ProtocolBaseEx;

// The telephone conferences the service runs and the client controls: creation, the conferences of
// a group, one conference, invitations, conference and member control, the user's earlier
// conferences and the call records, and the two conference events the service pushes. What a good
// answer returns is stored through the conference manager, the screens are told by notification
// (object: this request), and the outcome is delivered as HVRequest delivers it.
//
// One operation at a time: an operation started while one runs is refused without outcome (a
// 0.5-second toast when showRequestingAlert is set). The fields keep the values of the last good
// answer. Made with std::make_shared.
class HVAudioConferenceRequest : public HVRequest {
public:
    enum RequestType : int32_t {
        kCreate = 0,
        kQueryList = 1,
        kQueryById = 2,
        kInvite = 3,
        kControl = 4,
        kMemberControl = 5,
        kQueryPreList = 6,
        kQueryRecords = 7,
    };
    static constexpr const char* kBusyText = "正在处理上次请求，请稍候…";
    static constexpr double kBusyToastDuration = 0.5;
    static constexpr const char* kNoSessionPreListText = "null sessionid. 请检查网络连接";
    // Member control codes after which the member is hanging up.
    static constexpr int64_t kStatusHangingUp = 5;

    static constexpr const char* kUpdate = "HVNOTIFY_AUDIO_CONFERENCE_UPDATE";
    static constexpr const char* kListUpdate = "HVNOTIFY_AUDIO_CONFERENCE_LIST_UPDATE";
    static constexpr const char* kPreList = "HVNOTIFY_AUDIO_CONFERENCE_PRE_LIST";
    static constexpr const char* kRecordUpdate = "HVNOTIFY_AUDIO_CONFERENCE_RECORD_UPDATE";
    static constexpr const char* kEvent = "HVNOTIFY_AUDIO_CONFERENCE_EVENT";
    static constexpr const char* kMemberEvent = "HVNOTIFY_AUDIO_CONFERENCE_MEMBER_EVENT";

    // Lets the service start-up ask for every conference after sign-in and the conference pushes
    // reach a fresh request without delegate.
    static void install();

    // "conference".
    void createAudioConference(const std::shared_ptr<HVModelAudioConference>& conference, int64_t notifyCode);
    // Every group's conferences when the group is absent: the stored ones end, the answer's are
    // stored. "qunId".
    void queryAudioConferenceList(Number qunId);
    // "conference".
    void queryAudioConferenceById(int64_t conId);
    // The conference is read again afterwards; its outcome is the one delivered.
    void inviteAudioConferenceMemberWithConId(int64_t conId,
                                              const std::vector<std::shared_ptr<HVModelAudioConferenceMember>>& members);
    void controlAudioConferenceWithConId(int64_t conId, const std::string& code);
    // "kick" and "hangup" mark a stored member as hanging up.
    void controlAudioConferenceMemberWithConId(int64_t conId, int64_t memberId, const std::string& code);
    // "audioConList": first the stored page (when not empty), then the service's page.
    void queryPreAudioConferenceListByLastConId(Number conId, int32_t count);
    // "conId", "recordList".
    void queryAudioConferenceRecordList(int64_t conId);

    // Pushes 15201 and 15202: an event the store applies is announced ("conId", "event" /
    // "conId", "memberId", "event"); otherwise the conference is read again.
    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet);
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet);

    Number conId() const;
    Number memberId() const;
    std::optional<std::string> operation() const;
    Number qunId() const;
    int32_t requestType() const;
    bool showRequestingAlert() const;
    void setShowRequestingAlert(bool show);

private:
    // The running check: false (and the busy toast when asked for) while an operation runs.
    bool begin(RequestType type);
    // Numbers, packs and sends the message; its answer is read into it and handed on when it is a
    // success. Without a session the failure `noSessionText` is delivered.
    template <class Message, class OnSuccess>
    void start(const std::shared_ptr<Message>& message, OnSuccess onSuccess, const char* noSessionText);
    // Reads the answer into the message sent; false (the failure delivered) unless it is a success.
    bool accept(const std::shared_ptr<ProtocolBase>& packet, ProtocolBaseEx& message);
    // Delivers the failure of a local write.
    void storeFailed();
    void post(const char* name, Dictionary userInfo);
    void setFields(Number conId, Number memberId, std::optional<std::string> operation, Number qunId);
    void setQunId(Number qunId);
    // The create's and the single conference's answer: stored, announced, delivered.
    void conferenceAnswered(const std::shared_ptr<HVModelAudioConference>& conference, int64_t conId);

    mutable std::mutex mutex_;
    Number conId_;
    Number memberId_;
    std::optional<std::string> operation_;
    Number qunId_;
    int32_t requestType_ = kCreate;
    bool showRequestingAlert_ = false;
};

}  // namespace quenta
