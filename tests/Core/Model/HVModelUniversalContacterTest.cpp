/*
 * Checks that one wrapper answers alike for name, number, photo and registration whichever kind of
 * record it was built from, and that it can present that record as the other kinds. Small builders
 * make records with fixed names and numbers, and the tests pass them to the wrapper's factories
 * and compare the views that come back. Many checks compare shared pointers rather than contents,
 * because whether a view is the wrapped record or a separate one is part of the contract. The
 * order of view calls matters too: the contact way depends on whether the contact view was asked
 * for first.
 */
#include "Core/Model/HVModelUniversalContacter.h"

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace quenta {
namespace {

using Wrapper = HVModelUniversalContacter;

// Leaving regType out keeps it empty rather than 0, so a test can have a way that says nothing
// about registration.
std::shared_ptr<HVModelContactWay> mobileWay(std::string number, Number regType = {}) {
    auto way = HVModelContactWay::initWithType(0);
    way->setValue(std::move(number));
    way->setRegType(regType);
    return way;
}

// The card carries a photo on purpose: the table below expects a wrapper around a contact to
// report no photo all the same.
std::shared_ptr<HVModelContact> contactWithWays(HVModelContactCard::WayList ways) {
    auto card = std::make_shared<HVModelContactCard>();
    card->setServerID(5);
    card->setAlias("王五");
    card->setPhotoResId("photo");
    card->setContactWayList(std::move(ways));
    auto contact = std::make_shared<HVModelContact>();
    contact->setActivedCard(card);
    return contact;
}

std::shared_ptr<HVModelMessageGroupMember> groupMember() {
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setName("赵六");
    member->setValue("13700000000");
    member->setPhotoResId("head");
    member->setRegType(1);
    return member;
}

// No photo and no registration are set, so the table expects an absent photo and false for this
// record.
std::shared_ptr<HVModelAudioConferenceMember> participant() {
    auto member = std::make_shared<HVModelAudioConferenceMember>();
    member->setName("孙八");
    member->setValue("13500000000");
    return member;
}

// Runs the same checks over a table with one row per source type, so a new kind of record needs a
// new row here.
TEST(HVModelUniversalContacterTest, AnswersAlikeForEverySourceType) {
    auto orgMember = std::make_shared<HVModelOrganizationMember>();
    orgMember->setName("钱七");
    orgMember->setMobile("13600000000");
    orgMember->setRegistered(0);
    const auto conferenceMember = participant();
    auto card = std::make_shared<HVModelContactCard>();
    card->setAlias("周九");
    card->setPhotoResId("card photo");
    card->setContactWayList({mobileWay("13400000000", 1)});
    const auto contact = contactWithWays({mobileWay("13800000000", 1), mobileWay("13900000000")});

    struct Case {
        std::shared_ptr<Wrapper> wrapper;
        int32_t sourceType;
        std::shared_ptr<HVModelUniversalContacterBase> base;
        Text name, value, photo;
        bool registered;
    };
    // The first row picks the second way, so its value is 13900000000, and registered is still
    // true although that way has no regType. The second row picks none and gets the first way's
    // 13800000000. The group member is built inside its row, leaving no pointer to compare with,
    // hence its null base.
    const Case cases[] = {
        {Wrapper::initWithContact(contact, contact->activedCard()->contactWayList()[1]), 1, contact, "王五",
         "13900000000", std::nullopt, true},
        {Wrapper::initWithContact(contact), 2, contact, "王五", "13800000000", std::nullopt, true},
        {Wrapper::initWithContactCard(card), 3, card, "周九", "13400000000", "card photo", true},
        {Wrapper::initWithGroupMember(groupMember()), 4, nullptr, "赵六", "13700000000", "head", true},
        {Wrapper::initWithOrganizationMember(orgMember), 5, orgMember, "钱七", "13600000000", std::nullopt, false},
        {Wrapper::initWithAudioConferenceMember(conferenceMember), 6, conferenceMember, "孙八", "13500000000",
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceType);
        // ASSERT leaves the test here, so a factory that returned null is not dereferenced below.
        ASSERT_NE(c.wrapper, nullptr);
        EXPECT_EQ(c.wrapper->sourceType(), c.sourceType);
        if (c.base) {
            EXPECT_EQ(c.wrapper->baseContacter(), c.base);
        }
        EXPECT_EQ(c.wrapper->name(), c.name);
        EXPECT_EQ(c.wrapper->value(), c.value);
        EXPECT_EQ(c.wrapper->photoResId(), c.photo);
        EXPECT_EQ(c.wrapper->registered(), c.registered);
        // Every view carries the same number.
        EXPECT_EQ(c.wrapper->contactCard()->value(), c.wrapper->baseContacter()->value());
        // The number has a different accessor on each kind of record: mobile, loginName,
        // phoneNumber or value. A conversion that filled the wrong one would show up here.
        EXPECT_EQ(c.wrapper->orgMember()->mobile(), c.wrapper->baseContacter()->value());
        EXPECT_EQ(c.wrapper->groupMember()->loginName(), c.wrapper->baseContacter()->value());
        EXPECT_EQ(c.wrapper->confMember()->phoneNumber(), c.wrapper->baseContacter()->value());
        EXPECT_EQ(c.wrapper->contacter()->value(), c.wrapper->baseContacter()->value());
    }
    // A view of the wrapped record's own kind is the record itself.
    EXPECT_EQ(cases[1].wrapper->contacter(), contact);
    // Identity matters here: a copy with equal fields would fail, and edits made through such a
    // copy would not reach the record the caller passed in.
    EXPECT_EQ(cases[2].wrapper->contactCard(), card);
    EXPECT_EQ(cases[3].wrapper->groupMember(), cases[3].wrapper->baseContacter());
    EXPECT_EQ(cases[4].wrapper->orgMember(), orgMember);
    EXPECT_EQ(cases[5].wrapper->confMember(), conferenceMember);
}

TEST(HVModelUniversalContacterTest, MemberWrappersTakeOnlyTheirOwnKindAndViewItTyped) {
    // A record of another kind does not pass for a group member or a participant.
    using OfGroupMember = decltype(&Wrapper::initWithGroupMember);
    using OfParticipant = decltype(&Wrapper::initWithAudioConferenceMember);
    // These are checked at compile time, so loosening a factory's parameter to a common base type
    // breaks the build of this test instead of failing at run time.
    static_assert(!std::is_invocable_v<OfGroupMember, std::shared_ptr<HVModelOrganizationMember>>);
    static_assert(!std::is_invocable_v<OfGroupMember, std::shared_ptr<HVModelAudioConferenceMember>>);
    static_assert(!std::is_invocable_v<OfParticipant, std::shared_ptr<HVModelContactCard>>);
    static_assert(!std::is_invocable_v<OfParticipant, std::shared_ptr<HVModelMessageGroupMember>>);

    const auto member = groupMember();
    const auto ofMember = Wrapper::initWithGroupMember(member);
    EXPECT_EQ(ofMember->groupMember(), member);
    EXPECT_EQ(ofMember->groupMember()->headerResID(), "head");
    // Seen as a participant, the group member is a converted record; the null check comes first
    // because the next line dereferences it.
    ASSERT_NE(ofMember->confMember(), nullptr);
    EXPECT_EQ(ofMember->confMember()->phoneNumber(), "13700000000");

    const auto conferenceMember = participant();
    const auto ofParticipant = Wrapper::initWithAudioConferenceMember(conferenceMember);
    EXPECT_EQ(ofParticipant->confMember(), conferenceMember);
    ASSERT_NE(ofParticipant->groupMember(), nullptr);
    EXPECT_EQ(ofParticipant->groupMember()->loginName(), "13500000000");
    // The words are the pinyin of 孙八, one per character, so the conversion has to supply them
    // along with the name.
    EXPECT_EQ(ofParticipant->groupMember()->nameWordsArray(), (std::vector<std::string>{"sun", "ba"}));
    EXPECT_EQ(Wrapper::initWithGroupMember(nullptr), nullptr);
}

// With no record to wrap, the factory makes a contact way that holds both the name and the number.
// That way is the base contacter itself, and its type is 1, unlike the 0 that mobileWay passes.
TEST(HVModelUniversalContacterTest, NameAndMobileWrapANewMobileWay) {
    const auto wrapper = Wrapper::initWithName("张三", "13800000000");
    EXPECT_EQ(wrapper->sourceType(), Wrapper::kNameAndMobile);
    EXPECT_EQ(wrapper->name(), "张三");
    EXPECT_EQ(wrapper->value(), "13800000000");
    EXPECT_EQ(wrapper->photoResId(), std::nullopt);
    EXPECT_FALSE(wrapper->registered());
    EXPECT_EQ(wrapper->contactWay(), wrapper->baseContacter());
    EXPECT_EQ(wrapper->contactWay()->type(), 1);
    EXPECT_EQ(wrapper->contactWay()->name(), "张三");
}

// A converted view is built on the first call and the same object is returned afterwards, so
// callers may hold on to it. It takes its values when it is built and shares nothing of them with
// the source.
TEST(HVModelUniversalContacterTest, ViewsAreMadeOnceAndKeptApart) {
    const auto member = groupMember();
    const auto wrapper = Wrapper::initWithGroupMember(member);
    const auto orgMember = wrapper->orgMember();
    EXPECT_EQ(orgMember->mobile(), "13700000000");
    EXPECT_EQ(orgMember->registered(), 1);
    EXPECT_EQ(orgMember->photoResId(), "head");
    EXPECT_EQ(wrapper->orgMember(), orgMember);
    // The view has to exist before this rename. Built afterwards, it would pick up "changed" and
    // the check would say nothing about separation.
    member->setName("changed");
    EXPECT_EQ(orgMember->name(), "赵六");  // a separate record
    orgMember->setMobile("0");
    EXPECT_EQ(member->value(), "13700000000");

    // The wrapper is a temporary that ends with this statement; the returned shared pointer keeps
    // the card alive for the checks below.
    const auto card = Wrapper::initWithAudioConferenceMember(participant())->contactCard();
    EXPECT_EQ(card->alias(), "孙八");
    ASSERT_EQ(card->contactWayList().size(), 1u);
    EXPECT_EQ(card->contactWayList()[0]->type(), 1);
    EXPECT_EQ(card->contactWayList()[0]->value(), "13500000000");
}

// Covers both orders of asking. With the contact view first, contactWay hands out the way on that
// contact's inactive card. With contactWay first, it makes a way of its own, and the contact view
// built later does not adopt it.
TEST(HVModelUniversalContacterTest, ContactWayComesFromTheContactViewWhenItExists) {
    auto orgMember = std::make_shared<HVModelOrganizationMember>();
    orgMember->setMobile("13600000000");

    const auto contactFirst = Wrapper::initWithOrganizationMember(orgMember);
    const auto contact = contactFirst->contacter();
    EXPECT_EQ(contactFirst->contactWay(), contact->inActivedCard()->contactWayList()[0]);

    const auto wayFirst = Wrapper::initWithOrganizationMember(orgMember);
    const auto way = wayFirst->contactWay();
    EXPECT_EQ(way->value(), "13600000000");
    EXPECT_EQ(way->type(), 1);
    // Same number, different objects: code that needs the way belonging to the contact has to ask
    // for contacter() before contactWay().
    EXPECT_NE(wayFirst->contacter()->inActivedCard()->contactWayList()[0], way);
}

// An empty way list is a valid state that gives an absent value and a null way, whereas a null
// contact gives no wrapper at all.
TEST(HVModelUniversalContacterTest, ContactWithoutWaysHasNoValue) {
    const auto wrapper = Wrapper::initWithContact(contactWithWays({}));
    EXPECT_EQ(wrapper->value(), std::nullopt);
    EXPECT_EQ(wrapper->contactWay(), nullptr);
    EXPECT_EQ(Wrapper::initWithContact(nullptr), nullptr);
}

// "ww" are the pinyin initials of 王五. The same contact matches when wrapped together with a way
// and does not when wrapped alone.
TEST(HVModelUniversalContacterTest, OnlyAContactChosenWithAWayIsSearched) {
    const auto contact = contactWithWays({mobileWay("13800000000")});
    EXPECT_TRUE(Wrapper::initWithContact(contact, contact->activedCard()->contactWayList()[0])
                    ->keywordHasInCapital("ww"));
    EXPECT_FALSE(Wrapper::initWithContact(contact)->keywordHasInCapital("ww"));
    // Even the exact name finds nothing here, so the false comes from the kind of wrapper and not
    // from the keyword.
    EXPECT_FALSE(Wrapper::initWithName("王五", "13800000000")->keywordHasInCapital("王五"));
}

}  // namespace
}  // namespace quenta
