#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class HVModelMessageGroupMember;

// Creates a group with its first members (9101) and adds the answer's group to the store and the
// cache. Who pays: the account of the user's home branch ("Org-<id>", type 2) when the directory
// has one, else the account the screen chose (type 2), and with no account named the user himself
// (type 0, empty account); type 2 never goes with an empty account. An answer that succeeds
// without a group id stores nothing and fails with "未知错误". A group the service made but this
// store could not keep is still a success: the group synchronisation brings it.
class HVCreateQunRequest : public HVRequest {
public:
    static constexpr int32_t kOwnAccount = 0;
    static constexpr int32_t kOrganisationAccount = 2;

    HVCreateQunRequest(std::vector<std::shared_ptr<HVModelMessageGroupMember>> members, std::string groupName,
                       int32_t vipFlag, int32_t vipCapacity, uint32_t accountType, std::string payAccount, int32_t mode,
                       std::string sign, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

    uint32_t accountType() const { return accountType_; }
    const std::string& payAccount() const { return payAccount_; }
    // The new group's id, after a success.
    std::optional<int64_t> createdQunId() const;

private:
    void onAnswer(const std::shared_ptr<ProtocolBase>& packet);

    const std::vector<std::shared_ptr<HVModelMessageGroupMember>> members_;
    const std::string groupName_;
    const int32_t vipFlag_;
    const int32_t vipCapacity_;
    uint32_t accountType_ = kOrganisationAccount;
    std::string payAccount_;
    const int32_t mode_;
    const std::string sign_;
    mutable std::mutex createdMutex_;
    std::optional<int64_t> createdQunId_;
};

}  // namespace quenta
