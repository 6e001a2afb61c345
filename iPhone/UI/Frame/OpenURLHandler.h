#pragma once

#include <string>

namespace quenta {

// URLs handed over by other applications: the payment application's callback (host "safepay")
// or, for any other host, a document to import. Main thread only.
namespace OpenURLHandler {

// Always true: every URL is taken.
bool handleOpenURL(const std::string& url);

// The URL's host ("" when it has none): after "scheme://", without user information and port.
std::string hostOf(const std::string& url);

}  // namespace OpenURLHandler

}  // namespace quenta
