/*
 * Sends one filled-in person through the vCard writer and back through the reader, then compares
 * the result with the original. The person is written twice under different ids, and the two texts
 * are joined and read in one call, so the reader must also find where one card ends and the next
 * begins. Field checks use the first person read; the second serves to show that the two get
 * different record ids.
 */
#include <gtest/gtest.h>

#include "Platform/AddressBook/VCardReader.h"
#include "Platform/AddressBook/VCardWriter.h"

namespace quenta {
namespace {

namespace L = AddressBookLabels;

// What the writer makes, the reader gives back: the phone book file keeps a saved person whole,
// and text with the characters that separate vCard values stays one value.
TEST(VCardWriterTest, AWrittenPersonReadsBackWithItsLabelsAndEscapedText) {
    AddressBookPerson person;
    // The semicolon and the comma below separate values in vCard text, and the line break and
    // backslash further down need escaping too. An unescaped one would split or cut the field.
    person.lastName = "张;三";
    person.organization = "Quenta, 上海";
    person.department = "复旦 2008级";
    person.jobTitle = "经理\n销售";
    person.note = "back\\slash";
    // Milliseconds since 1970, at midnight UTC: 5580 days of 86,400,000 ms. A value with a time of
    // day could not survive being written as a plain date.
    person.birthday = 482112000000;  // 1985-04-12
    person.phones = {{L::kMobile, "13800138000", {}}, {L::kWork, "021-5555", {}}, {L::kWorkFax, "021-6666", {}},
                     {L::kHome, "010-1", {}}, {L::kOther, "99", {}}};
    // An address without a label must come back without one, not with a default such as "other".
    person.emails = {{std::nullopt, "zhang@example.com", {}}};
    person.addresses = {{L::kHome, "", {{AddressBookKeys::kStreet, "某路1号"}}}};
    person.instantMessages = {{L::kOther, "10001", {{AddressBookKeys::kUsername, "10001"}}}};

    const auto result = VCardReader::read(VCardWriter::write(person, "uid-1") + VCardWriter::write(person, "uid-2"));
    EXPECT_TRUE(result.problems.empty());
    ASSERT_EQ(result.persons.size(), 2u);
    const auto& read = result.persons[0];
    EXPECT_EQ(read.lastName, person.lastName);
    EXPECT_EQ(read.organization, person.organization);
    EXPECT_EQ(read.department, person.department);
    EXPECT_EQ(read.jobTitle, person.jobTitle);
    EXPECT_EQ(read.note, person.note);
    EXPECT_EQ(read.birthday, person.birthday);
    EXPECT_EQ(read.phones, person.phones);
    EXPECT_EQ(read.emails, person.emails);
    // Stops the test here on a wrong count, since the next line indexes the first address.
    ASSERT_EQ(read.addresses.size(), 1u);
    EXPECT_EQ(read.addresses[0].parts.at(AddressBookKeys::kStreet), "某路1号");
    EXPECT_NE(result.persons[0].recordId, result.persons[1].recordId) << "each card its own person";
}

}  // namespace
}  // namespace quenta
