#pragma once

#include <array>
#include <string>

namespace quenta::GroupSizeTiers {

// The sizes a group is offered in, with the price the size offers name, and the operator's
// telephone line they give for a larger group.
struct Tier {
    int capacity;
    const char* label;
};
inline constexpr std::array<Tier, 3> kTiers{{{25, "25人群，资费100群币"}, {50, "50人群，资费500群币"}, {100, "100人群，资费1000群币"}}};
inline constexpr const char* kServiceHotLine = "400-800-8800";

// The line the size offers end with.
inline std::string largerGroupCallText() { return std::string("如果你需要创建更大的群，请致电") + kServiceHotLine + "。"; }

}  // namespace quenta::GroupSizeTiers
