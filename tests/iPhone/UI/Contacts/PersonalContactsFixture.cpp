/*
 * Builds contact records for tests, in memory or through the contact store. Stored contacts are
 * made by the same helper as unstored ones, so both have their name and ways in the local card.
 */
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Business/HVContactBuzManager.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/MessageComposeViewController.h"

namespace quenta::test {

// These switches are static and outlast a test, so they go back to false here; otherwise one
// test's setting would reach the next.
PersonalContactsFixture::~PersonalContactsFixture() {
    MessageComposeViewController::setCanSendText(false);
    MailComposeViewController::setCanSendMail(false);
}

std::shared_ptr<HVModelContactWay> PersonalContactsFixture::way(int64_t type, const std::string& value, const std::string& name,
                                                                int64_t registered) {
    auto made = std::make_shared<HVModelContactWay>();
    made->setType(type);
    made->setValue(value);
    // An empty name stays unset instead of becoming an empty string.
    if (!name.empty()) made->setName(name);
    made->setRegType(registered);
    return made;
}

std::shared_ptr<HVModelContact> PersonalContactsFixture::contact(const std::string& name, HVModelContactCard::WayList ways) {
    auto card = std::make_shared<HVModelContactCard>();
    card->setAlias(name);
    card->setContactWayList(std::move(ways));
    auto made = std::make_shared<HVModelContact>();
    made->setInActivedCard(card);
    return made;
}

std::shared_ptr<HVModelContact> PersonalContactsFixture::store(const std::string& name, HVModelContactCard::WayList ways) {
    const HVContactBuzManager contacts;
    const Number id = contacts.insertContact(contact(name, std::move(ways)));
    EXPECT_TRUE(id) << name;
    return contacts.findContactWithID(id);
}

void PersonalContactsFixture::storeNamed(const std::vector<std::string>& names) {
    int n = 0;
    for (const auto& name : names) {
        const std::string number = std::to_string(n++);
        // Pads to two digits: 7 gives 13910000007. The min keeps the unsigned subtraction from
        // wrapping when the count passes 99.
        store(name, {way(1, "139100000" + std::string(2 - std::min<size_t>(2, number.size()), '0') + number, "手机")});
    }
}

}  // namespace quenta::test
