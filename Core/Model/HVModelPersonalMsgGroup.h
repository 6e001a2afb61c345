#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVModelContact;

// One entry of the list of one-to-one conversations, keyed by the peer's mobile.
class HVModelPersonalMsgGroup {
public:
    std::shared_ptr<HVModelContact> contact;  // the peer; see getContact
    Number unReadCount;
    std::shared_ptr<HVModelMessage> lastMessage;
    Text currMobile;
    // Whether `contact` holds the answer of the look-up, found or not.
    bool contactLookedUp = false;

    // The peer's contact, looked up by `currMobile` on first use and kept, also when none is found.
    std::shared_ptr<HVModelContact> getContact();

    // A new entry with copies of the contact (looked up first) and of the last message, and the
    // same count and mobile.
    std::shared_ptr<HVModelPersonalMsgGroup> copy();
};

}  // namespace quenta
