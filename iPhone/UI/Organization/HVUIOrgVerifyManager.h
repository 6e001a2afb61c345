#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManagerDelegate.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// The permission gate of an administrative step: asks the service whether the user may take it
// (one check at a time; a check asked for while one runs is ignored). Granted: the destination is
// pushed onto the source's navigation, or the source hears verifySuccessCallBack. Refused: the
// service's text in an alert. State 13: the organisation account must sign in first; the sign-in
// screen opens and a successful sign-in continues as granted. The gate decides nothing itself.
// Main thread only.
class HVUIOrgVerifyManager : public std::enable_shared_from_this<HVUIOrgVerifyManager> {
public:
    static constexpr const char* kStructManagement = "ORG-P-STRUCT-MGR";
    static constexpr const char* kSetting = "ORG-P-SETTING";
    static constexpr const char* kInfoUpdate = "ORG-P-ORGINFO-UPDATE";
    static constexpr const char* kPasswordUpdate = "ORG-P-ORGPASSWORD-UPDATE";
    static constexpr const char* kDismiss = "ORG-P-ORG-DISMISS";
    static constexpr const char* kManagementSwitch = "ORG-P-ORGMGR-SWITCH";
    static constexpr int32_t kStateNeedsAccount = 13;
    static constexpr int32_t kLeftSignIn = -1;
    // When the organisation of a check is no longer in the directory.
    static constexpr const char* kNoOrganisationText = "组织不存在或已解散";

    static std::shared_ptr<HVUIOrgVerifyManager> create();

    // The owning screen and what it wants to hear; neither is retained.
    void setSource(std::weak_ptr<UIViewController> source, std::weak_ptr<HVUIOrgVerifyManagerDelegate> delegate);
    void verifyWithOrgId(const Number& orgId, const std::string& permissionCode,
                         std::shared_ptr<UIViewController> destination);
    // Continue as granted (also called by the sign-in screen).
    void verifySuccessCallBack();
    // The sign-in screen was left: the source hears -1.
    void verifyFaildCallBack();
    void reset();

    bool requesting() const { return requesting_; }
    const Number& orgId() const { return orgId_; }
    const std::shared_ptr<HVOrganizationRequest>& request() const { return request_; }

private:
    HVUIOrgVerifyManager() = default;
    void refused(HVOrganizationRequest& request, const std::string& text);
    void failWith(int32_t stateCode, const std::string& text);
    std::shared_ptr<HVUIOrgVerifyManagerDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    std::weak_ptr<UIViewController> source_;
    std::weak_ptr<HVUIOrgVerifyManagerDelegate> delegate_;
    std::shared_ptr<UIViewController> destination_;
    Number orgId_;
    bool requesting_ = false;
};

}  // namespace quenta
