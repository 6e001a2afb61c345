#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// One blocking HTTP GET: only http and https are spoken, also after a redirect; the transfer is
// bounded in time, redirects and body size; only a 2xx answer counts. Callers run it off the main
// loop (HTTPGetRequest wraps it for the main loop).
namespace HTTPGet {

struct Limits {
    std::chrono::seconds timeout;
    size_t maxBodySize;
    long maxRedirects = 3;
};

struct Result {
    bool ok = false;  // a 2xx answer whose body fit the limit
    int statusCode = 0;
    std::string contentType;  // as the answer gave it, parameters included
    Bytes body;
    std::string error;  // why it failed, when not ok
};

// True for an address of the http or https scheme.
bool isWebAddress(const std::string& url);

// `progress`, when given, hears each new fraction received while the length is known; setting
// `cancelled` ends the transfer at its next piece.
Result fetch(const std::string& url, const Limits& limits, const std::function<void(double fraction)>& progress = {},
             const std::atomic<bool>* cancelled = nullptr);

}  // namespace HTTPGet

}  // namespace quenta
