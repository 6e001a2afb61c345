#pragma once

#include <string>
#include <string_view>

namespace quenta {

// The kinds of file an attachment chip tells apart by its icon: 1 web page, 2 word processing,
// 3 spreadsheet, 4 PDF, 5 plain text, 6 presentation, 7 picture, 8 sound, 9 video, 0 anything else.
namespace HVUIFileType {

// By the name's extension (after the last ".", trimmed, any case).
int fromFileName(std::string_view name);
// By the MIME type.
int fromMimeType(std::string_view mimeType);
// The icon of a file on the device: blue on an open chip, black on a select chip.
std::string iconName(int type, bool openChip);

}  // namespace HVUIFileType

}  // namespace quenta
