#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/HTTPHeaders.h"

namespace quenta {

// What a server answered about a URL, without the body.
struct URLResponse {
    std::string url;
    std::string mimeType;
    int64_t expectedContentLength = -1;  // -1: unknown
    std::optional<std::string> textEncodingName;
    int statusCode = 0;  // 0 for a response that did not come over HTTP
    HTTPHeaders headers;
};

}  // namespace quenta
