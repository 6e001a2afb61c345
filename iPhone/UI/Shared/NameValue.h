#pragma once

#include <string>

namespace quenta {

// A name and a value shown as one row of a card.
struct NameValue {
    std::string name;
    std::string value;
};

}  // namespace quenta
