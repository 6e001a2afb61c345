#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenta {

// A file attachment's name field as messages and favourites carry it: the file name, a comma and
// the size text ("报告,终稿.txt,12.00K"). The size text never holds a comma, so the field parts at
// its last comma and a file name keeps the commas of its own. Plain values, any thread.
struct AttachmentName {
    // The text before the last comma; the whole field when it has no comma.
    std::string fileName;
    // The text after the last comma; none when the field has no comma.
    std::optional<std::string> sizeText;

    static AttachmentName parse(std::string_view field);

    bool operator==(const AttachmentName&) const = default;
};

}  // namespace quenta
