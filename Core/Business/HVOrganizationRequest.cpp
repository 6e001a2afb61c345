/*
 * Turns organisation commands into protocol messages, sends them, and carries each outcome to the
 * organisation store and the delegate. The public methods only fill a message and pass it to send,
 * which stamps the session id on it and keeps it until the answer comes. onOrgRequestCallback
 * reads the reply into a fresh message chosen by command; a zero state code leads through apply to
 * the store and then to the delegate, while other outcomes end in onOrgRequestError. The state
 * code is shared between threads under a mutex, which is released before the store or the delegate
 * is called.
 */
#include "Core/Business/HVOrganizationRequest.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolApplyOrg.h"
#include "Core/Protocol/ProtocolAuthByOrgAccount.h"
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrgStruct.h"
#include "Core/Protocol/ProtocolDeleteOrgMember.h"
#include "Core/Protocol/ProtocolDeleteStruct.h"
#include "Core/Protocol/ProtocolDismissOrg.h"
#include "Core/Protocol/ProtocolModifyOrg.h"
#include "Core/Protocol/ProtocolModifyOrgData.h"
#include "Core/Protocol/ProtocolModifyOrgPassword.h"
#include "Core/Protocol/ProtocolModifyStruct.h"
#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"
#include "Core/Protocol/ProtocolQueryOrgData.h"
#include "Core/Protocol/ProtocolQueryOrgEntity.h"
#include "Core/Protocol/ProtocolQueryOrgEntityByOrgLoginName.h"
#include "Core/Protocol/ProtocolQueryOrgMember.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Core/Protocol/ProtocolQueryOrgStruct.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
// A message of the command's class to read its answer into; none for a command outside the module
// or one without a class (14113, 14117-14119).
std::shared_ptr<ProtocolOrgBase> messageFor(uint32_t command) {
    // The class made here must stay the one that apply casts to for the same command. A missing
    // reply arrives as command 0, matches no case and gives null, which onOrgRequestCallback
    // reports as an error without text.
    switch (command) {
        case ProtocolApplyOrg::kCode: return std::make_shared<ProtocolApplyOrg>();
        case ProtocolQueryOrgModifiedStatus::kCode: return std::make_shared<ProtocolQueryOrgModifiedStatus>();
        case ProtocolQueryOrgEntity::kCode: return std::make_shared<ProtocolQueryOrgEntity>();
        case ProtocolQueryOrgStruct::kCode: return std::make_shared<ProtocolQueryOrgStruct>();
        case ProtocolQueryOrgMember::kCode: return std::make_shared<ProtocolQueryOrgMember>();
        case ProtocolQueryOrgEntityByOrgLoginName::kCode: return std::make_shared<ProtocolQueryOrgEntityByOrgLoginName>();
        case ProtocolQueryMyPrivilegeOrg::kCode: return std::make_shared<ProtocolQueryMyPrivilegeOrg>();
        case ProtocolCreateOrgStruct::kCode: return std::make_shared<ProtocolCreateOrgStruct>();
        case ProtocolModifyStruct::kCode: return std::make_shared<ProtocolModifyStruct>();
        case ProtocolDeleteStruct::kCode: return std::make_shared<ProtocolDeleteStruct>();
        case ProtocolCreateOrModifyOrgMember::kCode: return std::make_shared<ProtocolCreateOrModifyOrgMember>();
        case ProtocolDeleteOrgMember::kCode: return std::make_shared<ProtocolDeleteOrgMember>();
        case ProtocolAuthByOrgAccount::kCode: return std::make_shared<ProtocolAuthByOrgAccount>();
        case ProtocolQueryOrgData::kCode: return std::make_shared<ProtocolQueryOrgData>();
        case ProtocolModifyOrgData::kCode: return std::make_shared<ProtocolModifyOrgData>();
        case ProtocolVerifyMyOrgPermission::kCode: return std::make_shared<ProtocolVerifyMyOrgPermission>();
        case ProtocolBatchCreateOrgMember::kCode: return std::make_shared<ProtocolBatchCreateOrgMember>();
        case ProtocolModifyOrgPassword::kCode: return std::make_shared<ProtocolModifyOrgPassword>();
        case ProtocolDismissOrg::kCode: return std::make_shared<ProtocolDismissOrg>();
        case ProtocolModifyOrg::kCode: return std::make_shared<ProtocolModifyOrg>();
        default: return nullptr;
    }
}

// A local change the store applied announces a reload; one it could not apply is repaired by a
// download.
void reloadOrDownload(bool applied) {
    if (applied) {
        HVNotificationCenter::postNotificationName(HVOrganizationRequest::kReload);
    } else {
        HVOrganizaionManager::getInstance()->getNewestOrgFromServer();
    }
}

// The downcast is unchecked, so the caller must know the class. For an answer it holds because
// messageFor chose the class by the same command that selects the case in apply; for the sent
// message it rests on the reply carrying the command of its request.
template <class Message>
const Message& as(const ProtocolBaseEx& message) {
    return static_cast<const Message&>(message);
}
}  // namespace

void HVOrganizationRequest::setDelegate(std::weak_ptr<HVOrganizationRequestDelegate> delegate) {
    delegate_.set(std::move(delegate));
}

// Null once the delegate is gone or when none was set, so callers test it. The shared pointer
// returned keeps the delegate alive for the length of the call made on it.
std::shared_ptr<HVOrganizationRequestDelegate> HVOrganizationRequest::delegate() const { return delegate_.get().lock(); }

// Locked because send writes the code on the caller's thread while onOrgRequestCallback writes it
// on the thread that handles the answer.
int32_t HVOrganizationRequest::stateCode() const {
    std::lock_guard lock(mutex_);
    return stateCode_;
}

// Common end of the sending methods. True means only that the message was handed over: a refusal
// or a failed transport is reported later through onOrgRequestError. Without a session it returns
// before the state code is touched, so the code of the previous request stays readable.
bool HVOrganizationRequest::send(std::shared_ptr<ProtocolBaseEx> message) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return false;
    message->setSessionId(sessionId);
    message->pack();
    {
        // Cleared before the message is handed over; done afterwards, it could wipe out the code
        // of an answer that came quickly.
        std::lock_guard lock(mutex_);
        stateCode_ = 0;
    }
    // The object must already be owned by a shared_ptr, otherwise shared_from_this throws. Both
    // callbacks hold this pointer, and the reply callback also holds the message, because some
    // answers are applied from what was asked.
    auto self = shared_from_this();
    RequestSending::send(
        message, [self, message](const std::shared_ptr<ProtocolBase>& reply) { self->onOrgRequestCallback(reply, message); },
        [self](const Error& error) { self->onOrgRequestError(error.description); }, self);
    return true;
}

bool HVOrganizationRequest::ApplyOrg(std::shared_ptr<HVModelOrganizaion> org, std::optional<std::string> adminPassword) {
    auto message = std::make_shared<ProtocolApplyOrg>();
    message->orgEntity = std::move(org);
    message->adminPassword = std::move(adminPassword);
    return send(std::move(message));
}

// A good answer to this query changes nothing in the store from here: apply has no case for it, so
// the delegate alone receives the result. The same holds for QueryOrgEntity, QueryOrgStruct and
// QueryOrgMember.
bool HVOrganizationRequest::QueryOrgModifiedStatus(std::optional<Ids> orgIds, std::optional<int64_t> lastQueryTime) {
    auto message = std::make_shared<ProtocolQueryOrgModifiedStatus>();
    message->orgIds = std::move(orgIds);
    message->lastQueryTime = lastQueryTime;
    return send(std::move(message));
}

bool HVOrganizationRequest::QueryOrgEntity(std::optional<Ids> orgIds, std::optional<int64_t> lastQueryTime) {
    auto message = std::make_shared<ProtocolQueryOrgEntity>();
    message->orgIds = std::move(orgIds);
    message->lastQueryTime = lastQueryTime;
    return send(std::move(message));
}

bool HVOrganizationRequest::QueryOrgStruct(std::optional<Ids> orgIds, std::optional<int64_t> count,
                                           std::optional<int64_t> maxOrgStructId) {
    auto message = std::make_shared<ProtocolQueryOrgStruct>();
    message->orgIds = std::move(orgIds);
    message->count = count;
    message->maxOrgStructId = maxOrgStructId;
    return send(std::move(message));
}

bool HVOrganizationRequest::QueryOrgMember(std::optional<Ids> orgIds, std::optional<int64_t> count,
                                           std::optional<int64_t> maxOrgMemberId) {
    auto message = std::make_shared<ProtocolQueryOrgMember>();
    message->orgIds = std::move(orgIds);
    message->count = count;
    message->maxOrgMemberId = maxOrgMemberId;
    return send(std::move(message));
}

bool HVOrganizationRequest::QueryOrgEntityByOrgLoginName(std::optional<std::vector<std::string>> loginNames) {
    auto message = std::make_shared<ProtocolQueryOrgEntityByOrgLoginName>();
    message->loginNames = std::move(loginNames);
    return send(std::move(message));
}

// The arguments serve only the request. The node given to the store later is the orgStruct read
// from the answer.
bool HVOrganizationRequest::CreateOrgStruct(std::optional<std::string> name, std::optional<int64_t> parentID,
                                            std::optional<int64_t> orgID, std::optional<int64_t> seq) {
    auto message = std::make_shared<ProtocolCreateOrgStruct>();
    message->name = std::move(name);
    message->parentId = parentID;
    message->orgId = orgID;
    message->seq = seq;
    return send(std::move(message));
}

bool HVOrganizationRequest::ModifyStruct(std::shared_ptr<HVModelOrganizationStruct> orgStruct) {
    auto message = std::make_shared<ProtocolModifyStruct>();
    message->orgStruct = std::move(orgStruct);
    return send(std::move(message));
}

// The id list has a second use after sending: on success apply reads it back from this message to
// remove the same nodes from the store.
bool HVOrganizationRequest::DeleteStruct(std::optional<int64_t> orgId, std::optional<Ids> orgStructIdList) {
    auto message = std::make_shared<ProtocolDeleteStruct>();
    message->orgId = orgId;
    message->orgStructIdList = std::move(orgStructIdList);
    return send(std::move(message));
}

// The store is later updated from the member and the node list in the answer, not from the member
// and parent ids passed here.
bool HVOrganizationRequest::CreateOrModifyOrgMember(std::optional<int64_t> action,
                                                    std::shared_ptr<HVModelOrganizationMember> orgMember,
                                                    std::optional<Ids> parentIdList) {
    auto message = std::make_shared<ProtocolCreateOrModifyOrgMember>();
    message->action = action;
    message->orgMember = std::move(orgMember);
    message->parentIdList = std::move(parentIdList);
    return send(std::move(message));
}

bool HVOrganizationRequest::DeleteOrgMember(std::optional<int64_t> orgId, std::optional<Ids> orgMemberIdList) {
    auto message = std::make_shared<ProtocolDeleteOrgMember>();
    message->orgId = orgId;
    message->orgMemberIdList = std::move(orgMemberIdList);
    return send(std::move(message));
}

bool HVOrganizationRequest::AuthByOrgAccount(std::optional<int64_t> orgId, std::optional<std::string> loginName,
                                             const std::string& password) {
    auto message = std::make_shared<ProtocolAuthByOrgAccount>();
    message->orgId = orgId;
    message->orgLoginName = std::move(loginName);
    // The digest is optional. When none is produced the password field is left untouched and the
    // request is still sent, so the outcome is then up to the service's answer.
    if (const auto digest = EncryptUtils::getPasswordMD5(password)) {
        message->password = EncryptUtils::getPasswordAESForModify(*digest, HVSettings::getInstance()->sessionKey());
    }
    return send(std::move(message));
}

bool HVOrganizationRequest::QueryOrgData(std::optional<int64_t> orgId, std::optional<std::vector<std::string>> dataItemNames) {
    auto message = std::make_shared<ProtocolQueryOrgData>();
    message->orgId = orgId;
    message->dataItemNames = std::move(dataItemNames);
    return send(std::move(message));
}

bool HVOrganizationRequest::ModifyOrgData(std::optional<int64_t> orgId,
                                          std::vector<std::shared_ptr<HVPTModelDataItem>> dataItemList) {
    auto message = std::make_shared<ProtocolModifyOrgData>();
    message->orgId = orgId;
    message->dataItemList = std::move(dataItemList);
    return send(std::move(message));
}

bool HVOrganizationRequest::VerifyMyOrgPermission(std::optional<int64_t> orgId, std::optional<std::string> permissionCode) {
    auto message = std::make_shared<ProtocolVerifyMyOrgPermission>();
    message->orgId = orgId;
    message->permissionCode = std::move(permissionCode);
    return send(std::move(message));
}

// Neither the members passed here nor those of the answer are handed to the store; on success
// apply calls batchCreateMembersResponse without arguments.
bool HVOrganizationRequest::BatchCreateOrgMember(std::vector<std::shared_ptr<HVModelOrganizationMember>> members,
                                                 std::optional<Ids> parentIdList) {
    auto message = std::make_shared<ProtocolBatchCreateOrgMember>();
    message->orgMemberList = std::move(members);
    message->parentIdList = std::move(parentIdList);
    return send(std::move(message));
}

bool HVOrganizationRequest::ModifyOrgPassword(std::optional<int64_t> orgId, std::optional<std::string> orgLoginName,
                                              std::optional<std::string> oldPassword,
                                              std::optional<std::string> newPassword) {
    auto message = std::make_shared<ProtocolModifyOrgPassword>();
    message->orgId = orgId;
    message->orgLoginName = std::move(orgLoginName);
    message->password = std::move(newPassword);
    message->oldPassword = std::move(oldPassword);
    return send(std::move(message));
}

bool HVOrganizationRequest::DismissOrg(std::optional<int64_t> orgId) {
    auto message = std::make_shared<ProtocolDismissOrg>();
    message->orgId = orgId;
    return send(std::move(message));
}

// The message shares the caller's object instead of copying it, and the same object goes to the
// store after a good answer. A change made to it in between therefore reaches the store too.
bool HVOrganizationRequest::ModifyorgEntity(std::shared_ptr<HVModelOrganizaion> org) {
    auto message = std::make_shared<ProtocolModifyOrg>();
    message->orgEntity = std::move(org);
    return send(std::move(message));
}

void HVOrganizationRequest::onOrgRequestCallback(const std::shared_ptr<ProtocolBase>& reply,
                                                 const std::shared_ptr<ProtocolBaseEx>& sent) {
    const uint32_t command = reply ? static_cast<uint32_t>(reply->getProtocolType()) : 0;
    const std::shared_ptr<ProtocolOrgBase> answer = messageFor(command);
    // Covers an absent reply, a command without a class and an absent request. The error carries
    // no text, and the state code stays as it was because nothing has been parsed.
    if (!answer || !sent) {
        onOrgRequestError(std::nullopt);
        return;
    }
    // Nothing reads the reply after this: its body is handed over, so that the results of a page
    // are moved into the result dictionary rather than copied.
    nlohmann::json* body = reply->body();
    // A reply without a body is parsed as a JSON null, so parseOwnedBody has to cope with a value
    // that is not an object.
    answer->parseOwnedBody(body ? std::move(*body) : nlohmann::json());
    {
        std::lock_guard lock(mutex_);
        // Written before either outcome is reported, so a handler that asks stateCode() does not
        // find the zero set by send in place of this answer's code. One field serves all requests
        // of this object: each send clears it and each parsed answer overwrites it.
        stateCode_ = static_cast<int32_t>(answer->stateCode());
    }
    // Any code other than 0 is a refusal and stops here, so the store is left unchanged.
    if (answer->stateCode() != 0) {
        onOrgRequestError(answer->stateDesc());
        return;
    }
    // The store is told before the delegate, and even when no delegate is left. The result
    // dictionary is taken last because apply still reads the answer. The mutex is not held here,
    // so the delegate may call stateCode() or send another request from its handler without
    // deadlock.
    apply(command, *answer, *sent);
    if (const auto target = delegate()) target->orgRequestOnOrganizationResponse(*this, answer->takeResultDict());
}

void HVOrganizationRequest::onOrgRequestError(const std::optional<std::string>& error) {
    // The delegate is looked up when the block runs on the main queue, not when the error arises,
    // so one replaced or released in the meantime is no longer called. The captured pointer keeps
    // the request alive until then.
    Dispatch::async_main([self = shared_from_this(), error] {
        const auto target = self->delegate();
        if (target && target->hasErrorHandler()) target->orgRequestOnOrganizationError(*self, error);
    });
}

// Runs only for state code 0. Creations and changes of nodes and members take their data from the
// answer; deletions, the dismissal and the change of the organisation itself take it from the sent
// message. Absent lists become empty ones before they reach the store.
void HVOrganizationRequest::apply(uint32_t command, const ProtocolBaseEx& answer, const ProtocolBaseEx& sent) {
    const auto store = HVOrganizaionManager::getInstance();
    switch (command) {
        case ProtocolApplyOrg::kCode: {
            const auto& reply = as<ProtocolApplyOrg>(answer);
            store->insertOrg(reply.orgEntity, reply.orgStructs.value_or(HVOrganizaionManager::Structs{}),
                             reply.orgMembers.value_or(HVOrganizaionManager::Members{}));
            break;
        }
        case ProtocolQueryOrgEntityByOrgLoginName::kCode:
            store->updateOrgEntris(as<ProtocolQueryOrgEntityByOrgLoginName>(answer).orgEntitys.value_or(
                    std::vector<std::shared_ptr<HVModelOrgAdmin>>{}));
            break;
        case ProtocolCreateOrgStruct::kCode:
            reloadOrDownload(store->createOrgStructResponse(as<ProtocolCreateOrgStruct>(answer).orgStruct));
            break;
        case ProtocolModifyStruct::kCode:
            reloadOrDownload(store->modifyOrgStructResponse(as<ProtocolModifyStruct>(answer).orgStruct));
            break;
        case ProtocolDeleteStruct::kCode:
            // Example: a request to delete nodes 7 and 9 passes {7, 9} from the sent message to
            // the store. If the store answers true, kReload is posted; if false, the organisation
            // is downloaded again.
            reloadOrDownload(store->deleteOrgStructsResponse(as<ProtocolDeleteStruct>(sent).orgStructIdList.value_or(Ids{})));
            break;
        case ProtocolCreateOrModifyOrgMember::kCode: {
            const auto& reply = as<ProtocolCreateOrModifyOrgMember>(answer);
            reloadOrDownload(store->createOrModifyOrgMemberResponse(
                    reply.orgMember, reply.orgStructList.value_or(HVOrganizaionManager::Structs{})));
            break;
        }
        case ProtocolDeleteOrgMember::kCode:
            reloadOrDownload(store->deleteOrgMembersResponse(as<ProtocolDeleteOrgMember>(sent).orgMemberIdList.value_or(Ids{})));
            break;
        case ProtocolBatchCreateOrgMember::kCode: reloadOrDownload(store->batchCreateMembersResponse()); break;
        case ProtocolDismissOrg::kCode:
            reloadOrDownload(store->deleteOrganizationResponse(as<ProtocolDismissOrg>(sent).orgId));
            break;
        case ProtocolModifyOrg::kCode:
            // Without an entity in the request nothing is stored or announced. Otherwise the store
            // is changed before kInfoUpdate is posted, so observers are told after the change, and
            // the download follows in every case, not just when a local change fails.
            if (const auto& org = as<ProtocolModifyOrg>(sent).orgEntity) {
                store->modifyOrgEntity(org);
                HVNotificationCenter::postNotificationName(kInfoUpdate);
                store->getNewestOrgFromServer();
            }
            break;
        default: break;  // the download queries are the store's as delegate; the others change nothing here
    }
}

}  // namespace quenta
