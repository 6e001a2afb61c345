/*
 * Tries the possible sources of an author's name in order and returns the first that is not empty.
 */
#include "iPhone/UI/Activity/MicroblogAuthor.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

std::string MicroblogAuthor::nameOf(const std::shared_ptr<HVModelMessageGroupMember>& member, const std::string& mobile) {
    if (member) {
        if (const auto name = member->name(); name && !name->empty()) return *name;
    }
    // The member's own address stands in for a missing mobile. If both are empty, nothing can be
    // looked up and the result is empty.
    const std::string author = mobile.empty() && member ? member->address().value_or("") : mobile;
    if (author.empty()) return author;
    if (const auto listed = HVOrganizationBuzManager::getOrganizationMemberByMobile(author)) {
        if (const auto name = listed->name(); name && !name->empty()) return *name;
    }
    return ReceivedName::shownIdentifier(author);
}

}  // namespace quenta
