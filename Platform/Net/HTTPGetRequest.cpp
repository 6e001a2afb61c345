/*
 * Runs a blocking fetch on the waiting queue and hands its outcome to the main loop. The work and
 * the posted deliveries hold a shared pointer to the request, so it stays alive until the last of
 * them has run. The cancelled flag is shared between the two sides: it ends the transfer, and it
 * is tested again before the delegate is called.
 */
#include "Platform/Net/HTTPGetRequest.h"

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Net/HTTPGet.h"

namespace quenta {

void HTTPGetRequest::setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

void HTTPGetRequest::startAsynchronous() {
    Dispatch::waitingQueue().async([self = shared_from_this()] { self->run(); });
}

void HTTPGetRequest::clearDelegatesAndCancel() {
    cancelled_ = true;
    delegate_ = {};
}

void HTTPGetRequest::deliver(std::function<void(const Delegate&)> call) {
    Dispatch::async_main([self = shared_from_this(), call = std::move(call)] {
        // Tested when the call runs, not when it is posted, so a cancel on the main loop also
        // silences calls already queued.
        if (!self->cancelled_) call(self->delegate_);
    });
}

void HTTPGetRequest::run() {
    const auto progress = [this](double fraction) {
        deliver([fraction](const Delegate& delegate) {
            if (delegate.downloadProgress) delegate.downloadProgress(fraction);
        });
    };
    HTTPGet::Result result = HTTPGet::fetch(url_, {kTimeout, kMaxBodySize}, progress, &cancelled_);
    statusCode_ = result.statusCode;
    if (!result.ok) {
        deliver([text = std::move(result.error)](const Delegate& delegate) {
            if (delegate.requestFailed) delegate.requestFailed(text);
        });
        return;
    }
    auto cached = std::make_shared<CachedURLResponse>();
    cached->response.url = url_;
    cached->response.statusCode = result.statusCode;
    cached->response.expectedContentLength = static_cast<int64_t>(result.body.size());
    if (!result.contentType.empty()) {
        // Without a ';' find gives npos and substr takes the whole text: "text/html;
        // charset=utf-8" and "text/html" both give "text/html".
        cached->response.mimeType = result.contentType.substr(0, result.contentType.find(';'));
        cached->response.headers.set("Content-Type", result.contentType);
    }
    cached->data = std::move(result.body);
    if (cache_) cache_->storeCachedResponse(cached, URLRequest{url_, {}});
    deliver([cached](const Delegate& delegate) {
        if (delegate.requestFinished) delegate.requestFinished(*cached);
    });
}

}  // namespace quenta
