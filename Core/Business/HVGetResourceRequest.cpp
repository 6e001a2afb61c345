/*
 * Carries one resource transfer to a delegate on the main loop. run() passes the id, the type and
 * the callback to the resource manager; bytes, progress and failure come back through the
 * overrides, which all go through deliver(). The first outcome wins there and later ones are
 * dropped, while the bytes stay readable from getData().
 */
#include "Core/Business/HVGetResourceRequest.h"

#include <cmath>

#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

HVGetResourceRequest::HVGetResourceRequest(std::string resId, std::optional<std::string> resType)
    : resId_(std::move(resId)), resType_(std::move(resType)) {}

std::optional<Bytes> HVGetResourceRequest::getData() const {
    std::lock_guard lock(dataMutex_);
    return data_;
}

void HVGetResourceRequest::run(const CallBack& callBack) {
    ResourceManager::getInstance()->getImgWithResID(resId_, resType_, callBack);
}

void HVGetResourceRequest::requestCallBack(const std::shared_ptr<ProtocolBase>& answer) {
    const auto attachment = answer ? answer->attachDataRes() : std::nullopt;
    // An answer with no attachment, or no answer at all, becomes empty bytes, so the delegate
    // hears onResponse and not onError.
    Bytes data = attachment ? Bytes(attachment->begin(), attachment->end()) : Bytes();
    {
        // Stored before deliver() picks the outcome: bytes that arrive after a failure was
        // reported are still found by getData().
        std::lock_guard lock(dataMutex_);
        data_ = data;
    }
    deliver([data = std::move(data)](NSGetResourceDelegate& delegate) {
        if (delegate.onResponse) delegate.onResponse(data);
    }, true);
}

void HVGetResourceRequest::onProgress(float percentage) {
    // The fraction is cut off, not rounded: 99.9 is reported as 99.
    const auto whole = static_cast<int32_t>(percentage);
    deliver([whole](NSGetResourceDelegate& delegate) {
        if (delegate.onProgress) delegate.onProgress(whole);
    }, false);
}

void HVGetResourceRequest::onFailure(const std::string& text) {
    deliver([text](NSGetResourceDelegate& delegate) {
        if (delegate.onError) delegate.onError(text);
    }, true);
}

void HVGetResourceRequest::deliver(std::function<void(NSGetResourceDelegate&)> call, bool outcome) {
    // exchange() tests and sets in one step, so of two outcomes racing on different threads just
    // one passes. Progress neither sets the flag nor is stopped by it.
    if (outcome && delivered_.exchange(true)) return;
    // The weak pointer is locked only when the main loop runs the call; a delegate gone by then is
    // skipped.
    Dispatch::async_main([weak = delegate_.get(), call = std::move(call)] {
        if (auto delegate = weak.lock()) call(*delegate);
    });
}

}  // namespace quenta
