/*
 * Finds the peer of a conversation entry on demand and duplicates entries, with contactLookedUp
 * keeping a failed search from being repeated.
 */
#include "Core/Model/HVModelPersonalMsgGroup.h"

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelLookups.h"

namespace quenta {

std::shared_ptr<HVModelContact> HVModelPersonalMsgGroup::getContact() {
    // Without a mobile the flag stays false, so one set later is still looked up.
    if (!contact && !contactLookedUp && currMobile) {
        contact = HVModelLookups::current()->getContactByMobile(*currMobile);
        contactLookedUp = true;
    }
    return contact;
}

std::shared_ptr<HVModelPersonalMsgGroup> HVModelPersonalMsgGroup::copy() {
    auto entry = std::make_shared<HVModelPersonalMsgGroup>();
    if (const auto peer = getContact()) entry->contact = peer->copy();
    entry->unReadCount = unReadCount;
    if (lastMessage) entry->lastMessage = std::make_shared<HVModelMessage>(*lastMessage);
    entry->currMobile = currMobile;
    // Carried over so the copy does not repeat a fruitless search.
    entry->contactLookedUp = contactLookedUp;
    return entry;
}

}  // namespace quenta
