#include "Platform/Foundation/URLRequest.h"

#include <cctype>

namespace quenta {

std::string URLRequest::scheme() const {
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

}  // namespace quenta
