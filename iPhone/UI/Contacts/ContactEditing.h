#pragma once

#include <memory>

#include "Core/Model/HVModelContact.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// Where the card screens open the contact edit form: the contact's local card ("编辑联系人"), or a
// new contact ("新建联系人") for one without a contact id; the delete row hidden. The form itself is
// built apart; until it is here its stand-in is opened under its class name, keeping the contact.
namespace ContactEditing {

inline constexpr const char* kEditTitle = "编辑联系人";
inline constexpr const char* kNewTitle = "新建联系人";

std::shared_ptr<UIViewController> makeEditor(std::shared_ptr<HVModelContact> contact);
// The contact an editor was opened for (the stand-in keeps it); null for another screen.
std::shared_ptr<HVModelContact> contactOf(const UIViewController& editor);

}  // namespace ContactEditing

}  // namespace quenta
