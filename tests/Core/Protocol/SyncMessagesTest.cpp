/*
 * Checks the synchronisation messages in both directions: the command number and JSON body a
 * request sends, and the records a reply or push is read into. Requests are built through setters
 * and compared with literal bodies; replies are parsed from literal JSON, including values that
 * are missing or of the wrong type. Commands are also tried on their own, converted from a stored
 * contact, packed and read back, or changed one value at a time to compare what is read with what
 * the command lists as read.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelContact.h"
#include "Core/Protocol/ProtocolNotifyBatchSync.h"
#include "Core/Protocol/ProtocolSyncContact.h"
#include "Core/Protocol/ProtocolSyncConversationGroup.h"
#include "Core/Protocol/ProtocolSyncGroup.h"
#include "Core/Protocol/ProtocolSyncPhotoInfo.h"
#include "Core/Protocol/ProtocolSyncSelfCard.h"
#include "Core/Protocol/ProtocolSyncUserMessage.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

// The stored contact is built anew on each call, so a test may change its copy without touching
// another's. Its local id, service id and card id all differ, which shows up a mix-up between them
// in the expected bodies.
class SyncMessagesTest : public test::DeviceFixture {
protected:
    // A stored contact with a pending update: local row 17, service id 900, one mobile way.
    static std::shared_ptr<HVModelContact> storedContact() {
        auto way = std::make_shared<HVModelContactWay>();
        way->setType(HVModelContactWay::kTypeMobile);
        way->setValue("13800000011");
        auto card = std::make_shared<HVModelContactCard>();
        card->setServerID(901);
        card->setAlias("韩梅梅");
        card->setContactWayList({way});
        auto contact = std::make_shared<HVModelContact>();
        contact->setContactID(17);
        contact->setServerID(900);
        // The mark becomes the action of the contact's command: 2 here gives action 2, and the
        // contact marked 0 further down gives action 0.
        contact->setMark(2);
        contact->setActivedCard(card);
        return contact;
    }
};

TEST_F(SyncMessagesTest, RequestBodies) {
    // A case holds its name, a function that fills in and sends one message, the command number
    // expected and the body expected.
    const test::SentRequestCase cases[] = {
        {"messages, first synchronisation, no commands",
         [] {
             // With no time set the expected body has no "lastSynchTime" at all, rather than a
             // zero, while the command array is present though empty.
             ProtocolSyncUserMessage sync;
             sync.setSessionID("S-1");
             return test::sentChecked(sync);
         },
         4102,
         {{"sessionId", "S-1"}, {"synchUserMessageCmds", json::array()}}},
        {"messages since a time",
         [] {
             ProtocolSyncUserMessage sync;
             sync.setSessionID("S-1");
             sync.setLastSyncTime(1362000000000);
             return test::sentChecked(sync);
         },
         4102,
         {{"sessionId", "S-1"}, {"lastSynchTime", 1362000000000}, {"synchUserMessageCmds", json::array()}}},
        {"contacts, first exchange of a fresh run",
         [] {
             // Only the batch size is set, so the begin time and the largest service id are absent
             // from the body; the next case sets both.
             ProtocolSyncContact sync;
             sync.setSessionID("S-1");
             sync.setBatchSize(500);
             return test::sentChecked(sync);
         },
         4101,
         {{"sessionId", "S-1"}, {"synchContactCmds", json::array()}, {"batchSize", 500}}},
        {"contacts, a later exchange with a stored contact's change",
         [] {
             ProtocolSyncContact sync;
             sync.setSessionID("S-1");
             sync.setLastSyncTime(100);
             sync.setBatchSize(500);
             sync.setSyncBeginTime(200);
             // This id is 2 to the power of 33: cut to 32 bits it would become 0, so the case also
             // shows that the id keeps its full width.
             sync.setMaxServerRecID(8589934592);
             // The local row 17 travels only as "clientRecId", while the service id 900 appears
             // twice, as "serverRecId" and as the contact's own "id". The card had no photo set,
             // which is written as card 0 and type -1.
             sync.setSyncContactCmdArray({HVPTModelSyncContactCmd::dbContactToPtSyncCmd(storedContact())});
             return test::sentChecked(sync);
         },
         4101, json::parse(R"({"sessionId": "S-1", "lastSynchTime": 100, "batchSize": 500, "synchBeginTime": 200,
             "maxServerRecId": 8589934592,
             "synchContactCmds": [{"action": 2, "clientRecId": 17, "serverRecId": 900,
                 "contact": {"id": 900, "activeCard": {"id": 901, "name": "韩梅梅",
                     "photoInfo": {"cardId": 0, "photoType": -1},
                     "contactWays": [{"type": 1, "value": "13800000011"}]}}}]})")},
        {"contact groups",
         [] {
             auto command = std::make_shared<HVPTModelSyncGroupCmd>();
             command->action = 1;
             command->clientRecID = 3;
             // The command's service id and the group's own id are separate fields, and the caller
             // sets both. The user id and status are left alone here and still appear in the body,
             // as 0.
             command->serverRecID = 4;
             command->group->ID = 4;
             command->group->name = "同事";
             command->group->contactIDsArray = std::vector<int64_t>{900};
             ProtocolSyncGroup sync;
             sync.setSessionID("S-1");
             sync.setSyncGroupCmdArray({command});
             return test::sentChecked(sync);
         },
         4103, json::parse(R"({"sessionId": "S-1", "synchGroupCmds": [{"action": 1, "clientRecId": 3, "serverRecId": 4,
             "group": {"id": 4, "userId": 0, "status": 0, "name": "同事", "contactIds": [900]}}]})")},
        {"own card travels as a business card of type 1",
         [] {
             auto command = std::make_shared<HVPTModelSyncMyCardCmd>();
             command->action = 2;
             command->clientRecID = 1;
             command->serverRecID = 77;
             command->card->serverID = 77;
             command->card->alias = "李雷";
             command->card->company = "Quenta";
             // The mark is set but has no place in the expected body. The card type of 1 is not
             // set here either: it comes from the packing.
             command->card->mark = 2;
             ProtocolSyncSelfCard sync;
             sync.setSessionID("S-1");
             sync.setLastSyncTime(5);
             sync.setSyncMyCardCmdArray({command});
             return test::sentChecked(sync);
         },
         4104, json::parse(R"({"sessionId": "S-1", "lastSynchTime": 5, "synchSelfCardCmds": [{"action": 2,
             "clientRecId": 1, "serverRecId": 77, "card": {"id": 77, "cardType": 1, "name": "李雷",
             "company": "Quenta", "photoInfo": {"cardId": 0, "photoType": -1}, "contactWays": []}}]})")},
        {"new head photo",
         [] {
             auto command = std::make_shared<HVPTModelSyncPhotoInfoCmd>();
             command->action = 2;
             // This id is written as "serverRecId"; the body expected for a photo command has no
             // "clientRecId".
             command->serverID = 77;
             command->syncPhotoInfo->cardID = 77;
             command->syncPhotoInfo->photoType = -1;
             command->syncPhotoInfo->resID = "P-1";
             ProtocolSyncPhotoInfo sync;
             sync.setSessionID("S-1");
             sync.setSyncPhotoInfoCmdArray({command});
             return test::sentChecked(sync);
         },
         4105, json::parse(R"({"sessionId": "S-1", "synchPhotoInfoCmds": [{"action": 2, "serverRecId": 77,
             "photoInfo": {"cardId": 77, "photoType": -1, "resourceId": "P-1"}}]})")},
        {"conversation groups: the command writes no client id",
         [] {
             auto command = std::make_shared<HVPTModelSyncConversationGroupCmd>();
             // The id is set so that its absence from the body means something. The fields left
             // alone are written with their defaults: action 0, service id 0, empty strings and an
             // empty member list.
             command->clientRecID = 99;
             ProtocolSyncConversationGroup sync;
             sync.setSessionID("S-1");
             sync.setLastSyncTime(7);
             sync.setSyncConverGroupCmdArray({command});
             return test::sentChecked(sync);
         },
         4106, json::parse(R"({"sessionId": "S-1", "lastSynchTime": 7, "synchQunCmds": [{"action": 0, "serverRecId": 0,
             "qun": {"dialogId": "", "name": "", "members": []}}]})")},
    };
    test::expectRequests(cases);
}

TEST_F(SyncMessagesTest, RequestWithoutSessionPacksNothing) {
    ProtocolSyncUserMessage sync;
    // A request needs a session id before it can be packed. Without one the failure is reported as
    // an error of the "client" domain, and packing yields empty data instead of a partial body.
    const auto error = sync.packFailure();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "client");
    EXPECT_TRUE(sync.packingData().empty());
}

TEST_F(SyncMessagesTest, ContactCommandOfAStoredContact) {
    const auto contact = storedContact();
    const auto command = HVPTModelSyncContactCmd::dbContactToPtSyncCmd(contact);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->action, 2);
    EXPECT_EQ(command->clientRecID, 17);
    EXPECT_EQ(command->serverRecID, 900);
    // This compares pointers: the command shares the caller's contact and does not copy it, so a
    // later change to the contact shows in the command too.
    EXPECT_EQ(command->contact, contact);

    // A contact without a service id gets a command with service id 0, and its local id, past the
    // range of 32 bits, comes through uncut.
    auto added = std::make_shared<HVModelContact>();
    added->setContactID(8589934600);
    added->setMark(0);
    const auto addCommand = HVPTModelSyncContactCmd::dbContactToPtSyncCmd(added);
    EXPECT_EQ(addCommand->action, 0);
    EXPECT_EQ(addCommand->clientRecID, 8589934600);
    EXPECT_EQ(addCommand->serverRecID, 0);
    // A null contact gives a null command, so a caller has to check the result before using it.
    EXPECT_FALSE(HVPTModelSyncContactCmd::dbContactToPtSyncCmd(nullptr));
}

TEST_F(SyncMessagesTest, ReplyCommandsToRecords) {
    ProtocolSyncUserMessage messages;
    read(messages, R"({"stateCode": 0, "serverSynchTime": 1362000000500, "synchUserMessageCmds": [
        {"action": 0, "serverRecId": 31, "userMessage": {"id": 31, "messageType": 1, "dialogId": "13800000001",
                                                         "message": "5L2g5aW9", "contactInfos": [{"value": "13800000001"}]}},
        {"serverRecId": 32},
        17]})");
    EXPECT_EQ(messages.serverSyncTime(), 1362000000500);
    // The array has three entries, but the bare 17 is not an object and is passed over, which
    // leaves two commands.
    ASSERT_EQ(messages.syncUserMsgCmdResArray().size(), 2u);
    const auto& first = *messages.syncUserMsgCmdResArray()[0];
    EXPECT_EQ(first.action, 0);
    EXPECT_EQ(first.serverRecID, 31);
    ASSERT_TRUE(first.userMsg);
    // The text arrives as Base64 and is held decoded.
    EXPECT_EQ(first.userMsg->msgText, "你好");
    EXPECT_EQ(first.userMsg->serverID, 31);
    const auto& second = *messages.syncUserMsgCmdResArray()[1];
    EXPECT_EQ(second.action, 0);   // no "action": add
    EXPECT_FALSE(second.userMsg);  // no record to apply

    ProtocolSyncConversationGroup groups;
    read(groups, R"({"stateCode": 0, "synchQunCmds": [{"action": 1, "clientRecId": 5, "serverRecId": 8589934592,
                     "qun": {"id": 8589934592, "name": "项目组", "dialogId": "Qun-8589934592"}}]})");
    ASSERT_EQ(groups.syncConverGroupCmdResArray().size(), 1u);
    const auto& group = *groups.syncConverGroupCmdResArray()[0];
    EXPECT_EQ(group.action, 1);
    // The reply carries a "clientRecId" of 5, yet 0 is read: this command ignores the client id
    // when reading, just as it leaves it out when writing.
    EXPECT_EQ(group.clientRecID, 0);
    EXPECT_EQ(group.serverRecID, 8589934592);
    EXPECT_EQ(group.conversationGroup->msgGroupID, 8589934592);
    EXPECT_EQ(group.conversationGroup->converGroupName(), "项目组");

    ProtocolSyncPhotoInfo photos;
    read(photos, R"({"synchPhotoInfoCmds": [{"action": 2, "serverRecId": 77,
                     "photoInfo": {"cardId": "77", "photoType": -1, "resourceId": "P-2"}}]})");
    ASSERT_EQ(photos.syncPhotoInfoCmdResArray().size(), 1u);
    EXPECT_EQ(photos.syncPhotoInfoCmdResArray()[0]->serverID, 77);
    // The id was sent as the string "77" and is read as a number.
    EXPECT_EQ(photos.syncPhotoInfoCmdResArray()[0]->syncPhotoInfo->cardID, 77);
    EXPECT_EQ(photos.syncPhotoInfoCmdResArray()[0]->syncPhotoInfo->photoType, -1);
    EXPECT_EQ(photos.syncPhotoInfoCmdResArray()[0]->syncPhotoInfo->resID, "P-2");
}

// The keys a value at `pointer` stands under in `document`: the pointer's tokens but positions in arrays.
std::vector<std::string> keysOf(const json& document, const std::string& pointer) {
    std::vector<std::string> tokens;
    // The pointer gives up its last token first, so each is inserted at the front to restore the
    // order from the root.
    for (json::json_pointer rest(pointer); !rest.empty(); rest.pop_back()) tokens.insert(tokens.begin(), rest.back());
    std::vector<std::string> keys;
    json::json_pointer at;
    for (const auto& token : tokens) {
        // A token is a position when the value it is looked up in is an array, so the container
        // decides and not the look of the token. For "/userMessage/contactInfos/0/value" the 0 is
        // left out, giving userMessage, contactInfos, value. The pointer must exist in the
        // document, as at() throws otherwise.
        if (!document.at(at).is_array()) keys.push_back(token);
        at /= token;
    }
    return keys;
}

// The members a message command reads are those it lists as read (a string over the reading cap
// costs the message its text only there): changing any one value of a full command changes what
// is read exactly where the list says so.
TEST_F(SyncMessagesTest, AMessageCommandListsExactlyTheMembersItReads) {
    // Only the members present here are tried, so a member the command starts to read has to be
    // added here to be covered. Leaves must be strings or integers: an empty array or object
    // flattens to null, and reading that as an integer below would throw.
    const json command = {
        {"action", 2}, {"clientRecId", 5}, {"serverRecId", 31}, {"note", "x"},
        {"userMessage",
         {{"id", 31}, {"userId", 9}, {"messageType", 1}, {"category", 1}, {"refId", 4}, {"contentType", 1},
          {"dialogId", "13800000001"}, {"direction", 2}, {"selfInfo", "13800000000"},
          {"contactInfos", json::array({{{"sendResult", 0}, {"value", "13800000001"}, {"userMessageId", 31}}})},
          {"message", "5L2g5aW9"}, {"mimeType", "voice"}, {"attachmentResId", "R-1"}, {"attachmentName", "a.amr,3K"},
          {"status", 1}, {"sendingState", 0}, {"sendTime", 1000}, {"beenRead", 0}, {"commentCount", 2},
          {"extra", {{"deep", json::array({"y"})}}}}}};
    // Gathers what was read into one JSON value, so that two readings can be compared with a
    // single operator. The date, address and group id are added beside the packed message so that
    // a change showing only in them still counts. The record is used without a check, which holds
    // because a change touches a leaf and leaves "userMessage" an object.
    const auto readOf = [](const json& body) {
        HVPTModelSyncUserMsgCmd read;
        read.parseJsonData(body);
        const HVModelMessage& message = *read.userMsg;
        return json{read.action, read.clientRecID, read.serverRecID, message.packJsonData(), message.date.value_or(0),
                    message.address.value_or(""), message.groupID.value_or(0)};
    };
    const json read = readOf(command);
    // Flattening maps each leaf to its pointer, so one value can be replaced by key and the nested
    // command rebuilt by unflatten().
    const json flat = command.flatten();
    for (const auto& [pointer, value] : flat.items()) {
        SCOPED_TRACE(pointer);
        json changed = flat;
        // The change keeps the type, so a difference comes from the value itself: 31 becomes 32,
        // and "voice" becomes "voiceZz".
        changed[pointer] = value.is_string() ? json(value.get<std::string>() + "Zz") : json(value.get<int64_t>() + 1);
        // This fails in both directions: for a member that is read but not listed, and for one
        // that is listed but has no effect on what is read.
        EXPECT_EQ(readOf(changed.unflatten()) != read, HVPTModelSyncUserMsgCmd::readsMember(keysOf(command, pointer)));
    }
}

TEST_F(SyncMessagesTest, OwnCardRoundTripReplacesTheCard) {
    auto way = std::make_shared<HVModelContactWay>();
    way->setType(HVModelContactWay::kTypeMobile);
    way->setValue("13800000012");
    HVPTModelSyncMyCardCmd sent;
    sent.action = 2;
    sent.serverRecID = 77;
    sent.card->serverID = 77;
    sent.card->alias = "李雷";
    sent.card->headerPhotoResID = "P-3";
    // Set to a value so that the empty mark after the round trip shows it was not carried, rather
    // than never given.
    sent.card->mark = 2;
    sent.card->contactWayList = {way};

    HVPTModelSyncMyCardCmd received;
    // Holding the first card keeps it alive, so the new one cannot be given the same address and
    // the comparison of pointers stays meaningful.
    const auto before = received.card;
    received.parseJsonData(sent.packJsonData());
    ASSERT_TRUE(received.card);
    EXPECT_NE(received.card, before);
    EXPECT_EQ(received.action, 2);
    EXPECT_EQ(received.card->serverID, 77);
    EXPECT_EQ(received.card->alias, "李雷");
    EXPECT_EQ(received.card->headerPhotoResID, "P-3");
    EXPECT_EQ(received.card->mark, std::nullopt);  // not carried by a business card
    ASSERT_EQ(received.card->contactWayList.size(), 1u);
    EXPECT_EQ(received.card->contactWayList[0]->value(), "13800000012");

    // A "card" that is not an object clears the card read before instead of leaving it in place,
    // so code applying a command has to allow for a null card.
    received.parseJsonData(json{{"action", 3}, {"card", "not a card"}});
    EXPECT_FALSE(received.card);
}

TEST_F(SyncMessagesTest, RepliesWithMissingOrWrongValues) {
    ProtocolSyncContact contacts;
    read(contacts,
         R"({"stateCode": 7, "stateDesc": "稍后", "serverSynchTime": "soon", "synchContactCmds": {"action": 0}})");
    EXPECT_EQ(contacts.stateCode(), 7u);
    EXPECT_EQ(contacts.stateDesc(), "稍后");
    // "soon" is not a number and reads as 0. The commands came as an object where an array is
    // expected, so none are taken, while the state and its description from the same reply are
    // still read.
    EXPECT_EQ(contacts.serverSyncTime(), 0);
    EXPECT_TRUE(contacts.syncContactCmdResArray().empty());

    ProtocolSyncSelfCard cards;
    read(cards, R"({"serverSynchTime": 9, "synchSelfCardCmds": [{"action": 0, "card": {"id": 5, "name": "x"}}]})");
    // A reply without a "stateCode" reads as state 0.
    EXPECT_EQ(cards.stateCode(), 0u);
    EXPECT_EQ(cards.serverSyncTime(), 9);
    ASSERT_EQ(cards.syncMyCardCmdResArray().size(), 1u);
    EXPECT_EQ(cards.syncMyCardCmdResArray()[0]->card->serverID, 5);

    ProtocolSyncGroup groups;
    // A null body is accepted and leaves the list of commands empty.
    groups.parseBody(nullptr);
    EXPECT_TRUE(groups.syncGroupCmdResArray().empty());
}

TEST_F(SyncMessagesTest, BatchSyncPush) {
    ProtocolNotifyBatchSync push;
    EXPECT_EQ(push.packageHeader().ptclModelType, 4201u);
    EXPECT_EQ(push.packageHeader().msgAction, 2);
    // One push object reads the four bodies in turn, so the order matters: the empty body follows
    // a 3 and must give 0, which shows that reading resets the type rather than keeping the last
    // one. The string "3" reads as the number 3.
    for (const auto& [body, type] : {std::pair{R"({"synchType": 5})", 5}, std::pair{R"({"synchType": "3"})", 3},
                                     std::pair{R"({})", 0}, std::pair{R"({"synchType": null})", 0}}) {
        read(push, body);
        EXPECT_EQ(push.syncType(), type) << body;
    }
    push.setSessionID("S-1");
    // The body sent carries the session and a state of 0 but no "synchType": the type is read from
    // a push and not written back.
    EXPECT_EQ(test::sent(push).body, (json{{"sessionId", "S-1"}, {"stateCode", 0}}));
}

}  // namespace
}  // namespace quenta
