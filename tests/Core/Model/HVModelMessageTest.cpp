/*
 * Checks how a message is read from JSON and packed again, how messages compare, and how their
 * time is displayed. Several fields are derived during parsing rather than copied: the group id
 * comes from the dialog id, the address from the recipients, the direction and the signed-in
 * number, and the text from Base64. The tests therefore also pin down the difference between an
 * absent field, a default filled in by parsing and a value held from before. The date tests use a
 * fixture of their own with a fixed clock and time zone.
 */
#include "Core/Model/HVModelMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/HVSettings.h"
#include "tests/Core/Model/InMemoryModelLookups.h"
#include "Platform/Foundation/Base64.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

class HVModelMessageTest : public test::ModelLookupsTest {
protected:
    // Parses into a new message, so what the result holds comes from the body or from construction
    // defaults. Tests that need a value in place before parsing build their own message instead.
    HVModelMessage parsed(const char* body) {
        HVModelMessage message;
        message.parseJsonData(Json::parse(body));
        return message;
    }
};

TEST_F(HVModelMessageTest, ReadsEveryFieldAndKeepsIdsAbove2To53Exact) {
    // The ids are chosen to expose a detour through double: 2^53 + 1 would lose its last digit,
    // and the refId is the largest int64_t, which would round up to 2^63 and no longer fit.
    const auto message = parsed(R"({"id": 9007199254740993, "messageType": 2, "category": 7,
        "refId": 9223372036854775807, "contentType": 1, "dialogId": "Qun-9007199254740995", "direction": 2,
        "selfInfo": "13800000000", "contactInfos": [{"sendResult": 0, "value": "13911112222"}],
        "message": "5L2g5aW9", "mimeType": "image/jpeg", "attachmentResId": "r1", "attachmentName": "a.jpg",
        "status": 3, "sendingState": -2, "sendTime": 1700000000123, "beenRead": 1, "commentCount": 4})");
    EXPECT_EQ(message.serverID, 9007199254740993LL);
    EXPECT_EQ(message.messageType, 2);
    EXPECT_EQ(message.category, 7);
    EXPECT_EQ(message.refId, 9223372036854775807LL);
    EXPECT_EQ(message.contentType, 1);
    EXPECT_EQ(message.dialogId, "Qun-9007199254740995");
    // No key carries the group id; it is the number after "Qun-" in the dialog id.
    EXPECT_EQ(message.groupID, 9007199254740995LL);
    EXPECT_EQ(message.flags, 2);
    EXPECT_EQ(message.selfMobile, "13800000000");
    EXPECT_EQ(message.address, "13911112222");
    EXPECT_EQ(message.msgText, "你好");
    EXPECT_EQ(message.mimeType, "image/jpeg");
    EXPECT_EQ(message.attachResID, "r1");
    EXPECT_EQ(message.attachmentName, "a.jpg");
    EXPECT_EQ(message.status, 3);
    EXPECT_EQ(message.state, -2);
    EXPECT_EQ(message.date, 1700000000123LL);
    EXPECT_EQ(message.readed, 1);
    EXPECT_EQ(message.commentCount, 4);
    EXPECT_EQ(message.msgID, std::nullopt);
}

TEST_F(HVModelMessageTest, MissingNullAndWrongTypedKeysReadAsAbsentOrTheirDefault) {
    HVModelMessage message;
    message.msgID = 5;  // local fields are not in the body and stay
    // Numbers in strings are not converted, and 1e300 is rejected because it lies far outside the
    // 64-bit range.
    message.parseJsonData(Json::parse(R"({"id": "12", "messageType": null, "category": [1], "refId": {"a": 1},
        "contentType": 1.0, "dialogId": 77, "direction": "1", "selfInfo": false, "message": 12,
        "mimeType": ["x"], "status": "1", "sendingState": null, "sendTime": 1e300, "beenRead": true})"));
    EXPECT_EQ(message.msgID, 5);
    // Pointers let the loop look at the message's own fields, which share one type. messageType
    // and category are among them although a new message starts with 2 and 0: an unusable value in
    // the body clears those defaults.
    for (const auto* field : {&message.serverID, &message.messageType, &message.category, &message.refId,
                              &message.flags, &message.date, &message.commentCount}) {
        EXPECT_EQ(*field, std::nullopt);
    }
    EXPECT_EQ(message.contentType, 1);  // an integral real is a number
    EXPECT_EQ(message.readed, 1);       // a boolean reads as 0 or 1
    EXPECT_EQ(message.dialogId, std::nullopt);
    // From here on the fallback is a value rather than absence: the group id, status and state
    // become 0 and the text becomes empty.
    EXPECT_EQ(message.groupID, 0);
    EXPECT_EQ(message.selfMobile, std::nullopt);
    EXPECT_EQ(message.mimeType, std::nullopt);
    EXPECT_EQ(message.msgText, "");
    EXPECT_EQ(message.status, 0);
    EXPECT_EQ(message.state, 0);
}

TEST_F(HVModelMessageTest, AnArgumentThatIsNotAnObjectChangesNothing) {
    for (const char* body : {"null", "[]", "[{\"id\": 1}]", "\"text\"", "12"}) {
        HVModelMessage message;
        message.parseJsonData(Json::parse(body));
        EXPECT_EQ(message.messageType, 2) << body;
        // Parsing an empty object would set the text to "" and the status to 0, so finding both
        // absent shows that these bodies were turned away before such defaults were applied.
        EXPECT_EQ(message.msgText, std::nullopt) << body;
        EXPECT_EQ(message.status, std::nullopt) << body;
    }
}

TEST_F(HVModelMessageTest, StatusAndSendingStateDefaultToZeroOnlyWhenMissing) {
    struct Case {
        const char* body;
        int64_t status;
        int64_t state;
    };
    for (const auto& [body, status, state] : {
             // The two fields fall back independently: with only sendingState -2 in the body,
             // status is still 0 and takes nothing from the sending state.
             Case{R"({})", 0, 0},
             Case{R"({"sendingState": -2})", 0, -2},
             Case{R"({"status": 5, "sendingState": -2})", 5, -2},
             Case{R"({"status": 1, "sendingState": 1})", 1, 1},
         }) {
        const auto message = parsed(body);
        EXPECT_EQ(message.status, status) << body;
        EXPECT_EQ(message.state, state) << body;
    }
}

TEST_F(HVModelMessageTest, GroupIdComesOnlyFromAGroupDialogId) {
    struct Case {
        const char* dialogId;
        int64_t groupID;
    };
    for (const auto& [dialogId, groupID] : {
             // The prefix must be exactly "Qun-", including case and hyphen. After it, leading
             // spaces are skipped, reading stops at the first character that is not a digit, so "
             // 12abc" gives 12, and a number too large for 64 bits is capped at INT64_MAX.
             Case{"Qun-1024", 1024},
             Case{"Qun-9223372036854775807", INT64_MAX},
             Case{"Qun-99999999999999999999", INT64_MAX},  // beyond 64 bits
             Case{"Qun- 12abc", 12},
             Case{"Qun-", 0},
             Case{"Qun", 0},
             Case{"13912345678", 0},  // a one-to-one dialog names no group
             Case{"QUN-5", 0},
         }) {
        HVModelMessage message;
        message.parseJsonData(Json{{"dialogId", dialogId}});
        EXPECT_EQ(message.groupID, groupID) << dialogId;
    }
}

TEST_F(HVModelMessageTest, TheLastRecipientDecidesTheAddress) {
    // The user's own number is the settings store's: nobody signed in, no number.
    EXPECT_EQ(parsed(R"({"direction": 1, "contactInfos": [{"value": "13911112222"}]})").address, std::nullopt);
    // Has to come after the check above, which depends on no number being stored. From here on,
    // the address of an own message resolves to this number, as the case without a dialog id shows
    // with the same body.
    HVSettings::getInstance()->setLoginMobileNumber("13800000000");
    struct Case {
        const char* name;
        const char* body;
        std::optional<std::string> address;  // the address held before parsing is "kept"
    };
    for (const auto& [name, body, address] : {
             // For messages not marked as type 1, direction 1 gives the user's own number.
             // Otherwise a last value equal to the dialog id leaves the address alone, and a
             // different or missing value replaces it. Type 1 takes the last value as it is, so
             // 13922223333 wins over the earlier 13700000000. Without a usable recipient list
             // nothing changes, even for direction 1.
             Case{"own group message", R"({"dialogId": "Qun-1024", "direction": 1,
                  "contactInfos": [{"value": "Qun-1024"}]})", "13800000000"},
             Case{"received group message naming the group", R"({"dialogId": "Qun-1024", "direction": 2,
                  "contactInfos": [{"value": "Qun-1024"}]})", "kept"},
             Case{"group message from a member", R"({"dialogId": "Qun-1024", "direction": 2,
                  "contactInfos": [{"value": "13911112222"}]})", "13911112222"},
             Case{"one-to-one takes the last value even when it is the dialog", R"({"messageType": 1,
                  "dialogId": "13922223333", "direction": 1,
                  "contactInfos": [{"value": "13700000000"}, {"value": "13922223333"}]})", "13922223333"},
             Case{"a recipient without value differs from the dialog", R"({"dialogId": "Qun-1",
                  "contactInfos": [{"sendResult": 0}]})", std::nullopt},
             Case{"a recipient that is not an object has no value", R"({"dialogId": "Qun-1",
                  "contactInfos": ["13911112222"]})", std::nullopt},
             Case{"own message without a dialog id", R"({"direction": 1,
                  "contactInfos": [{"value": "13911112222"}]})", "13800000000"},
             Case{"no recipients", R"({"dialogId": "Qun-1", "direction": 1})", "kept"},
             Case{"recipients that are not a list", R"({"dialogId": "Qun-1", "direction": 1,
                  "contactInfos": {"value": "x"}})", "kept"},
         }) {
        HVModelMessage message;
        // A marker that tells an address left alone from one that parsing cleared, since both
        // would otherwise read as absent.
        message.address = "kept";
        message.parseJsonData(Json::parse(body));
        EXPECT_EQ(message.address, address) << name;
    }
}

TEST_F(HVModelMessageTest, TextIsBase64OfUtf8WithBadSequencesReplacedAndAnythingElseReadsAsEmpty) {
    // E4 BD opens a three-byte UTF-8 sequence that 0x41, the letter A, cuts short, and FF never
    // occurs in UTF-8. The expected text has one replacement character for the broken pair, then
    // A, then one more for FF.
    const std::string invalidUtf8 = Base64::encode(Bytes{0xE4, 0xBD, 0x41, 0xFF});
    struct Case {
        // Held as Json rather than as a string, so that the table can also pass a number and a
        // null.
        Json message;
        std::string text;
    };
    for (const auto& [message, text] : {
             Case{"5L2g5aW9", "你好"},
             Case{"5L2g\r\n5aW9\n", "你好"},   // line breaks anywhere
             Case{"aGk", "hi"},               // padding left out
             Case{"", ""},
             Case{"@@@@", ""},                // not Base64
             Case{"aGk=aGk=", ""},            // padding inside
             Case{invalidUtf8, "\uFFFDA\uFFFD"},  // decodes, the bad sequences replaced
             Case{Json(12), ""},
             Case{Json(nullptr), ""},
         }) {
        HVModelMessage parsedMessage;
        parsedMessage.parseJsonData(Json{{"message", message}});
        EXPECT_EQ(parsedMessage.msgText, text) << message.dump();
    }
    // A missing key gives the same empty text as an unreadable one.
    EXPECT_EQ(parsed("{}").msgText, "");
}

TEST_F(HVModelMessageTest, PacksEverySetKeyAndAlwaysTheRecipientAndTheText) {
    // Type 2 and category 0 come from construction. The recipient entry and the text are written
    // even with nothing to put in them, but the entry then has no value key.
    HVModelMessage empty;
    EXPECT_EQ(empty.packJsonData(), Json::parse(R"({"messageType": 2, "category": 0,
        "contactInfos": [{"sendResult": 0}], "message": ""})"));

    HVModelMessage message;
    // The local id, date, group id and address get no key of their own in the packed body. The
    // recipient value is the group's "Qun-1024" and not the address, which here holds the user's
    // own number.
    message.msgID = 3;
    message.date = 1700000000000;
    message.groupID = 1024;
    message.address = "13800000000";
    message.serverID = 9007199254740993;
    message.messageType = 2;
    message.category = 1;
    message.refId = 9007199254740995;
    message.contentType = 1;
    message.flags = 1;
    message.status = 0;
    message.state = 1;
    message.readed = 0;
    message.selfMobile = "13800000000";
    message.dialogId = "Qun-1024";
    // The trailing newline must survive: the text is 7 bytes in UTF-8, which Base64 turns into 12
    // characters ending in two padding signs.
    message.msgText = "你好\n";
    message.mimeType = "voice";
    message.attachResID = "r";
    message.attachmentName = "v.amr";
    message.commentCount = 2;
    EXPECT_EQ(message.packJsonData(), Json::parse(R"({"id": 9007199254740993, "messageType": 2, "category": 1,
        "refId": 9007199254740995, "contentType": 1, "direction": 1, "status": 0, "sendingState": 1,
        "beenRead": 0, "selfInfo": "13800000000", "contactInfos": [{"sendResult": 0, "value": "Qun-1024"}],
        "dialogId": "Qun-1024", "message": "5L2g5aW9Cg==", "mimeType": "voice", "attachmentResId": "r",
        "attachmentName": "v.amr", "commentCount": 2})"));

    HVModelMessage back;
    back.parseJsonData(message.packJsonData());
    EXPECT_EQ(back.msgText, message.msgText);
    EXPECT_EQ(back.serverID, message.serverID);
    // The body holds no group id as such, so this one was derived again from the dialog id.
    EXPECT_EQ(back.groupID, 1024);
}

TEST_F(HVModelMessageTest, MessagesAreEqualByLocalIdOrServerId) {
    const auto message = [](std::optional<int64_t> msgID, std::optional<int64_t> serverID) {
        HVModelMessage result;
        result.msgID = msgID;
        result.serverID = serverID;
        return result;
    };
    // One matching id is enough, even when the other differs. Equality is therefore not
    // transitive: (1, 9) equals (2, 9), which shares its local id with (2, 8), yet (1, 9) and (2,
    // 8) are unequal. Do not build a sort order or a hash on it.
    EXPECT_TRUE(message(1, 9).isEqual(message(2, 9)));
    EXPECT_TRUE(message(1, 9).isEqual(message(1, 8)));
    EXPECT_TRUE(message(1, std::nullopt).isEqual(message(1, 8)));
    EXPECT_FALSE(message(1, 9).isEqual(message(2, 8)));
    // Two absent ids do not count as a match, so messages without ids are equal only when they are
    // the same object, as the last check shows.
    EXPECT_FALSE(message(std::nullopt, std::nullopt).isEqual(message(std::nullopt, std::nullopt)));
    EXPECT_FALSE(message(std::nullopt, 9).isEqual(message(1, std::nullopt)));
    const auto same = message(std::nullopt, std::nullopt);
    EXPECT_TRUE(same.isEqual(same));
}

TEST_F(HVModelMessageTest, ADisplayMessageHoldsItsTextWithZeroIds) {
    // Empty text yields no message at all, so callers have to check the pointer before using it.
    EXPECT_EQ(HVModelMessage::msgWithContent(""), nullptr);
    const auto message = HVModelMessage::msgWithContent("系统消息");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->msgText, "系统消息");
    // An absent optional does not compare equal to 0, so this proves that the fields are present
    // and zero. That includes messageType, which would otherwise start at 2.
    for (const auto& field : {message->msgID, message->groupID, message->readed, message->state,
                              message->contentType, message->messageType, message->category, message->serverID,
                              message->refId}) {
        EXPECT_EQ(field, 0);
    }
    EXPECT_EQ(message->date, std::nullopt);
    EXPECT_EQ(message->flags, std::nullopt);
    EXPECT_EQ(message->address, std::nullopt);
    EXPECT_EQ(message->dialogId, std::nullopt);
}

// Pins the time zone and the current time, because the display text depends on both: the zone
// shifts hour and day, and the clock decides which year counts as the current one. The other
// device facts stay those of the machine running the test.
class HVModelMessageDateTest : public test::ManualClockTest {
protected:
    HVModelMessageDateTest() {
        DeviceFacts facts = DeviceFacts::thisMachine();
        facts.timeZone = "Asia/Shanghai";
        DeviceFacts::setCurrent(facts);
        clock().setWallMillis(1700000000000);  // 2023-11-15 06:13:20 in Shanghai
    }
};

TEST_F(HVModelMessageDateTest, DisplayTimeAndDayFollowTheDateInTheDeviceZone) {
    HVModelMessage message;
    // The start of 1970 in UTC is eight o'clock in the morning in Shanghai, which is eight hours
    // ahead.
    EXPECT_EQ(message.timeStr(), "08:00");  // an absent date reads as the first moment of 1970
    EXPECT_EQ(message.dateStr(), "1970年01月01日");
    // This is 06:13:20.999 local time; seconds and milliseconds are dropped, not rounded.
    message.date = 1700000000999;
    EXPECT_EQ(message.timeStr(), "06:13");
    EXPECT_EQ(message.dateStr(), "11月15日");  // the current year goes without its number
    // The date text was already read for the previous value, so this also shows that it follows
    // the field instead of sticking to an earlier result.
    message.date = 1600000000000;
    EXPECT_EQ(message.dateStr(), "2020年09月13日");

    const HVModelMessage copy = message;
    EXPECT_EQ(copy.dateStr(), "2020年09月13日");
}

}  // namespace
}  // namespace quenta
