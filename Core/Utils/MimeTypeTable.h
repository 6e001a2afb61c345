#pragma once

#include <string_view>

namespace quenta {

// The file types the program knows: extension to MIME type, and MIME type to the short type that
// names document files and picks their icons.
namespace MimeTypeTable {

// The MIME type of a lower-case extension ("pdf"), or the empty text.
std::string_view mimeForExtension(std::string_view extension);
// "jpeg", "png", "bmp", "doc", "xls", "ppt", "pdf", "html", "txt", "xml", "audio", "video", or the
// empty text for any other MIME type.
std::string_view shortTypeForMime(std::string_view mime);

}  // namespace MimeTypeTable

}  // namespace quenta
