/*
 * Cuts a name field at its last comma; "a.txt," gives a size text that is set but empty.
 */
#include "Core/Model/AttachmentName.h"

namespace quenta {

AttachmentName AttachmentName::parse(std::string_view field) {
    const size_t comma = field.rfind(',');
    if (comma == std::string_view::npos) return {std::string(field), std::nullopt};
    return {std::string(field.substr(0, comma)), std::string(field.substr(comma + 1))};
}

}  // namespace quenta
