#pragma once

#include <memory>

#include "Core/Model/HVModelContact.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"

namespace quenta {

// Where the contact screens open the contact edit form: for the contact's local card, or for a new
// contact (none given); the delete row left to the form, the bottom bar hidden.
namespace ContactEditing {

std::shared_ptr<ContacterUpdateViewController> makeEditor(std::shared_ptr<HVModelContact> contact);

}  // namespace ContactEditing

}  // namespace quenta
