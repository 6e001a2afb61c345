/*
 * Sends the login names of the checked rows, then mirrors the accepted change in the local
 * members' role codes. setQunManagers() packs and sends, setQunManagerCallback() checks the answer
 * and stores the changed members, and both end in a step queued on the main loop for the weakly
 * held delegate. A role code is a comma-separated list, which the static helpers edit as text.
 */
#include "Core/Business/Request/HVSetQunManagerRequest.h"

#include <sstream>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolConversationSetQunManager.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {

// An empty string gives no roles, and a trailing comma adds no empty item; an inner double comma
// does: "A,,B" gives "A", "", "B".
std::vector<std::string> splitRoles(const std::string& roleCode) {
    std::vector<std::string> roles;
    std::stringstream stream(roleCode);
    std::string role;
    while (std::getline(stream, role, ',')) roles.push_back(role);
    return roles;
}

// Compares whole items, so a longer role that merely contains the name does not match; a missing
// role code holds nothing.
bool holdsRole(const std::optional<std::string>& roleCode, const std::string& role) {
    if (!roleCode) return false;
    for (const auto& each : splitRoles(*roleCode)) {
        if (each == role) return true;
    }
    return false;
}

}  // namespace

HVSetQunManagerRequest::HVSetQunManagerRequest(int64_t qunId, std::vector<Row> qunMembers,
                                               const std::shared_ptr<HVSetQunManagerDelegate>& delegate)
    : qunId_(qunId), qunMembers_(std::move(qunMembers)), delegate_(delegate) {}

// With role "M": none or "" becomes "M", "A" becomes "A,M", and "A,M" comes back as it is, so
// adding twice makes no duplicate.
std::string HVSetQunManagerRequest::addRoleCode(const std::optional<std::string>& roleCode, const std::string& role) {
    if (holdsRole(roleCode, role)) return *roleCode;
    if (!roleCode || roleCode->empty()) return role;
    return *roleCode + "," + role;
}

// Drops every occurrence: "A,M,B" without "M" becomes "A,B". Removing the only role gives an empty
// string, which is a change to store, unlike nullopt.
std::optional<std::string> HVSetQunManagerRequest::removeRoleCode(const std::optional<std::string>& roleCode,
                                                                  const std::string& role) {
    if (!holdsRole(roleCode, role)) return std::nullopt;
    std::string kept;
    for (const auto& each : splitRoles(*roleCode)) {
        if (each == role) continue;
        if (!kept.empty()) kept += ",";
        kept += each;
    }
    return kept;
}

void HVSetQunManagerRequest::setQunManagers() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return onSetQunManagerError(kNoSessionText);
    std::vector<std::string> loginNames;
    for (const Row& row : qunMembers_) {
        // Rows without a member or login name are left out of the message. With nothing checked,
        // the list is sent empty.
        if (row.isChecked && row.member && row.member->loginName()) loginNames.push_back(*row.member->loginName());
    }
    auto message = std::make_shared<ProtocolConversationSetQunManager>();
    message->setSessionID(sessionId);
    message->qunId = qunId_;
    message->qunMemberLoginNameList = std::move(loginNames);
    message->pack();
    auto self = shared_from_this();
    // Both handlers hold the request, so it outlives the caller's pointer until an outcome
    // arrives.
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->setQunManagerCallback(packet); }, [self](const Error& error) { self->onSetQunManagerError(error.description); }, self);
}

void HVSetQunManagerRequest::setQunManagerCallback(const std::shared_ptr<ProtocolBase>& packet) {
    // Must come before parseBody(), which dereferences the packet. The empty text passed here
    // turns into kDefaultErrorText in onSetQunManagerError().
    if (!RequestSending::isAnswerWithBody(packet, ProtocolConversationSetQunManager::kCode)) {
        return onSetQunManagerError(std::string());
    }
    ProtocolConversationSetQunManager answer;
    answer.parseBody(packet->body());
    if (answer.stateCode() != 0) return onSetQunManagerError(answer.stateDesc().value_or(std::string()));
    HVMessageGroupBuzManager groups;
    for (const Row& row : qunMembers_) {
        if (!row.member) continue;
        std::optional<std::string> changed;
        if (row.isChecked) {
            // Tested first because addRoleCode() returns a value even when nothing changes;
            // leaving `changed` empty skips a needless store.
            if (!holdsRole(row.member->roleCode(), kManagerRole)) changed = addRoleCode(row.member->roleCode(), kManagerRole);
        } else {
            changed = removeRoleCode(row.member->roleCode(), kManagerRole);
        }
        if (!changed) continue;
        row.member->setRoleCode(changed);
        groups.updateMember(row.member);
    }
    // Queued after the loop, so the delegate runs once the updates have been made. Only the weak
    // pointer is captured, not the request.
    Dispatch::async_main([weak = delegate_] {
        auto delegate = weak.lock();
        if (delegate && delegate->onHVSetQunManagerResponse) delegate->onHVSetQunManagerResponse();
    });
}

void HVSetQunManagerRequest::onSetQunManagerError(const std::string& text) {
    // The text is copied into the closure because the caller's string may be gone when the main
    // loop runs it.
    Dispatch::async_main([weak = delegate_, text = text.empty() ? std::string(kDefaultErrorText) : text] {
        auto delegate = weak.lock();
        if (delegate && delegate->onHVSetQunManagerError) delegate->onHVSetQunManagerError(text);
    });
}

}  // namespace quenta
