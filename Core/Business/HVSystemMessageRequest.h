#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Business/GuardedDelegate.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVSystemMessageRequest;
class ProtocolBase;

// Who hears the outcome of a system-message query, on the main loop. Both operations are optional:
// one left empty is one this delegate does not answer.
struct HVSystemMessageRequestDelegate {
    // The answer's result dictionary ("stateCode", "stateDesc", "sysMessageList"), once stored.
    std::function<void(HVSystemMessageRequest& request, const nlohmann::json& result)> onResponse;
    // A transport failure (its text), a refusal (the answer's text) or an answer that is not one
    // (no text).
    std::function<void(HVSystemMessageRequest& request, const std::optional<std::string>& text)> onError;
};

// Fetches the service's system messages newer (6102) or older (6103) than a known one and stores
// them; the older ones are stored read. A request may run any number of queries; each answer is
// handled on its own. Made with std::make_shared; a pending query keeps the request alive. The
// delegate is not kept alive.
//
// Threads: queries may start on any thread; answers are stored on the high-priority queue; the
// delegate is called on the main loop.
class HVSystemMessageRequest : public std::enable_shared_from_this<HVSystemMessageRequest> {
public:
    void QueryNewSysMessages(Number sysMessageId, Number count);
    void QueryPreSysMessages(Number sysMessageId, Number count);

    std::shared_ptr<HVSystemMessageRequestDelegate> delegate() const { return delegate_.get().lock(); }
    void setDelegate(const std::shared_ptr<HVSystemMessageRequestDelegate>& delegate) { delegate_.set(delegate); }
    // The state code of the last answer (0 at creation).
    int32_t stateCode() const { return stateCode_.load(); }
    // The number of messages of the last newer-messages answer; 0 after an older-messages answer.
    int32_t receviedUnreadSysMsgCount() const { return receviedUnreadSysMsgCount_.load(); }

private:
    template <class Query>
    void query(Number sysMessageId, Number count);
    void onOrgRequestCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onOrgRequestError(const std::optional<std::string>& text);

    GuardedDelegate<std::weak_ptr<HVSystemMessageRequestDelegate>> delegate_;
    std::atomic<int32_t> stateCode_{0};
    std::atomic<int32_t> receviedUnreadSysMsgCount_{0};
};

}  // namespace quenta
