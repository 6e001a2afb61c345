#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelMessage.h"

namespace quenta {

class HVModelContact;

// One entry of the list of one-to-one conversations, keyed by the peer's mobile.
class HVModelPersonalMsgGroup {
public:
    std::shared_ptr<HVModelContact> contact;  // the peer; see getContact
    std::optional<int64_t> unReadCount;
    std::shared_ptr<HVModelMessage> lastMessage;
    std::optional<std::string> currMobile;

    // The peer's contact, looked up by `currMobile` on first use and kept.
    std::shared_ptr<HVModelContact> getContact();

    // A new entry with the same contact (looked up first), a copy of the last message and the
    // same count and mobile.
    std::shared_ptr<HVModelPersonalMsgGroup> copy();
};

}  // namespace quenta
