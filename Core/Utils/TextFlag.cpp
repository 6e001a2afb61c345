/*
 * Judges the text by its first significant character alone: "007" and " +0yes" are true, "-0" and
 * a lone "+" false; what follows is not looked at.
 */
#include "Core/Utils/TextFlag.h"

namespace quenta {

bool textIsTrue(const std::string& text) {
    size_t position = text.find_first_not_of(" \t\n\r\f\v");
    if (position == std::string::npos) return false;
    if (text[position] == '+' || text[position] == '-') ++position;
    position = text.find_first_not_of('0', position);
    if (position == std::string::npos) return false;
    const char first = text[position];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

}  // namespace quenta
