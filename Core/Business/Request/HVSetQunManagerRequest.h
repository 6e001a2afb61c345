#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Error.h"

namespace quenta {

class HVModelMessageGroupMember;
class ProtocolBase;

// Who hears of a change of a group's managers, on the main loop. Operations left empty are not
// called. Not kept alive by the request.
struct HVSetQunManagerDelegate {
    std::function<void()> onHVSetQunManagerResponse;
    std::function<void(const std::string& text)> onHVSetQunManagerError;
};

// Names the managers of a group (9110): the members of the checked rows. Once the service agrees,
// every checked row's member gains the role "QUN-MANAGER" and every unchecked row's member loses
// it, each stored before the delegate is told.
class HVSetQunManagerRequest : public std::enable_shared_from_this<HVSetQunManagerRequest> {
public:
    static constexpr const char* kManagerRole = "QUN-MANAGER";
    static constexpr const char* kNoSessionText = "网络连接异常";
    static constexpr const char* kDefaultErrorText = "设置助理群主异常";

    // A row of the assistant screen.
    struct Row {
        bool isChecked = false;
        std::shared_ptr<HVModelMessageGroupMember> member;
    };

    HVSetQunManagerRequest(int64_t qunId, std::vector<Row> qunMembers,
                           const std::shared_ptr<HVSetQunManagerDelegate>& delegate);

    void setQunManagers();

    // The role code with `role` added (unchanged when it holds it already).
    static std::string addRoleCode(const std::optional<std::string>& roleCode, const std::string& role);
    // The role code without `role`; none when it held no such role (nothing to change).
    static std::optional<std::string> removeRoleCode(const std::optional<std::string>& roleCode,
                                                     const std::string& role);

private:
    void setQunManagerCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onSetQunManagerError(const std::string& text);

    const int64_t qunId_;
    const std::vector<Row> qunMembers_;
    std::weak_ptr<HVSetQunManagerDelegate> delegate_;
};

}  // namespace quenta
