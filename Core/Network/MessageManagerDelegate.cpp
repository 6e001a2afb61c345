/*
 * Stores the handlers of a request with their context argument and forwards each outcome to the
 * matching one, passing that same stored argument on every call.
 */
#include "Core/Network/MessageManagerDelegate.h"

namespace quenta {

// The null progress handler becomes an empty std::function, so hasPartHandler() is false for a
// delegate built this way.
MessageManagerDelegate::MessageManagerDelegate(std::shared_ptr<void> source, ErrorHandler onError,
                                               ResponseHandler onResponse, std::any arg)
    : MessageManagerDelegate(std::move(source), std::move(onError), std::move(onResponse), nullptr, std::move(arg)) {}

MessageManagerDelegate::MessageManagerDelegate(std::shared_ptr<void> source, ErrorHandler onError,
                                               ResponseHandler onResponse, PartHandler onPart, std::any arg)
    : source_(std::move(source)),
      onError_(std::move(onError)),
      onResponse_(std::move(onResponse)),
      onPart_(std::move(onPart)),
      arg_(std::move(arg)) {}

// Calling a handler does not use it up: a second outcome would reach it again with the same
// argument.
void MessageManagerDelegate::onError(const Error& error) const {
    if (onError_) onError_(error, arg_);
}

void MessageManagerDelegate::onResponse(const std::shared_ptr<ProtocolBase>& packet) const {
    if (onResponse_) onResponse_(packet, arg_);
}

void MessageManagerDelegate::onPart(float percentage) const {
    if (onPart_) onPart_(percentage, arg_);
}

}  // namespace quenta
