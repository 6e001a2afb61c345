#pragma once

#include <string>

#include "Platform/Foundation/HTTPHeaders.h"

namespace quenta {

// A request for a URL, as HTTP clients and URL caches see it.
struct URLRequest {
    std::string url;  // the absolute URL text
    HTTPHeaders headers;

    // The URL's scheme in lower case ("https"); empty when the text has none.
    std::string scheme() const;
};

}  // namespace quenta
