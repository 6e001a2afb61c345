/*
 * Builds the edit form and leaves showing it to the caller; without a contact, the form is given
 * no data.
 */
#include "iPhone/UI/Contacts/ContactEditing.h"

namespace quenta {

std::shared_ptr<ContacterUpdateViewController> ContactEditing::makeEditor(std::shared_ptr<HVModelContact> contact) {
    auto editor = std::make_shared<ContacterUpdateViewController>();
    if (contact) editor->setContacterData(std::move(contact));
    editor->setCanEditContact(false);
    editor->setHidesBottomBarWhenPushed(true);
    return editor;
}

}  // namespace quenta
