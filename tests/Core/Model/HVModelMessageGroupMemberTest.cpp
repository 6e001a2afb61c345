/*
 * Checks how a group member moves between JSON, its setters and other contact records.
 * parseJsonData and packJsonData are tested against the same body, so a key lost on either side
 * breaks the comparison. Setting a name, directly or through parsing, also derives lowercase
 * pinyin tokens, and keywordHasInCapital searches those along with the name and the login name.
 * The last test builds members from other records and shows which fields come across and which are
 * left behind.
 */
#include "Core/Model/HVModelMessageGroupMember.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {
namespace {

using Json = nlohmann::json;
using Tokens = std::vector<std::string>;

// Serves both as parse input and as the expected result of packing, so each key here must be one
// that the member reads and writes back unchanged; a key it ignored would make the pack comparison
// fail.
const char* const kFullMember = R"({"loginName": "13911112222", "name": "张三丰", "sign": "s", "photoResId": "p",
    "registered": 1, "status": 1, "forbidSmsDown": 0, "title": "t", "sequence": 3, "company": "c",
    "position": "pos", "address": "a", "fax": "f", "email": "e", "telephone": "tel", "roleCode": "QUN-MANAGER"})";

TEST(HVModelMessageGroupMemberTest, ReadsAndPacksEveryKey) {
    HVModelMessageGroupMember member;
    member.parseJsonData(Json::parse(kFullMember));
    EXPECT_EQ(member.loginName(), "13911112222");
    EXPECT_EQ(member.value(), "13911112222");
    EXPECT_EQ(member.name(), "张三丰");
    EXPECT_EQ(member.headerResID(), "p");
    EXPECT_EQ(member.photoResId(), "p");
    EXPECT_EQ(member.regType(), 1);
    EXPECT_EQ(member.status(), 1);
    EXPECT_EQ(member.forbidSmsDown(), 0);
    EXPECT_EQ(member.sequence(), 3);
    EXPECT_EQ(member.roleCode(), "QUN-MANAGER");
    EXPECT_EQ(member.telephone(), "tel");
    EXPECT_EQ(member.createTime(), std::nullopt);  // not a field of a member
    EXPECT_EQ(member.nameWordsArray(), (Tokens{"zhang", "san", "feng"}));

    member.setGroupID(9007199254740993);
    member.setInvitedUrl("http://invite");
    EXPECT_EQ(member.packJsonData(), Json::parse(kFullMember));  // group id, link and tokens stay out
}

TEST(HVModelMessageGroupMemberTest, WrongTypesReadAsAbsentAndAMissingNameKeepsTheName) {
    HVModelMessageGroupMember member;
    member.setName("李四");
    // Set beforehand so that the parse has something to clear: the string "1" is not converted to
    // a number and the old status is dropped, whereas the null name leaves the old name and its
    // tokens alone.
    member.setStatus(1);
    member.parseJsonData(Json::parse(R"({"loginName": 13911112222, "name": null, "status": "1",
        "registered": true, "sequence": [3]})"));
    EXPECT_EQ(member.loginName(), std::nullopt);
    EXPECT_EQ(member.name(), "李四");
    EXPECT_EQ(member.nameWordsArray(), (Tokens{"li", "si"}));
    EXPECT_EQ(member.status(), std::nullopt);
    EXPECT_EQ(member.regType(), 1);
    EXPECT_EQ(member.sequence(), std::nullopt);
    EXPECT_EQ(member.packJsonData(), Json::parse(R"({"name": "李四", "registered": 1})"));

    member.parseJsonData(Json::parse("[1]"));  // not an object: nothing changes
    EXPECT_EQ(member.regType(), 1);
}

TEST(HVModelMessageGroupMemberTest, AnEmptyOrAbsentNameKeepsTheNameAndItsTokens) {
    HVModelMessageGroupMember member;
    EXPECT_EQ(member.nameWordsArray(), std::nullopt);
    // Each Chinese character and each Latin word gives one lowercase token, with the space and the
    // hyphen acting as separators.
    member.setName("重庆 Li-Ming");
    const Tokens tokens{"zhong", "qing", "li", "ming"};
    EXPECT_EQ(member.nameWordsArray(), tokens);
    member.setName("");
    member.setName(std::nullopt);
    EXPECT_EQ(member.name(), "重庆 Li-Ming");
    EXPECT_EQ(member.nameWordsArray(), tokens);

    const HVModelMessageGroupMember copy = member;
    EXPECT_EQ(copy.nameWordsArray(), tokens);
}

TEST(HVModelMessageGroupMemberTest, KeywordsMatchByLoginNameByChineseNameOrByPinyin) {
    HVModelMessageGroupMember member;
    member.setName("张三丰");
    member.setLoginName("13911112222");
    struct Case {
        const char* keyword;
        bool matches;
    };
    // A pinyin keyword is matched as prefixes of consecutive tokens and may start at a later
    // token: zhangsf is zhang + s + f, and sanf starts at the second token. fz fails because the
    // order is reversed, and zsfa because its a neither continues feng after f nor has a token
    // left to start.
    for (const auto& [keyword, matches] : {
             Case{"zsf", true}, Case{"zhangsf", true}, Case{"sanf", true}, Case{"zhangsanfeng", true},
             Case{"sf", true}, Case{"f", true}, Case{"ZSF", true}, Case{"zhan", true},
             Case{"fz", false}, Case{"zsfa", false}, Case{"", false},
             Case{"1391", true}, Case{"2222", true},   // the login name
             Case{"三丰", true}, Case{"张丰", false},    // a Chinese keyword tests the name only
             Case{"三zsf", false},
         }) {
        EXPECT_EQ(member.keywordHasInCapital(keyword), matches) << keyword;
    }
    // With neither a name nor a login name there is nothing to search, so the answer is false.
    EXPECT_FALSE(HVModelMessageGroupMember().keywordHasInCapital("a"));
}

TEST(HVModelMessageGroupMemberTest, TakesTheCommonFieldsOfAnotherContactRecord) {
    HVModelOrganizationMember source;
    source.setName("张三丰");
    source.setMobile("13911112222");
    source.setPhotoResId("p");
    source.setSignString("s");
    source.setRegistered(1);
    source.setCompany("c");
    source.setPosition("pos");
    source.setAddress("a");
    source.setFax("f");
    source.setEmail("e");
    source.setTelephone("tel");
    source.setRoleCode("ORG-ADMIN");
    source.setStatus(1);
    // The source's mobile arrives as loginName and its sign string as sign. Its role code and
    // status are set above so that their absence from the expected body shows they do not come
    // across.
    const HVModelMessageGroupMember member(source);
    EXPECT_EQ(member.packJsonData(), Json::parse(R"({"loginName": "13911112222", "name": "张三丰", "sign": "s",
        "photoResId": "p", "registered": 1, "company": "c", "position": "pos", "address": "a", "fax": "f",
        "email": "e", "telephone": "tel"})"));
    EXPECT_EQ(member.nameWordsArray(), (Tokens{"zhang", "san", "feng"}));

    // Another member converts through its common fields: no group, status or role.
    HVModelMessageGroupMember other(member);
    other.setGroupID(4);
    other.setStatus(1);
    // The cast selects the conversion from the base type. Passing other directly would select the
    // copy constructor and leave the conversion untested.
    const HVModelMessageGroupMember converted(static_cast<const HVModelUniversalContacterBase&>(other));
    EXPECT_EQ(converted.groupID(), std::nullopt);
    EXPECT_EQ(converted.status(), std::nullopt);
    EXPECT_EQ(converted.loginName(), "13911112222");

    // The wrapper of choosers gives the same person as a group member.
    const auto wrapper = HVModelUniversalContacter::initWithOrganizationMember(
        std::make_shared<HVModelOrganizationMember>(source));
    const auto fromWrapper = wrapper->groupMember();
    ASSERT_NE(fromWrapper, nullptr);
    // Comparing packed bodies covers the packed fields only; a difference in group id would go
    // unnoticed, because packing leaves it out.
    EXPECT_EQ(fromWrapper->packJsonData(), member.packJsonData());
}

}  // namespace
}  // namespace quenta
