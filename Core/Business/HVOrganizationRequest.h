#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Business/GuardedDelegate.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {

class HVOrganizationRequest;
class ProtocolBase;
class ProtocolBaseEx;
struct Error;
struct HVPTModelDataItem;

// Where an organisation request reports. The answer's result dictionary comes on the queue that
// handled the answer (a background queue); the error on the main queue, with the service's
// "stateDesc" for a refusal, the transport's text for a failed request, none for an answer of an
// unknown command. hasErrorHandler() false: errors are not heard.
class HVOrganizationRequestDelegate {
public:
    virtual ~HVOrganizationRequestDelegate() = default;
    virtual void orgRequestOnOrganizationResponse(HVOrganizationRequest& request, nlohmann::json result) = 0;
    virtual bool hasErrorHandler() const { return true; }
    virtual void orgRequestOnOrganizationError(HVOrganizationRequest&, const std::optional<std::string>&) {}
};

// The one request object of the organisation commands (14101-14124): one method per command
// builds the message, sends it through the shared message manager and, on a good answer, applies
// it to the organisation store (and announces the change) before handing the result to the
// delegate. Each sending method answers whether it sent: without a session nothing is sent. Any number of requests may be outstanding; each
// keeps the object alive until its outcome. The delegate is not retained.
class HVOrganizationRequest : public std::enable_shared_from_this<HVOrganizationRequest> {
public:
    static constexpr const char* kReload = "HVNOTIFY_ORGANIZATION_RELOAD";
    static constexpr const char* kInfoUpdate = "HVNOTIFY_ORGANIZATION_INFO_UPDATE";
    static constexpr const char* kRefusal = "register";

    using Ids = std::vector<int64_t>;

    void setDelegate(std::weak_ptr<HVOrganizationRequestDelegate> delegate);
    // The state code of the answer to the latest request sent: 0 until it is read, and 0 still when
    // that request failed without an answer (so a time-out never passes for an earlier refusal).
    int32_t stateCode() const;

    bool ApplyOrg(std::shared_ptr<HVModelOrganizaion> org, std::optional<std::string> adminPassword);
    bool QueryOrgModifiedStatus(std::optional<Ids> orgIds, std::optional<int64_t> lastQueryTime);
    bool QueryOrgEntity(std::optional<Ids> orgIds, std::optional<int64_t> lastQueryTime);
    bool QueryOrgStruct(std::optional<Ids> orgIds, std::optional<int64_t> count, std::optional<int64_t> maxOrgStructId);
    bool QueryOrgMember(std::optional<Ids> orgIds, std::optional<int64_t> count, std::optional<int64_t> maxOrgMemberId);
    bool QueryOrgEntityByOrgLoginName(std::optional<std::vector<std::string>> loginNames);
    // Sends nothing.
    void QueryMyPrivilegeOrg() {}
    bool CreateOrgStruct(std::optional<std::string> name, std::optional<int64_t> parentID, std::optional<int64_t> orgID,
                         std::optional<int64_t> seq);
    bool ModifyStruct(std::shared_ptr<HVModelOrganizationStruct> orgStruct);
    bool DeleteStruct(std::optional<int64_t> orgId, std::optional<Ids> orgStructIdList);
    bool CreateOrModifyOrgMember(std::optional<int64_t> action, std::shared_ptr<HVModelOrganizationMember> orgMember,
                                 std::optional<Ids> parentIdList);
    bool DeleteOrgMember(std::optional<int64_t> orgId, std::optional<Ids> orgMemberIdList);
    // The plain password travels as the AES form of its digest under the session key.
    bool AuthByOrgAccount(std::optional<int64_t> orgId, std::optional<std::string> loginName, const std::string& password);
    bool QueryOrgData(std::optional<int64_t> orgId, std::optional<std::vector<std::string>> dataItemNames);
    bool ModifyOrgData(std::optional<int64_t> orgId, std::vector<std::shared_ptr<HVPTModelDataItem>> dataItemList);
    bool VerifyMyOrgPermission(std::optional<int64_t> orgId, std::optional<std::string> permissionCode);
    bool BatchCreateOrgMember(std::vector<std::shared_ptr<HVModelOrganizationMember>> members, std::optional<Ids> parentIdList);
    bool ModifyOrgPassword(std::optional<int64_t> orgId, std::optional<std::string> orgLoginName,
                           std::optional<std::string> oldPassword, std::optional<std::string> newPassword);
    bool DismissOrg(std::optional<int64_t> orgId);
    bool ModifyorgEntity(std::shared_ptr<HVModelOrganizaion> org);

    // The answer handler: reads the reply by its command, applies a good one, then tells the delegate.
    void onOrgRequestCallback(const std::shared_ptr<ProtocolBase>& reply, const std::shared_ptr<ProtocolBaseEx>& sent);
    void onOrgRequestError(const std::optional<std::string>& error);

private:
    bool send(std::shared_ptr<ProtocolBaseEx> message);
    // Applies a good answer to the store; `sent` is the message that asked.
    void apply(uint32_t command, const ProtocolBaseEx& answer, const ProtocolBaseEx& sent);
    std::shared_ptr<HVOrganizationRequestDelegate> delegate() const;

    mutable std::mutex mutex_;
    GuardedDelegate<std::weak_ptr<HVOrganizationRequestDelegate>> delegate_;
    int32_t stateCode_ = 0;
};

}  // namespace quenta
