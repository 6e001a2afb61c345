/*
 * Fetches one http or https URL with libcurl, blocking the calling thread until it ends. fetch()
 * sets up a handle and a Transfer on its stack, and curl calls back into append() for body bytes
 * and onProgress() for progress and cancelling. Both callbacks stop the transfer through their
 * return value. The body reaches the result only after a complete transfer with a 2xx status.
 */
#include "Platform/Net/HTTPGet.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta::HTTPGet {

namespace {

// What the callbacks share with fetch(). The pointers are borrowed from its arguments, which
// outlive the transfer.
struct Transfer {
    const std::function<void(double)>* progress = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    size_t maxBodySize = 0;
    Bytes body;
    bool tooLarge = false;
    // Below any real fraction, so a first report of 0 still goes out.
    double lastFraction = -1;
};

size_t append(char* data, size_t size, size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const size_t length = size * count;
    // Tested before the bytes are added, so the body never grows past the limit; a body of exactly
    // that size passes.
    if (transfer->body.size() + length > transfer->maxBodySize) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + length);
    return length;
}

int onProgress(void* target, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(target);
    // Aborts the transfer; the program's exit ends every transfer under way.
    if ((transfer->cancelled && transfer->cancelled->load()) || ProgramShutdown::hasBegun()) return 1;
    // The total is 0 while the server has given no length, and no fraction is reported then.
    if (total > 0 && *transfer->progress) {
        const double fraction = static_cast<double>(now) / static_cast<double>(total);
        // curl calls this repeatedly even when no data has arrived, so an unchanged fraction is
        // not reported again.
        if (fraction != transfer->lastFraction) {
            transfer->lastFraction = fraction;
            (*transfer->progress)(fraction);
        }
    }
    return 0;
}

void initOnce() {
    static std::once_flag done;
    std::call_once(done, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool isWebAddress(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

Result fetch(const std::string& url, const Limits& limits, const std::function<void(double)>& progress,
             const std::atomic<bool>* cancelled) {
    Result result;
    if (!isWebAddress(url)) {
        result.error = "unsupported URL";
        return result;
    }
    Dispatch::checkMayBlock("an HTTP transfer");
    initOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return result;
    }
    Transfer transfer;
    transfer.progress = &progress;
    transfer.cancelled = cancelled;
    transfer.maxBodySize = limits.maxBodySize;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect can lead only to these schemes, not to a local file, for example.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(limits.timeout.count()));
    // Refuses early when the server states the size; append() covers replies that do not.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodySize));
    // Keeps curl's time-outs from using signals, which do not suit a program with several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    char* contentType = nullptr;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType);
    result.statusCode = static_cast<int>(status);
    // The text belongs to the handle, so it is copied before the handle is freed.
    if (contentType) result.contentType = contentType;
    if (code != CURLE_OK || transfer.tooLarge || status < 200 || status >= 300) {
        // The size limit comes first, as append() stopping the transfer also shows up as a curl
        // write error. The status code and content type stay filled in on failure.
        result.error = transfer.tooLarge   ? "response too large"
                       : code != CURLE_OK ? (errorText[0] ? errorText : curl_easy_strerror(code))
                                          : "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace quenta::HTTPGet
