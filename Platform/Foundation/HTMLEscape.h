#pragma once

#include <string>
#include <string_view>

namespace quenta::HTMLEscape {

// The text made safe to stand in an HTML page or attribute: "&", "<", ">", '"' and "'" become
// entities, everything else stays.
std::string escape(std::string_view text);

}  // namespace quenta::HTMLEscape
