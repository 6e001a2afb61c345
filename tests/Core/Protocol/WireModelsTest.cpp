/*
 * Checks how the wire models turn into JSON and back. packJsonData writes a model's fields under
 * the service's keys, and parseJsonData fills a model from a JSON value, converting or dropping
 * what has the wrong type. The two are not mirror images: some fields are only read and others
 * only written, so a change on one side needs its own case. Client info also draws on device
 * facts, user settings and environment variables, which a test must set before it builds the
 * model.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ClientIdentity.h"
#include "Core/Protocol/HVPTModelCard.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/HVPTModelClientOnlineInfo.h"
#include "Core/Protocol/HVPTModelContact.h"
#include "Core/Protocol/HVPTModelContactInfo.h"
#include "Core/Protocol/HVPTModelContactWay.h"
#include "Core/Protocol/HVPTModelConversationGroup.h"
#include "Core/Protocol/HVPTModelConversationInvitedMember.h"
#include "Core/Protocol/HVPTModelGroup.h"
#include "Core/Protocol/HVPTModelNamedResInfo.h"
#include "Core/Protocol/HVPTModelPhotoInfo.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Protocol/HVPTModelServerInfo.h"
#include "Core/Protocol/HVPTModelSysMessage.h"
#include "Core/Protocol/HVPTModelUserMessage.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class WireModelsTest : public test::DeviceFixture {};

TEST_F(WireModelsTest, ClientInfoDefaults) {
    const HVPTModelClientInfo info;
    EXPECT_EQ(info.packJsonData(), test::defaultClientInfo());

    HVPTModelClientInfo noDevice;
    // Clearing the optional id removes the key from the JSON; it is not sent as null or as an
    // empty string.
    noDevice.clientNativedID.reset();
    json expected = test::defaultClientInfo();
    expected.erase("clientNativeId");
    EXPECT_EQ(noDevice.packJsonData(), expected);
}

TEST_F(WireModelsTest, ClientInfoSendsTheSystemNameAsOsNameAndTheModelAsPlatformModel) {
    DeviceFacts device = DeviceFacts::current();
    device.systemName = "Linux";
    device.model = "ThinkPad";
    DeviceFacts::setCurrent(device);
    const json packed = HVPTModelClientInfo().packJsonData();
    EXPECT_EQ(packed["osName"], "Linux");
    EXPECT_EQ(packed["platformModel"], "ThinkPad");
}

// The values come from mixed sources: versionMajor and screenHeight from the settings, versionMin
// and screenWidth from environment variables. Variables are text, so "640" is converted to a
// number, while the version "131" stays a string.
TEST_F(WireModelsTest, ClientIdentityFromSettingsAndEnvironment) {
    UserDefaults::standard().setString(ClientIdentity::kVersionMajorKey, "2.1.0");
    UserDefaults::standard().setInt(ClientIdentity::kScreenHeightKey, 568);
    ::setenv(Configuration::kClientVersionMin, "131", 1);
    ::setenv(Configuration::kClientType, "two", 1);
    ::setenv(Configuration::kClientScreenWidth, "640", 1);
    // Building and packing both happen while the three variables are set; they are removed
    // straight after, so that later tests in this process do not see them.
    const json packed = HVPTModelClientInfo().packJsonData();
    ::unsetenv(Configuration::kClientVersionMin);
    ::unsetenv(Configuration::kClientType);
    ::unsetenv(Configuration::kClientScreenWidth);

    EXPECT_EQ(packed["versionMajor"], "2.1.0");
    EXPECT_EQ(packed["versionMin"], "131");
    EXPECT_EQ(packed["clientType"], 1);  // "two" is no number: the default stands
    EXPECT_EQ(packed["screenWidth"], 640);
    EXPECT_EQ(packed["screenHeight"], 568);
    EXPECT_EQ(packed["platformVendor"], "Apple");
    EXPECT_EQ(packed["compressType"], 3);
}

TEST_F(WireModelsTest, PackedForms) {
    struct Case {
        const char* name;
        json packed;
        json expected;
    };
    HVPTModelContactInfo recipient;
    recipient.sendResult = 2;
    recipient.value = "Qun-5";
    // Has no place in the packed form, although parsing does fill it from userMessageId.
    recipient.msgServerID = 99;
    HVPTModelPhotoInfo photo;
    photo.cardID = 8589934592;
    photo.photoType = -1;
    photo.resID = "P-1";
    HVPTModelResourceInfo resource;
    resource.type = "image/png";
    resource.fileName = "a.png";
    resource.size = 12;
    HVPTModelContactWay way;
    way.ID = 4;
    way.type = 1;
    HVPTModelServerInfo server;
    server.serverIP = "127.0.0.1";
    server.serverPort = 62715;
    HVPTModelNamedResInfo named;
    named.name = "合同";
    named.resInfo->resID = "R-1";
    HVPTModelConversationInvitedMember invited;
    invited.mobileNumber = "13800000001";
    invited.invitedName = "王";
    HVPTModelUserMessage message;
    message.ID = 5;
    message.refId = 8589934593;
    message.msg = "你好";
    message.dialogId = "Qun-5";
    // commentCount is parsed but left out of the packed message, so the expected JSON below has no
    // such key.
    message.commentCount = 3;
    message.contacts = {std::make_shared<HVPTModelContactInfo>(recipient)};
    HVPTModelCard card;
    card.ID = 10;
    card.name = "李雷";
    card.englishName = "Li Lei";
    // Neither photoType nor createSyncTime is packed; the photoType inside photoInfo is a separate
    // field and stays 0.
    card.photoType = 5;
    card.createSyncTime = 6;
    HVPTModelConversationGroup group;
    group.conversationGroupID = 8589934594;
    // An empty sign is left out of the JSON, while the paid group below has text in it and sends
    // the key.
    group.sign = "";
    // A copy that takes over the 64-bit id; the changes below do not reach group, whose expected
    // JSON keeps an empty member list.
    HVPTModelConversationGroup paid = group;
    paid.conversationName = "付费群";
    paid.vipCapacity = 50;
    paid.sign = "签名";
    paid.groupMemberList = {std::make_shared<HVPTModelConversationGroupMember>()};
    paid.groupMemberList[0]->loginName = "13800000001";
    // regType goes out as "registered"; the member's status was not set and is not written.
    paid.groupMemberList[0]->regType = 1;

    // Each model is packed while this array is built, so its fields must be set above it. In the
    // chat message case the text is sent as Base64 of its UTF-8 bytes: 你好 is the six bytes E4 BD
    // A0 E5 A5 BD, which give the eight characters 5L2g5aW9 without padding.
    const Case cases[] = {
        {"recipient result never writes the message id",
         recipient.packJsonData(),
         {{"sendResult", 2}, {"value", "Qun-5"}}},
        {"head photo", photo.packJsonData(), {{"cardId", 8589934592}, {"photoType", -1}, {"resourceId", "P-1"}}},
        {"resource without an id",
         resource.packJsonData(),
         {{"mimeType", "image/png"}, {"fileName", "a.png"}, {"size", 12}}},
        {"contact way without a name", way.packJsonData(), {{"id", 4}, {"type", 1}, {"bound", 0}, {"registered", 0}}},
        {"server", server.packJsonData(), {{"serverIp", "127.0.0.1"}, {"serverPort", 62715}}},
        {"named resource", named.packJsonData(), {{"name", "合同"}, {"resourceInfo", {{"resourceId", "R-1"}}}}},
        {"invited member", invited.packJsonData(), {{"mobile", "13800000001"}, {"name", "王"}}},
        {"system message packs nothing", HVPTModelSysMessage().packJsonData(), json::object()},
        {"chat message, text as Base64, full 64-bit reference", message.packJsonData(),
         json::parse(R"({"id": 5, "userId": 0, "messageType": 0, "category": 0, "refId": 8589934593, "contentType": 0,
             "direction": 0, "status": 0, "sendingState": 0, "sendTime": 0, "beenRead": 0, "message": "5L2g5aW9",
             "dialogId": "Qun-5", "contactInfos": [{"sendResult": 2, "value": "Qun-5"}]})")},
        {"business card", card.packJsonData(),
         json::parse(R"({"id": 10, "userId": 0, "cardType": 0, "sex": 0, "status": 0, "name": "李雷",
             "englishName": "Li Lei", "photoInfo": {"cardId": 0, "photoType": 0}, "contactWays": []})")},
        {"conversation group with its always-present keys", group.packJsonData(),
         json::parse(R"({"id": 8589934594, "dialogId": "", "name": "", "type": 2, "members": [], "createTime": 0,
             "creatorUserId": 0, "vipFlag": 0, "accountType": 0, "mode": 0, "maintainType": 0, "privacyFlag": 0})")},
        {"paid conversation group", paid.packJsonData(),
         json::parse(R"({"id": 8589934594, "dialogId": "", "name": "付费群", "type": 2, "createTime": 0,
             "members": [{"loginName": "13800000001", "registered": 1}], "creatorUserId": 0, "vipFlag": 0,
             "vipCapacity": 50, "accountType": 0, "mode": 0, "maintainType": 0, "privacyFlag": 0, "sign": "签名"})")},
        {"contact group",
         HVPTModelGroup().packJsonData(),
         {{"id", 0}, {"userId", 0}, {"status", 0}, {"contactIds", json::array()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.packed, c.expected);
    }
}

TEST_F(WireModelsTest, ParsingConvertsAndClears) {
    HVPTModelContactInfo recipient;
    recipient.value = "kept?";
    // Numbers are converted leniently: the text "3" becomes 3, and 8589934595.7 loses its
    // fraction.
    recipient.parseJsonData(json::parse(R"({"sendResult": "3", "userMessageId": 8589934595.7})"));
    EXPECT_EQ(recipient.sendResult, 3);
    EXPECT_EQ(recipient.msgServerID, 8589934595);
    // The old value is gone, because a key that is missing from the JSON clears its field.
    EXPECT_EQ(recipient.value, std::nullopt);

    HVPTModelPhotoInfo photo;
    photo.parseJsonData(json::parse(R"({"cardId": 1, "photoType": -1, "resourceId": null})"));
    EXPECT_EQ(photo.photoType, -1);
    EXPECT_EQ(photo.resID, std::nullopt);
    // An array has no fields to read, so the photo is reset and cardID goes from 1 back to 0. A
    // conversation group behaves differently and keeps its contents.
    photo.parseJsonData(json::array({1, 2}));
    EXPECT_EQ(photo.cardID, 0);
    EXPECT_EQ(photo.photoType, 0);

    HVPTModelContact contact;
    // Nested models are parsed in the same call. The "junk" entry is dropped from the contact
    // ways, synchTime lands in updateSyncTime, and englishName is ignored although a card does
    // pack it.
    contact.parseJsonData(json::parse(R"({"id": 7, "exchangeTime": 1362000000000,
        "activeCard": {"id": 8, "contactWays": [{"type": 1, "value": "13800000001"}, "junk"], "synchTime": 44,
                       "englishName": "never read", "photoInfo": {"resourceId": "P"}}})"));
    EXPECT_EQ(contact.ID, 7);
    EXPECT_EQ(contact.exchangeTime, 1362000000000);
    EXPECT_EQ(contact.activeCard->ID, 8);
    EXPECT_EQ(contact.activeCard->updateSyncTime, 44);
    EXPECT_EQ(contact.activeCard->englishName, std::nullopt);
    EXPECT_EQ(contact.activeCard->photoInfo->resID, "P");
    ASSERT_EQ(contact.activeCard->contactWays.size(), 1u);
    EXPECT_EQ(contact.activeCard->contactWays[0]->value(), "13800000001");
    // inactiveCard is missing from the JSON but still points to a default card, so it can be
    // dereferenced.
    EXPECT_EQ(contact.inactiveCard->ID, 0);

    HVPTModelClientOnlineInfo online;
    online.parseJsonData(
        json::parse(R"({"loginName": "13800000001", "clientInfo": {"clientType": 2, "osName": "iPhone OS"}})"));
    EXPECT_EQ(online.loginName, "13800000001");
    EXPECT_EQ(online.clientInfo->clientType, 2);
    // Parsed client info is not topped up with this client's own values: a missing version stays
    // nullopt.
    EXPECT_EQ(online.clientInfo->versionMajor, std::nullopt);

    HVPTModelGroup group;
    group.parseJsonData(json::parse(R"({"id": 3, "contactIds": [1, "2", 8589934592]})"));
    // List entries are not converted: the text "2" is dropped, unlike the text "3" for sendResult
    // above.
    EXPECT_EQ(group.contactIDsArray, (std::vector<int64_t>{1, 8589934592}));
    group.parseJsonData(json::object());
    // Without the key the list is nullopt, not empty and not the earlier two ids.
    EXPECT_EQ(group.contactIDsArray, std::nullopt);
}

TEST_F(WireModelsTest, SystemMessageParamByType) {
    HVPTModelSysMessage invitation;
    invitation.parseJsonData(json::parse(R"({"id": 12, "type": 4, "param": 8589934592, "fromCard": {"name": "张三"},
                                              "message": "邀请", "from": "13800000001", "to": "13800000002"})"));
    EXPECT_EQ(invitation.sysMsgID, 12);
    EXPECT_EQ(invitation.paramID, 8589934592);
    // A numeric param is kept twice, as paramID and as its JSON text; the object in the next
    // message has only the text.
    EXPECT_EQ(invitation.paramJsonData, "8589934592");
    EXPECT_EQ(json::parse(*invitation.fromCardJsonData), (json{{"name", "张三"}}));
    EXPECT_EQ(invitation.fromCode, "13800000001");
    EXPECT_EQ(invitation.toCode, "13800000002");

    HVPTModelSysMessage card;
    card.parseJsonData(json::parse(R"({"type": 3, "param": {"cardId": 5}})"));
    EXPECT_EQ(card.paramID, std::nullopt);
    EXPECT_EQ(json::parse(*card.paramJsonData), (json{{"cardId", 5}}));
    EXPECT_EQ(card.fromCardJsonData, std::nullopt);
}

TEST_F(WireModelsTest, ChatMessageText) {
    struct Case {
        const char* body;
        const char* text;
    };
    // The JSON parser decodes the line break escapes, so real CR and LF characters reach the
    // Base64 decoder, which skips them. Text that cannot be decoded gives an empty string, not an
    // error. In the surrogate case 7aCA is the bytes ED A0 80, and each of the three turns into
    // its own U+FFFD between 中 and 文.
    const Case cases[] = {
        {R"({"message": "5L2g\r\n5aW9"})", "你好"},
        {R"({"message": "5L2g5aW9"})", "你好"},
        {R"({})", ""},
        {R"({"message": "not base64!"})", ""},
        {R"({"message": "/w=="})", "\uFFFD"},  // one byte 0xFF: not UTF-8, replaced
        {R"({"message": "5Lit7aCA5paH"})", "中\uFFFD\uFFFD\uFFFD文"},  // a lone surrogate in CESU-8
        {R"({"message": 42})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        HVPTModelUserMessage message;
        message.parseJsonData(json::parse(c.body));
        EXPECT_EQ(message.msg, c.text);
    }

    HVPTModelUserMessage full;
    full.parseJsonData(json::parse(R"({"id": 8589934597, "refId": 8589934598, "commentCount": 4,
        "contactInfos": [{"sendResult": 0, "value": "13800000001", "userMessageId": 8589934597}]})"));
    EXPECT_EQ(full.ID, 8589934597);
    EXPECT_EQ(full.refId, 8589934598);
    EXPECT_EQ(full.commentCount, 4);
    ASSERT_TRUE(full.contacts);
    ASSERT_EQ(full.contacts->size(), 1u);
    EXPECT_EQ((*full.contacts)[0]->msgServerID, 8589934597);
}

TEST_F(WireModelsTest, ConversationGroupParsing) {
    HVPTModelConversationGroup group;
    group.conversationName = "kept";
    group.parseJsonData(json::array({1}));
    // A value that is not an object leaves the group as it was, name included.
    EXPECT_EQ(group.conversationName, "kept");
    EXPECT_EQ(group.type, 2);

    group.parseJsonData(
        json::parse(R"({"id": 8589934594, "members": [{"loginName": "13800000001", "status": 1}, 3]})"));
    // A missing type falls back to 2, while a missing name is cleared; of the two members only the
    // object is kept.
    EXPECT_EQ(group.type, 2);
    EXPECT_EQ(group.conversationGroupID, 8589934594);
    EXPECT_EQ(group.conversationName, std::nullopt);
    ASSERT_EQ(group.groupMemberList.size(), 1u);
    EXPECT_EQ(group.groupMemberList[0]->status, 1);

    group.parseJsonData(json::parse(R"({"type": 11})"));
    EXPECT_EQ(group.type, 11);
}

}  // namespace
}  // namespace quenta
