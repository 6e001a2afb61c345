#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/CachedURLResponse.h"
#include "Platform/Foundation/URLCache.h"

namespace quenta {

// One HTTP GET of an address, run on the waiting queue; what happens reaches the delegate on the
// main loop: download progress while the body arrives, then exactly one of finished (with the
// response and body) or failed (with a text). Only http and https are spoken, also after a
// redirect; the transfer is bounded in time and size; only a 2xx answer counts. With a download
// cache, a finished response is stored there (the cache decides what it keeps). Cancelling (or
// clearing the delegate) means no further call reaches the delegate. Made with std::make_shared.
class HTTPGetRequest : public std::enable_shared_from_this<HTTPGetRequest> {
public:
    static constexpr std::chrono::seconds kTimeout{30};
    static constexpr size_t kMaxBodySize = 16 * 1024 * 1024;

    struct Delegate {
        std::function<void(const CachedURLResponse& response)> requestFinished;
        std::function<void(const std::string& error)> requestFailed;
        std::function<void(double fraction)> downloadProgress;  // 0 to 1, when the length is known
    };

    explicit HTTPGetRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    // The HTTP status of the answer, also of a refused one; 0 while none came (and after a transfer
    // that failed before an answer). Read it from the delegate's calls.
    int responseStatusCode() const { return statusCode_.load(); }
    void setDelegate(Delegate delegate);
    void setDownloadCache(std::shared_ptr<URLCache> cache) { cache_ = std::move(cache); }
    void startAsynchronous();
    // Stops the transfer (it ends at its next piece) and silences the delegate. Main loop.
    void clearDelegatesAndCancel();

private:
    void run();
    // Runs `call` on the main loop with the delegate, unless cancelled by then.
    void deliver(std::function<void(const Delegate&)> call);

    const std::string url_;
    Delegate delegate_;  // main loop
    std::shared_ptr<URLCache> cache_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> statusCode_{0};
};

}  // namespace quenta
