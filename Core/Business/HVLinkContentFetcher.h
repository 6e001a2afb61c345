#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace quenta {

// Fetches a URL with a GET: the content of a link found in a received message, the payment report.
// Only http and https are spoken, also after a redirect; the fetch is bounded in time and size; only
// a 2xx answer counts. Blocking: callers run it on a background queue.
namespace HVLinkContentFetcher {

constexpr std::chrono::seconds kTimeout{15};
constexpr size_t kMaxContentSize = 1024 * 1024;
constexpr long kMaxRedirects = 3;

// The body of the answer; none on any failure (a scheme refused, a time-out, a body above the cap,
// a status outside 2xx).
std::optional<std::string> fetch(const std::string& url);

}  // namespace HVLinkContentFetcher

}  // namespace quenta
