#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/Business/GuardedDelegate.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class ProtocolBase;
class ProtocolBaseEx;
class ProtocolSessionBase;

// The base of the request objects through which screens start one operation of the service. A
// screen makes one (std::make_shared), sets its delegate, starts it and may let it go at once: the
// pending send and every queued delivery keep the request alive until its outcome is delivered.
//
// Outcomes are delivered on the main loop, one step queued per outcome in the order they arise:
//  - success, onRequestResponse(): requesting is cleared, then the delegate's onRequestResponse;
//  - failure answered by the service, onRequestError(): a missing state text becomes "未知错误"
//    (an empty one stays empty); on the main loop requesting is cleared, then the delegate's
//    onRequestError, or a 2-second toast of the state text in the middle of the window when no
//    delegate answers it;
//  - failure of the transport or of the client, onError(): state code -1 and the error's text;
//    on the main loop the delegate's onRequestError or the same toast, and only then requesting is
//    cleared.
// A success is never shown as a toast.
//
// Threads: outcomes may be reported from any thread; state code, text and delegate are locked, the
// flag is atomic. The delegate and the toast are called only on the main loop.
class HVRequest : public std::enable_shared_from_this<HVRequest> {
public:
    static constexpr int32_t kInitialStateCode = -1;
    static constexpr const char* kInitialStateDesc = "未正常执行";
    static constexpr const char* kUnknownError = "未知错误";
    // The error of a request started without a session.
    static constexpr const char* kErrorDomainSocket = "socket";
    static constexpr const char* kNullSessionId = "null sessionid";
    // The error of a success answer whose local effect could not be stored.
    static constexpr const char* kDatabaseUpdateFailed = "数据库更新失败";

    HVRequest() = default;
    virtual ~HVRequest() = default;
    HVRequest(const HVRequest&) = delete;
    HVRequest& operator=(const HVRequest&) = delete;

    // Starts the operation; the base does nothing.
    virtual void startAsyn() {}

    int32_t stateCode() const;
    // The state text; a text not set reads as empty.
    std::string stateDesc() const;
    std::shared_ptr<HVRequestDelegate> delegate() const { return delegate_.get().lock(); }
    void setDelegate(const std::shared_ptr<HVRequestDelegate>& delegate) { delegate_.set(delegate); }
    bool isRequesting() const { return requesting_.load(); }

    // Deliveries (see above); any thread.
    virtual void onRequestResponse();
    virtual void onRequestError();
    // The error operation of the request's sends; the context is ignored.
    virtual void onError(const Error& error, const std::any& context = {});

protected:
    void setStateCode(int32_t code);
    void setStateDesc(std::optional<std::string> text);
    void setRequesting(bool requesting) { requesting_.store(requesting); }

    // The session to send in; without one the failure "null sessionid" is delivered and nothing
    // is returned.
    std::optional<std::string> sessionIdOrFail();
    // Hands a packed message to the main connection; its answer goes to `onAnswer` (on the
    // high-priority global queue), its transport failure to onError().
    void send(std::shared_ptr<ProtocolBase> message,
              std::function<void(const std::shared_ptr<ProtocolBase>& packet)> onAnswer);
    // Reads `packet` into `answer`, a fresh message of the request's command, and copies its state
    // code. True for code 0. Otherwise the failure is delivered with the answer's code and text; a
    // packet of another command or without a body object is no answer: it fails with -1 and
    // "未知错误".
    bool acceptAnswer(const std::shared_ptr<ProtocolBase>& packet, ProtocolSessionBase& answer);
    bool acceptAnswer(const std::shared_ptr<ProtocolBase>& packet, ProtocolBaseEx& answer);

private:
    // Queues the failure step: the delegate's onRequestError, or the toast.
    void deliverFailure(bool clearFlagFirst);
    // No answer of `command`: fails with -1 and "未知错误".
    bool isAnswerOrFail(const std::shared_ptr<ProtocolBase>& packet, uint32_t command);
    // Copies the answer's code; false (and the failure delivered with the text) when it is not 0.
    bool acceptState(uint32_t code, std::optional<std::string> text);

    mutable std::mutex stateMutex_;
    int32_t stateCode_ = kInitialStateCode;
    std::optional<std::string> stateDesc_ = std::string(kInitialStateDesc);
    GuardedDelegate<std::weak_ptr<HVRequestDelegate>> delegate_;
    std::atomic<bool> requesting_{false};
};

}  // namespace quenta
