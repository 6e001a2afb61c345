#pragma once

#include <string>

namespace quenta {

// True when the text reads as a true flag: after white space, a sign and zeros it begins with
// Y, y, T, t or a digit 1-9 (how stored and served flags such as "1", "YES" or "true" are read).
bool textIsTrue(const std::string& text);

}  // namespace quenta
