/*
 * Checks how organisation records and the user's own card move between JSON, copies and converted
 * forms. Most tests parse a literal body, then compare single fields and the whole packed JSON, so
 * a key that is lost or wrongly added fails the comparison. Several tests parse into the same
 * record twice, because a second body replaces what the first one set while a null body leaves the
 * record alone.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrgModifyStatus.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

// Both ids are odd and above 2^53 (9007199254740992), so a detour through a double would change
// them. The keys are exactly those that packJsonData writes, which lets the tests compare against
// this text as a whole.
const char* const kMember = R"({"id": 9007199254740993, "orgId": 9007199254740995, "name": "张三",
    "photoResId": "ph", "company": "co", "position": "po", "mobile": "13800000000", "telephone": "010",
    "email": "a@b.cn", "fax": "fax", "address": "ad", "roleCode": "ORG-ADMIN", "seq": 3, "status": 1,
    "registered": 1, "createTime": 1700000000000, "modifyTime": 1700000000001})";

// Sends the own card to the common form and back. Every field but mark has to survive, so each is
// given a value first; one left empty would pass even if the conversion forgot it.
TEST(OrganizationRecordsTest, OwnCardTravelsAsACardOfTypeOne) {
    auto own = std::make_shared<HVModelMySelfCard>();
    own->cardID = 1;
    own->serverID = 9007199254740993LL;
    own->userID = 3;
    own->alias = "a";
    own->firstName = "f";
    own->lastName = "l";
    own->headerPhotoType = 4;
    own->headerPhotoResID = "photo";
    own->sex = 1;
    own->sign = "s";
    own->company = "c";
    own->position = "p";
    own->district = "d";
    own->remark = "r";
    own->birthday = 631152000000;
    own->mark = 2;
    own->school = "sc";
    own->grade = "g";
    own->contactWayList = {HVModelContactWay::initWithType(0)};

    const auto card = HVModelMySelfCard::mySelfCardToCommonCard(own);
    EXPECT_EQ(card->type(), 1);
    EXPECT_EQ(card->photoResId(), "photo");
    EXPECT_EQ(card->serverID(), 9007199254740993LL);
    const auto back = HVModelMySelfCard::commonCardToMySelfCard(card);
    // The common card does not carry mark, so it comes back empty and is filled in by hand before
    // the full comparison.
    EXPECT_EQ(back->mark, std::nullopt);
    back->mark = own->mark;
    // A new field on the own card has to be set above and listed here, or its loss goes unnoticed.
    // The way list compares by pointer, so the conversions must pass the ways on without cloning
    // them.
    const auto fields = [](const HVModelMySelfCard& c) {
        return std::tuple(c.cardID, c.serverID, c.userID, c.alias, c.firstName, c.lastName, c.headerPhotoType,
                          c.headerPhotoResID, c.sex, c.sign, c.company, c.position, c.district, c.remark, c.birthday,
                          c.mark, c.school, c.grade, c.contactWayList);
    };
    EXPECT_EQ(fields(*back), fields(*own));  // the same way objects
    EXPECT_EQ(HVModelMySelfCard::commonCardToMySelfCard(nullptr), nullptr);
    EXPECT_EQ(HVModelMySelfCard::mySelfCardToCommonCard(nullptr), nullptr);
}

// Reading and writing are not mirror images: "descr" comes in but "description" goes out, and
// userId, orgInfoUrl, status and the two times are read without being written.
TEST(OrganizationRecordsTest, OrganisationReadsAndWritesItsOwnKeys) {
    HVModelOrganizaion org;
    org.parseJsonData(Json::parse(R"({"id": 9007199254740993, "userId": 7, "loginName": "ln", "name": "n",
        "contact": "c", "contactWay": "cw", "email": "e", "homepage": "h", "photoResId": "p", "orgInfoUrl": "u",
        "descr": "d", "status": 1, "createTime": 2, "modifyTime": 3})"));
    EXPECT_EQ(org.orgID, 9007199254740993LL);
    EXPECT_EQ(org.userID, 7);
    EXPECT_EQ(org.orgInfoResId, "u");
    EXPECT_EQ(org.description, "d");
    EXPECT_EQ(org.status, 1);
    EXPECT_EQ(org.createTime, 2);
    EXPECT_EQ(org.modifyTime, 3);
    EXPECT_EQ(org.packJsonData(), Json::parse(R"({"id": 9007199254740993, "loginName": "ln", "name": "n",
        "contact": "c", "contactWay": "cw", "email": "e", "homepage": "h", "photoResId": "p", "description": "d"})"));

    // Parsing again into the same record clears what the new body lacks. loginName and the rest
    // are gone, and name, sent as a list, counts as lacking too.
    org.parseJsonData(Json::parse(R"({"id": 5, "descr": "x", "status": 1, "name": ["wrong"]})"));
    EXPECT_EQ(org.packJsonData(), Json::parse(R"({"id": 5, "description": "x"})"));
    org.parseJsonData(Json());
    EXPECT_EQ(org.orgID, 5);  // null changes nothing
}

// The zeros for parentId and status have to be written back: a present 0 is not the same as an
// absent value.
TEST(OrganizationRecordsTest, TreeNodeLeavesCodeOutAndSharesItsMember) {
    HVModelOrganizationStruct node;
    const Json body = Json::parse(R"({"id": 9007199254740993, "orgId": 2, "name": "研发部", "parentId": 0,
        "code": "001.002", "status": 0, "type": 1, "orgMemberId": 9, "createTime": 10, "modifyTime": 11, "seq": 4})");
    node.parseJsonData(body);
    EXPECT_EQ(node.code, "001.002");
    Json expected = body;
    expected.erase("code");
    EXPECT_EQ(node.packJsonData(), expected);

    // Without a member the node has no picture or tag to show, yet hasIconTag() is still true.
    EXPECT_EQ(node.iconResId(), std::nullopt);
    EXPECT_EQ(node.iconTag(), std::nullopt);
    EXPECT_EQ(node.iconType(), 13);
    EXPECT_EQ(node.iconName(), "研发部");
    EXPECT_TRUE(node.hasIconTag());

    node.orgMember = std::make_shared<HVModelOrganizationMember>();
    node.orgMember->parseJsonData(Json::parse(kMember));
    node.unfold = 1;
    node.path = "/1/2";
    const auto copy = node.copy();
    // The copy is shallow for the member: both nodes point to one object, so the rename below
    // shows through both.
    EXPECT_EQ(copy->orgMember, node.orgMember);
    EXPECT_EQ(copy->packJsonData(), node.packJsonData());
    EXPECT_EQ(copy->unfold, 1);
    EXPECT_EQ(copy->path, "/1/2");
    node.orgMember->setName("李四");
    EXPECT_EQ(copy->orgMember->name(), "李四");
    // With a member attached, the icon comes from the member's photoResId and the tag from its
    // position; both were absent before.
    EXPECT_EQ(copy->iconResId(), "ph");
    EXPECT_EQ(copy->iconTag(), "po");
}

// signString is not part of the JSON, so comparing packed bodies cannot cover it and it is checked
// on its own after the copy and after the second parse.
TEST(OrganizationRecordsTest, MemberReadsWritesAndCopiesEveryField) {
    HVModelOrganizationMember member;
    member.parseJsonData(Json::parse(kMember));
    member.setSignString("sign");
    EXPECT_EQ(member.memberID(), 9007199254740993LL);
    EXPECT_EQ(member.orgID(), 9007199254740995LL);
    EXPECT_EQ(member.packJsonData(), Json::parse(kMember));
    // The common face.
    EXPECT_EQ(member.value(), "13800000000");
    EXPECT_EQ(member.regType(), 1);
    EXPECT_EQ(member.sequence(), 3);
    EXPECT_EQ(member.sign(), "sign");
    EXPECT_EQ(member.roleCode(), "ORG-ADMIN");

    const auto copy = member.copy();
    EXPECT_EQ(copy->packJsonData(), member.packJsonData());
    EXPECT_EQ(copy->signString(), "sign");

    // All three values have the wrong type and the other keys are missing, so the packed result is
    // empty: nothing of the first body lingers.
    member.parseJsonData(Json::parse(R"({"id": "1", "mobile": 138, "seq": null})"));
    EXPECT_EQ(member.packJsonData(), Json::object());
    EXPECT_EQ(member.signString(), "sign");  // not carried in JSON
}

// Conversion goes through the common contacter interface and keeps the personal details. The ids,
// roleCode, seq, status and times stay behind, so the result is not tied to the source's
// organisation.
TEST(OrganizationRecordsTest, MemberConvertsFromAnyContacter) {
    HVModelOrganizationMember source;
    source.parseJsonData(Json::parse(kMember));
    source.setSignString("sign");
    const auto member = HVModelOrganizationMember::initWithUniversalContacter(source);
    const Json converted = member->packJsonData();
    EXPECT_EQ(converted, Json::parse(R"({"name": "张三", "photoResId": "ph", "company": "co", "position": "po",
        "mobile": "13800000000", "telephone": "010", "email": "a@b.cn", "fax": "fax", "address": "ad",
        "registered": 1})"));
    // The signature is dropped as well, although the source offers it.
    EXPECT_EQ(member->signString(), std::nullopt);
}

TEST(OrganizationRecordsTest, ModifyStatusAndAdministrator) {
    HVModelOrgModifyStatus status;
    // The flags follow the number rules for JSON fields: false reads as 0, while the text "1"
    // reads as absent and not as 1.
    status.parseJsonData(Json::parse(R"({"orgId": 9007199254740993, "isEntityModified": 1,
        "isStructModified": false, "isMemberModified": "1"})"));
    EXPECT_EQ(status.orgID, 9007199254740993LL);
    EXPECT_EQ(status.isEntityModified, 1);
    EXPECT_EQ(status.isStructModified, 0);
    EXPECT_EQ(status.isMemberModified, std::nullopt);

    HVModelOrgAdmin admin;
    admin.parseJsonData(Json::parse(R"({"loginName": "boss", "name": "n", "photoResId": "p",
        "orgEntity": {"id": 4, "name": "公司"}})"));
    EXPECT_EQ(admin.loginName, "boss");
    ASSERT_NE(admin.orgEntity, nullptr);
    EXPECT_EQ(admin.orgEntity->name, "公司");
    // Holding the old organisation keeps its address in use, so the inequality below cannot fail
    // by the new object landing in the same memory.
    const auto previous = admin.orgEntity;
    admin.parseJsonData(Json::parse(R"({"loginName": "boss"})"));
    ASSERT_NE(admin.orgEntity, nullptr);
    EXPECT_NE(admin.orgEntity, previous);  // always a new organisation
    // A body without orgEntity leaves an empty organisation, never a null pointer or the previous
    // company's data.
    EXPECT_EQ(admin.orgEntity->packJsonData(), Json::object());
    admin.parseJsonData(Json());
    EXPECT_EQ(admin.loginName, "boss");
}

}  // namespace
}  // namespace quenta
