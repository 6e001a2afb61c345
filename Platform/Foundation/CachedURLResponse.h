#pragma once

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/URLResponse.h"

namespace quenta {

// A response with its body, as URL caches keep and hand it out.
struct CachedURLResponse {
    URLResponse response;
    Bytes data;
};

}  // namespace quenta
