#pragma once

#include <string>

namespace quenta {

// A document handed over by another application as a file URL: copied into the document cache and
// offered, on the conversation tab, for sending into a conversation or saving to the user's
// documents. Main thread only.
namespace DocumentImport {

// Copies the file and opens the conversation chooser on it. The copy's name comes from the URL's
// last part and always stays inside the document cache. When the file cannot be copied nothing is
// offered; when the tab interface was never built only the copy is made.
void importDocument(const std::string& url);

}  // namespace DocumentImport

}  // namespace quenta
