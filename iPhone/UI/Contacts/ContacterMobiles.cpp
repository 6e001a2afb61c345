/*
 * Joins values in list order; a contact without a value leaves an empty piece, so two commas can
 * meet.
 */
#include "iPhone/UI/Contacts/ContacterMobiles.h"

namespace quenta::ContacterMobiles {

std::string joined(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts) {
    std::string text;
    for (size_t index = 0; index < contacts.size(); ++index) {
        if (index > 0) text += ",";
        text += contacts[index]->value().value_or("");
    }
    return text;
}

}  // namespace quenta::ContacterMobiles
