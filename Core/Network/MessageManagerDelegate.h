#pragma once

#include <any>
#include <functional>
#include <memory>

#include "Platform/Foundation/Error.h"

namespace quenta {

class DispatchQueue;
class ProtocolBase;

// Where the outcome of one request goes: an error handler, a response handler and an optional
// progress handler, each called with the context argument given here. The target is kept alive
// until the record goes away. A handler left empty is one the target does not answer: calling it
// does nothing.
class MessageManagerDelegate {
public:
    using ErrorHandler = std::function<void(const Error& error, const std::any& arg)>;
    using ResponseHandler = std::function<void(const std::shared_ptr<ProtocolBase>& packet, const std::any& arg)>;
    using PartHandler = std::function<void(float percentage, const std::any& arg)>;

    MessageManagerDelegate(std::shared_ptr<void> source, ErrorHandler onError, ResponseHandler onResponse,
                           std::any arg);
    MessageManagerDelegate(std::shared_ptr<void> source, ErrorHandler onError, ResponseHandler onResponse,
                           PartHandler onPart, std::any arg);

    void onError(const Error& error) const;
    void onResponse(const std::shared_ptr<ProtocolBase>& packet) const;
    void onPart(float percentage) const;
    bool hasPartHandler() const { return static_cast<bool>(onPart_); }

    // The queue the outcome is handled on instead of the high-priority global queue (none: that
    // one): an answer that takes long to apply then holds back no other outcome of the chunk it
    // arrived in. Set before the request is sent.
    void setAnswerQueue(std::shared_ptr<DispatchQueue> queue) { answerQueue_ = std::move(queue); }
    const std::shared_ptr<DispatchQueue>& answerQueue() const { return answerQueue_; }

    const std::shared_ptr<void>& source() const { return source_; }
    const std::any& arg() const { return arg_; }

private:
    std::shared_ptr<void> source_;
    ErrorHandler onError_;
    ResponseHandler onResponse_;
    PartHandler onPart_;
    std::any arg_;
    std::shared_ptr<DispatchQueue> answerQueue_;
};

}  // namespace quenta
