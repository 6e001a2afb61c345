#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenta::CharsetText {

// The text of `bytes` written in `charset` (a name iconv knows: GBK, GB2312, Big5, ISO-8859-1,
// UTF-8, ...) as UTF-8; none when the charset is unknown or the bytes are not text of it.
std::optional<std::string> toUtf8(std::string_view bytes, std::string_view charset);

}  // namespace quenta::CharsetText
