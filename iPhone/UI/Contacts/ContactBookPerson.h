#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelContactCard.h"
#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta {

class UINavigationController;

// A card as a person for the phone book, and the phone book's screen that adds it there.
namespace ContactBookPerson {

// Last name = the alias; the ways by type code: 1 and 99 mobile, 2 and 4 work, 3 home, 5 work fax,
// 199 an e-mail without label, the instant-messaging and community codes an account labelled other,
// any other code a phone labelled other; company, position, the district as the home street, school
// and grade as the department, remark and birthday when present.
AddressBookPerson fromCard(const HVModelContactCard& card);
// A person with only a name (when not empty) and the number as a mobile phone.
AddressBookPerson fromNumber(const std::string& mobile, const std::string& name);
// Pushes the phone book's screen for the person, adding allowed, actions not, titled by the name.
void show(UINavigationController& navigation, AddressBookPerson person, const std::string& name);

}  // namespace ContactBookPerson

}  // namespace quenta
