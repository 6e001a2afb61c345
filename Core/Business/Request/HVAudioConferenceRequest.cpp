/*
 * Runs conference operations against the service, one at a time on each request object. An
 * operation passes begin, which marks the request as running, then start, which sends a message
 * and reads the answer back into that same message; accept separates failures from successes. The
 * operation's own success step then records the fields, stores and announces results where it has
 * any, and delivers the outcome. Pushed events skip begin and go straight to the store, with a
 * fresh query as the fallback. mutex_ guards the fields, which callers may read at any time.
 */
#include "Core/Business/Request/HVAudioConferenceRequest.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolAudioConControl.h"
#include "Core/Protocol/ProtocolAudioConMemberControl.h"
#include "Core/Protocol/ProtocolCreateAudioConference.h"
#include "Core/Protocol/ProtocolInviteAudioConMember.h"
#include "Core/Protocol/ProtocolNotifyAudioConEvent.h"
#include "Core/Protocol/ProtocolNotifyAudioConMemberEvent.h"
#include "Core/Protocol/ProtocolQueryAudioConById.h"
#include "Core/Protocol/ProtocolQueryAudioConList.h"
#include "Core/Protocol/ProtocolQueryAudioConRecord.h"
#include "Core/Protocol/ProtocolQueryPreAudioCons.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

using Buz = HVAudioConferenceBuzManager;

namespace {
// Each call on a request of its own.
class ConferenceRequestServices : public ConferenceServices {
public:
    // A new request for each call cannot be refused because another request is busy. Once a
    // message is sent, the callback's shared pointer keeps the request alive after this function
    // returns.
    void queryAudioConferenceList() override {
        std::make_shared<HVAudioConferenceRequest>()->queryAudioConferenceList(std::nullopt);
    }
    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        std::make_shared<HVAudioConferenceRequest>()->notifyAudioConEvent(packet);
    }
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        std::make_shared<HVAudioConferenceRequest>()->notifyAudioConMemberEvent(packet);
    }
};
}  // namespace

void HVAudioConferenceRequest::install() {
    HVServiceInit::getInstance()->provide<ConferenceServices>(std::make_shared<ConferenceRequestServices>());
}

// Fields --------------------------------------------------------------------------------------

Number HVAudioConferenceRequest::conId() const {
    // The value is copied out while the lock is held. Each getter locks separately, so two getters
    // called in a row may report fields of different answers.
    std::lock_guard lock(mutex_);
    return conId_;
}
Number HVAudioConferenceRequest::memberId() const {
    std::lock_guard lock(mutex_);
    return memberId_;
}
std::optional<std::string> HVAudioConferenceRequest::operation() const {
    std::lock_guard lock(mutex_);
    return operation_;
}
Number HVAudioConferenceRequest::qunId() const {
    std::lock_guard lock(mutex_);
    return qunId_;
}
int32_t HVAudioConferenceRequest::requestType() const {
    std::lock_guard lock(mutex_);
    return requestType_;
}
bool HVAudioConferenceRequest::showRequestingAlert() const {
    std::lock_guard lock(mutex_);
    return showRequestingAlert_;
}
void HVAudioConferenceRequest::setShowRequestingAlert(bool show) {
    std::lock_guard lock(mutex_);
    showRequestingAlert_ = show;
}

void HVAudioConferenceRequest::setFields(Number conId, Number memberId, std::optional<std::string> operation,
                                         Number qunId) {
    // The four fields change under one lock. Callers that pass self.memberId() or self.qunId() to
    // keep an old value have those getters lock and unlock before this line; calling them from
    // inside would lock the non-recursive mutex twice.
    std::lock_guard lock(mutex_);
    conId_ = conId;
    memberId_ = memberId;
    operation_ = std::move(operation);
    qunId_ = qunId;
}

void HVAudioConferenceRequest::setQunId(Number qunId) {
    std::lock_guard lock(mutex_);
    qunId_ = qunId;
}

// The frame of every operation ----------------------------------------------------------------

bool HVAudioConferenceRequest::begin(RequestType type) {
    // A refused call leaves the running operation and its requestType untouched. The toast is
    // queued on the main queue, so begin returns without waiting for it.
    if (isRequesting()) {
        if (showRequestingAlert()) {
            Dispatch::async_main([] {
                ToastPresenter::current()->makeToast(kBusyText, kBusyToastDuration, ToastPresenter::kPositionCenter);
            });
        }
        return false;
    }
    setRequesting(true);
    // Taken only now because showRequestingAlert above locks the same mutex.
    std::lock_guard lock(mutex_);
    requestType_ = type;
    return true;
}

// Expects begin to have returned true. A missing session is reported through onError before this
// function returns, so a caller may get its failure within the call itself.
template <class Message, class OnSuccess>
void HVAudioConferenceRequest::start(const std::shared_ptr<Message>& message, OnSuccess onSuccess,
                                     const char* noSessionText) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) {
        onError(Error{kErrorDomainSocket, 0, noSessionText});
        return;
    }
    message->setSessionId(sessionId);
    message->pack();
    // The callback owns both the request and the message until the answer comes. The success step
    // receives them as references, so it needs to capture only plain values such as the conference
    // id.
    send(message, [self = std::static_pointer_cast<HVAudioConferenceRequest>(shared_from_this()), message,
                   onSuccess](const std::shared_ptr<ProtocolBase>& packet) {
        if (self->accept(packet, *message)) onSuccess(*self, *message);
    });
}

bool HVAudioConferenceRequest::accept(const std::shared_ptr<ProtocolBase>& packet, ProtocolBaseEx& message) {
    // An answer counts only if its type equals the one in the header of the message sent and its
    // body is a JSON object; parseBody is not reached otherwise.
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(message.packageHeader().ptclModelType) ||
        !packet->body() || !packet->body()->is_object()) {
        // No state came with such an answer, so the code is reset and the description cleared; the
        // failure then does not show those of an earlier operation.
        setStateCode(kInitialStateCode);
        setStateDesc(std::nullopt);
        onRequestError();
        return false;
    }
    message.parseBody(packet->body());
    setStateCode(static_cast<int32_t>(message.stateCode()));
    // Zero is the only success. With a code of 7, for example, 7 is kept, the description is
    // added, the failure is delivered and the success step does not run.
    if (message.stateCode() == 0) return true;
    setStateDesc(message.stateDesc());
    onRequestError();
    return false;
}

// Also used when a successful answer carries no conference or no conference id, so such an answer
// ends like a failed write.
void HVAudioConferenceRequest::storeFailed() { onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed}); }

// The notification's object is this request, taken from shared_from_this, so posting too needs an
// object owned by a shared_ptr.
void HVAudioConferenceRequest::post(const char* name, Dictionary userInfo) {
    HVNotificationCenter::postNotificationName(name, std::static_pointer_cast<HVAudioConferenceRequest>(shared_from_this()),
                                               std::move(userInfo));
}

void HVAudioConferenceRequest::conferenceAnswered(const std::shared_ptr<HVModelAudioConference>& conference,
                                                  int64_t conId) {
    const auto members = conference->conMemberList.value_or(Buz::Members());
    // The conference is written before its members, and a failure there skips them. An absent or
    // empty member list leaves out the member write instead of passing on an empty list.
    if (!Buz::updateConference(*conference) || (!members.empty() && !Buz::updateConferenceMembers(members, conId))) {
        storeFailed();
        return;
    }
    post(kUpdate, {{"conference", conference}});
    onRequestResponse();
}

// Operations ----------------------------------------------------------------------------------

void HVAudioConferenceRequest::createAudioConference(const std::shared_ptr<HVModelAudioConference>& conference,
                                                     int64_t notifyCode) {
    // A user in an organisation's directory has the conference paid by that organisation.
    const auto directory = HVServiceInit::getInstance()->provided<DirectoryServices>();
    // The caller's own object is changed, before begin decides: organisation 12 gives "Org-12".
    // Without a directory or an organisation, payAccount stays as the caller set it.
    if (conference && directory) {
        if (const auto orgId = directory->homeBranchOrgId()) conference->payAccount = "Org-" + std::to_string(*orgId);
    }
    if (!begin(kCreate)) return;
    auto message = std::make_shared<ProtocolCreateAudioConference>();
    message->audioCon = conference;
    message->notifyAll = notifyCode;
    start(
        message,
        [](HVAudioConferenceRequest& self, ProtocolCreateAudioConference& answer) {
            const auto& created = answer.audioCon;
            // The id is needed below as the key for storing the members.
            if (!created || !created->conId) {
                self.storeFailed();
                return;
            }
            self.setFields(created->conId, self.memberId(), std::nullopt, created->qunId);
            if (answer.qun) {
                // The group in the answer takes precedence over the qunId of the conference: with
                // 5 in the conference and 8 in the group, the field ends as 8. The group is stored
                // before the conference, and a failure stops the rest.
                self.setQunId(answer.qun->msgGroupID);
                if (!HVMessageGroupBuzManager().addMessageGroupWithGroup(answer.qun)) {
                    self.storeFailed();
                    return;
                }
            }
            if (!Buz::addConference(*created) ||
                !Buz::updateConferenceMembers(created->conMemberList.value_or(Buz::Members()), created->conId)) {
                self.storeFailed();
                return;
            }
            // Announced only after the writes have succeeded, so that a listener that reads the
            // store finds the conference there.
            self.post(kUpdate, {{"conference", created}});
            self.onRequestResponse();
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::queryAudioConferenceList(Number qunId) {
    if (!begin(kQueryList)) return;
    auto message = std::make_shared<ProtocolQueryAudioConList>();
    message->qunId = qunId;
    start(
        message,
        [qunId](HVAudioConferenceRequest& self, ProtocolQueryAudioConList& answer) {
            // Keeps the conference and member ids, clears the operation and takes the group asked
            // for, which empties the field when none was given.
            self.setFields(self.conId(), self.memberId(), std::nullopt, qunId);
            if (!Buz::updateConferenceList(answer.audioConList, qunId)) {
                self.storeFailed();
                return;
            }
            Dictionary info;
            RequestSending::putSet(info, "qunId", qunId);
            self.post(kListUpdate, std::move(info));
            self.onRequestResponse();
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::queryAudioConferenceById(int64_t conId) {
    if (!begin(kQueryById)) return;
    auto message = std::make_shared<ProtocolQueryAudioConById>();
    message->conId = conId;
    start(
        message,
        [conId](HVAudioConferenceRequest& self, ProtocolQueryAudioConById& answer) {
            if (!answer.audioCon || !answer.audioCon->conId) {
                self.storeFailed();
                return;
            }
            // The id asked for, not the one in the answer, goes into the field and keys the member
            // write in conferenceAnswered.
            self.setFields(conId, std::nullopt, std::nullopt, answer.audioCon->qunId);
            self.conferenceAnswered(answer.audioCon, conId);
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::inviteAudioConferenceMemberWithConId(
    int64_t conId, const std::vector<std::shared_ptr<HVModelAudioConferenceMember>>& members) {
    if (!begin(kInvite)) return;
    auto message = std::make_shared<ProtocolInviteAudioConMember>();
    message->conId = conId;
    message->conMemberList = members;
    start(
        message,
        [conId](HVAudioConferenceRequest& self, ProtocolInviteAudioConMember&) {
            self.setFields(conId, std::nullopt, std::nullopt, self.qunId());
            // queryAudioConferenceById calls begin on this same request, so the running mark must
            // be cleared first; otherwise the query would be refused as busy and the invitation
            // would end without an outcome. requestType reads kQueryById from then on.
            self.setRequesting(false);
            self.queryAudioConferenceById(conId);
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::controlAudioConferenceWithConId(int64_t conId, const std::string& code) {
    if (!begin(kControl)) return;
    auto message = std::make_shared<ProtocolAudioConControl>();
    message->conId = conId;
    message->opcode = code;
    start(
        message,
        [conId, code](HVAudioConferenceRequest& self, ProtocolAudioConControl&) {
            // Nothing is stored or announced for a conference control; listeners of the
            // notifications learn nothing from this answer.
            self.setFields(conId, std::nullopt, code, self.qunId());
            self.onRequestResponse();
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::controlAudioConferenceMemberWithConId(int64_t conId, int64_t memberId,
                                                                     const std::string& code) {
    if (!begin(kMemberControl)) return;
    auto message = std::make_shared<ProtocolAudioConMemberControl>();
    message->conId = conId;
    message->memberId = memberId;
    message->opcode = code;
    start(
        message,
        [conId, memberId, code](HVAudioConferenceRequest& self, ProtocolAudioConMemberControl&) {
            self.setFields(conId, memberId, code, self.qunId());
            // The prefix is compared, so a longer code that begins with either word counts as
            // hanging up too. For other codes the store is not touched.
            const bool hangsUp = code.starts_with(ProtocolAudioConMemberControl::kKick) ||
                                 code.starts_with(ProtocolAudioConMemberControl::kHangup);
            // The service's event of the leaving arrives apart from this answer and may have been
            // applied already: a member off line stays so. A member not stored here has nothing to
            // change: the control still succeeded.
            if (hangsUp && !Buz::updateStatusOfMemberOnLine(memberId, kStatusHangingUp)) {
                self.storeFailed();
                return;
            }
            self.onRequestResponse();
        },
        kNullSessionId);
}

void HVAudioConferenceRequest::queryPreAudioConferenceListByLastConId(Number conId, int32_t count) {
    if (!begin(kQueryPreList)) return;
    // A negative count is raised to 0 before the cast; -1 would otherwise become 4294967295 and
    // ask for a huge page.
    const auto storedPage = Buz::getSelfConferenceListByLastConId(conId, static_cast<uint32_t>(std::max(count, 0)));
    // Posted before the session is checked, so stored conferences can appear even when the request
    // then fails. The fields still hold the values of the previous answer at this moment.
    if (!storedPage.empty()) post(kPreList, {{"audioConList", storedPage}});
    auto message = std::make_shared<ProtocolQueryPreAudioCons>();
    message->conId = conId;
    message->count = count;
    start(
        message,
        [conId](HVAudioConferenceRequest& self, ProtocolQueryPreAudioCons& answer) {
            self.setFields(conId, std::nullopt, std::nullopt, std::nullopt);
            if (!Buz::updateConferencePage(answer.audioConList)) {
                self.storeFailed();
                return;
            }
            // The page goes out as the service listed it, without being read back from the store,
            // and only once it has been written.
            self.post(kPreList, {{"audioConList", answer.audioConList}});
            self.onRequestResponse();
        },
        kNoSessionPreListText);
}

void HVAudioConferenceRequest::queryAudioConferenceRecordList(int64_t conId) {
    if (!begin(kQueryRecords)) return;
    auto message = std::make_shared<ProtocolQueryAudioConRecord>();
    message->conId = conId;
    start(
        message,
        [conId](HVAudioConferenceRequest& self, ProtocolQueryAudioConRecord& answer) {
            self.setFields(conId, std::nullopt, std::nullopt, std::nullopt);
            // The records are stored under the conference asked for, and the same id goes into the
            // notification so that a listener can tell which conference the list belongs to.
            if (!Buz::updateConferenceRecordList(answer.audioConRecordList, conId)) {
                self.storeFailed();
                return;
            }
            self.post(kRecordUpdate, {{"conId", conId}, {"recordList", answer.audioConRecordList}});
            self.onRequestResponse();
        },
        kNullSessionId);
}

// Pushes --------------------------------------------------------------------------------------

void HVAudioConferenceRequest::notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet) return;
    const auto push = RequestSending::read<ProtocolNotifyAudioConEvent>(packet);
    if (!push->event || !push->conId) return;
    // An applied event is only announced: the fields and requestType stay as they were and no
    // outcome is delivered. An event the store does not apply leads to a query on this same
    // request, which begin refuses if an operation is running on it.
    if (Buz::conferenceEvent(*push->event, push->conId)) {
        post(kEvent, {{"conId", *push->conId}, {"event", *push->event}});
    } else {
        queryAudioConferenceById(*push->conId);
    }
}

void HVAudioConferenceRequest::notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet) return;
    const auto push = RequestSending::read<ProtocolNotifyAudioConMemberEvent>(packet);
    // The member id is required but the conference id is not, unlike in the conference event; that
    // is why conId goes through putSet below while the other two are dereferenced.
    if (!push->event || !push->memberId) return;
    if (Buz::conferenceMemberEvent(*push->event, push->memberId)) {
        Dictionary info;
        RequestSending::putSet(info, "conId", push->conId);
        info["memberId"] = *push->memberId;
        info["event"] = *push->event;
        post(kMemberEvent, std::move(info));
    } else if (push->conId) {
        // Reading the conference again needs its id, so an event that was not applied and names no
        // conference ends here without a notification.
        queryAudioConferenceById(*push->conId);
    }
}

}  // namespace quenta
