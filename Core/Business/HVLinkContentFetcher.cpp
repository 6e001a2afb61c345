/*
 * Runs one GET within the limits of time, size and redirects and turns a failed result into none,
 * while an empty body of a good answer comes back as an empty string.
 */
#include "Core/Business/HVLinkContentFetcher.h"

#include "Platform/Net/HTTPGet.h"

namespace quenta::HVLinkContentFetcher {

std::optional<std::string> fetch(const std::string& url) {
    HTTPGet::Result result = HTTPGet::fetch(url, {kTimeout, kMaxContentSize, kMaxRedirects});
    if (!result.ok) return std::nullopt;
    return std::string(result.body.begin(), result.body.end());
}

}  // namespace quenta::HVLinkContentFetcher
