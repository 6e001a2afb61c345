/*
 * Routes a URL by its host: the payment callback host sends the still escaped query to
 * PaymentReport, and any other URL, hostless ones included, goes whole to DocumentImport.
 */
#include "iPhone/UI/Frame/OpenURLHandler.h"

#include "Platform/Foundation/URLRequest.h"
#include "iPhone/UI/Frame/DocumentImport.h"
#include "iPhone/UI/Frame/PaymentReport.h"

namespace quenta::OpenURLHandler {

namespace {
// The text between the first "?" and any "#"; empty without a "?".
std::string queryOf(const std::string& url) {
    const size_t question = url.find('?');
    if (question == std::string::npos) return {};
    const size_t fragment = url.find('#', question);
    return url.substr(question + 1, fragment == std::string::npos ? std::string::npos : fragment - question - 1);
}
}  // namespace

std::string hostOf(const std::string& url) {
    const std::string scheme = URLRequest{url, {}}.scheme();
    // Without "://" right after the scheme there is no authority part, so the host is empty.
    if (scheme.empty() || url.compare(scheme.size(), 3, "://") != 0) return {};
    const size_t start = scheme.size() + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // User information goes before the port is cut, because it may hold a colon itself: "u:p@host"
    // cut at its last colon first would leave "u".
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const size_t colon = authority.rfind(':'); colon != std::string::npos) authority.erase(colon);
    return authority;
}

bool handleOpenURL(const std::string& url) {
    if (hostOf(url) == PaymentReport::kCallbackHost) {
        PaymentReport::handleCallback(queryOf(url));
    } else {
        DocumentImport::importDocument(url);
    }
    return true;
}

}  // namespace quenta::OpenURLHandler
