#include "Platform/Net/HTTPGetRequest.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {

struct Transfer {
    std::function<void(double)> progress;
    const std::atomic<bool>* cancelled = nullptr;
    Bytes body;
    bool tooLarge = false;
    double lastFraction = -1;
};

size_t append(char* data, size_t size, size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const size_t length = size * count;
    if (transfer->body.size() + length > HTTPGetRequest::kMaxBodySize) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + length);
    return length;
}

int onProgress(void* target, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(target);
    if (transfer->cancelled->load()) return 1;  // aborts the transfer
    if (total > 0) {
        const double fraction = static_cast<double>(now) / static_cast<double>(total);
        if (fraction != transfer->lastFraction) {
            transfer->lastFraction = fraction;
            transfer->progress(fraction);
        }
    }
    return 0;
}

void initOnce() {
    static std::once_flag done;
    std::call_once(done, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool HTTPGetRequest::isWebAddress(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

void HTTPGetRequest::setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

void HTTPGetRequest::startAsynchronous() {
    Dispatch::globalQueue().async([self = shared_from_this()] { self->run(); });
}

void HTTPGetRequest::clearDelegatesAndCancel() {
    cancelled_ = true;
    delegate_ = {};
}

void HTTPGetRequest::deliver(std::function<void(const Delegate&)> call) {
    Dispatch::async_main([self = shared_from_this(), call = std::move(call)] {
        if (!self->cancelled_) call(self->delegate_);
    });
}

void HTTPGetRequest::run() {
    if (!isWebAddress(url_)) {
        deliver([](const Delegate& delegate) {
            if (delegate.requestFailed) delegate.requestFailed("unsupported URL");
        });
        return;
    }
    initOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    Transfer transfer;
    transfer.cancelled = &cancelled_;
    transfer.progress = [this](double fraction) {
        deliver([fraction](const Delegate& delegate) {
            if (delegate.downloadProgress) delegate.downloadProgress(fraction);
        });
    };
    char errorText[CURL_ERROR_SIZE] = {};
    CURLcode result = CURLE_FAILED_INIT;
    long status = 0;
    char* contentType = nullptr;
    if (CURL* handle = curl.get()) {
        curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(kTimeout.count()));
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodySize));
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        result = curl_easy_perform(handle);
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType);
    }
    if (result != CURLE_OK || transfer.tooLarge || status < 200 || status >= 300) {
        std::string text = transfer.tooLarge        ? "response too large"
                           : result != CURLE_OK     ? (errorText[0] ? errorText : curl_easy_strerror(result))
                                                    : "HTTP status " + std::to_string(status);
        deliver([text = std::move(text)](const Delegate& delegate) {
            if (delegate.requestFailed) delegate.requestFailed(text);
        });
        return;
    }
    auto cached = std::make_shared<CachedURLResponse>();
    cached->response.url = url_;
    cached->response.statusCode = static_cast<int>(status);
    cached->response.expectedContentLength = static_cast<int64_t>(transfer.body.size());
    if (contentType) {
        std::string mime = contentType;
        cached->response.mimeType = mime.substr(0, mime.find(';'));
        cached->response.headers.set("Content-Type", mime);
    }
    cached->data = std::move(transfer.body);
    if (cache_) cache_->storeCachedResponse(cached, URLRequest{url_, {}});
    deliver([cached](const Delegate& delegate) {
        if (delegate.requestFinished) delegate.requestFinished(*cached);
    });
}

}  // namespace quenta
