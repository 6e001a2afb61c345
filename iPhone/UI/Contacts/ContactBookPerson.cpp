/*
 * Converts a contact card or a bare number into a phone book person, and pushes the screen that
 * displays one. fromCard() tests each contact way's type code first for e-mail, then for an
 * account, and takes what is left as a phone, so an unrecognised code still reaches the person.
 * Empty company, position, district, school and remark texts are left out.
 */
#include "iPhone/UI/Contacts/ContactBookPerson.h"

#include "Platform/AddressBookUI/UnknownPersonViewController.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta::ContactBookPerson {

namespace {

namespace L = AddressBookLabels;

// 299 and 399 count as accounts although they lie outside the two runs; 207, for instance, does
// not and becomes a phone.
bool isAccount(int64_t type) { return (type >= 201 && type <= 206) || type == 299 || (type >= 301 && type <= 305) || type == 399; }

AddressBookText phoneLabel(int64_t type) {
    switch (type) {
        case 1: case 99: return L::kMobile;
        case 2: case 4: return L::kWork;
        case 3: return L::kHome;
        case 5: return L::kWorkFax;
        default: return L::kOther;
    }
}

AddressBookText nonEmpty(const Text& text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace

AddressBookPerson fromCard(const HVModelContactCard& card) {
    AddressBookPerson person;
    person.lastName = card.alias();
    for (const auto& way : card.contactWayList()) {
        if (!way) continue;
        // A way without a type is read as 0, which ends as a phone labelled other.
        const int64_t type = way->type().value_or(0);
        const std::string value = way->value().value_or("");
        if (type == HVModelContactWay::kTypeEmail) {
            person.emails.push_back({std::nullopt, value, {}});
        } else if (isAccount(type)) {
            // The account's value is stored twice, as the entry's value and under the username
            // key.
            person.instantMessages.push_back({L::kOther, value, {{AddressBookKeys::kUsername, value}}});
        } else {
            person.phones.push_back({phoneLabel(type), value, {}});
        }
    }
    person.organization = nonEmpty(card.company());
    person.jobTitle = nonEmpty(card.position());
    if (const auto street = nonEmpty(card.district())) {
        person.addresses.push_back({L::kHome, "", {{AddressBookKeys::kStreet, *street}}});
    }
    // A grade without a school is ignored; school "A" with grade "3" gives "A 3".
    if (const auto school = nonEmpty(card.school())) {
        const auto grade = nonEmpty(card.grade());
        person.department = grade ? *school + " " + *grade : *school;
    }
    person.note = nonEmpty(card.remark());
    person.birthday = card.birthday();
    return person;
}

AddressBookPerson fromNumber(const std::string& mobile, const std::string& name) {
    AddressBookPerson person;
    if (!name.empty()) person.lastName = name;
    person.phones.push_back({L::kMobile, mobile, {}});
    return person;
}

void show(UINavigationController& navigation, AddressBookPerson person, const std::string& name) {
    auto screen = std::make_shared<UnknownPersonViewController>();
    screen->setDisplayedPerson(std::move(person));
    screen->setAllowsAddingToAddressBook(true);
    screen->setAllowsActions(false);
    screen->setAlternateName(name);
    screen->setTitle(name);
    navigation.pushViewController(screen, true);
}

}  // namespace quenta::ContactBookPerson
