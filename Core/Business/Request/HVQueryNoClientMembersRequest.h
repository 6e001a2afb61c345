#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenta {

class HVModelMessageGroupMember;
class ProtocolBase;

// Who hears of the members without the client, on the main loop; operations left empty are not
// called. Not kept alive by the request.
struct HVQueryNoClientMembersDelegate {
    std::function<void(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members)>
        onQueryNoClientMembersResponse;
    std::function<void(const std::string& text)> onQueryNoClientMembersError;
};

// Lists the members of a group who do not use the client (9111). Without a session the error is
// "网络连接异常"; a refusal gives the service's text, a transport failure its own.
class HVQueryNoClientMembersRequest : public std::enable_shared_from_this<HVQueryNoClientMembersRequest> {
public:
    static constexpr const char* kNoSessionText = "网络连接异常";

    HVQueryNoClientMembersRequest(int64_t qunId, const std::shared_ptr<HVQueryNoClientMembersDelegate>& delegate);

    void queryNoClient();

private:
    void onQueryNoClientMembersError(const std::string& text);

    const int64_t qunId_;
    std::weak_ptr<HVQueryNoClientMembersDelegate> delegate_;
};

}  // namespace quenta
