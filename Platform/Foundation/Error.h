#pragma once

#include <string>

namespace quenta {

// A failure reported to a delegate or callback: where it comes from, a code and a text for people.
struct Error {
    std::string domain;
    int code = 0;
    std::string description;
};

}  // namespace quenta
