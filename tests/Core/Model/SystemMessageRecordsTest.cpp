/*
 * Checks how system messages, URL content lists and SMS send statuses are filled from JSON bodies.
 * Each test hands a parsed literal to parseJsonData, or sets a field by hand, and compares the
 * results, with nullopt standing for a value that is absent or unusable. A system message's
 * parameter ends up in paramJsonData or paramID, and getContactCard later reads the stored text,
 * not the body. The last two tests read twice into one record, so what the first read left behind
 * matters.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelSmsSendStatus.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Model/HVModelURLContent.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

TEST(HVModelSysMessageTest, ReadsTheBodyAndMarksTheMessageUnread) {
    HVModelSysMessage message;
    message.parseJsonData(Json::parse(R"({"id": 9007199254740993, "createTime": 1700000000000, "type": 3,
        "message": "名片", "fromName": "张三", "from": "13800000000", "to": "13911112222",
        "fromCard": {"name": "张三", "contactWays": [{"type": 1, "value": "13800000000"}]},
        "param": {"name": "x"}})"));
    // 9007199254740993 is 2^53 + 1, the first positive whole number a double cannot hold. Read
    // through a double it would come back as 9007199254740992, so this fails if the ID ever takes
    // that detour.
    EXPECT_EQ(message.sysMsgID, 9007199254740993LL);
    EXPECT_EQ(message.createTime, 1700000000000);
    EXPECT_EQ(message.type, 3);
    EXPECT_EQ(message.msg, "名片");
    EXPECT_EQ(message.fromAlias, "张三");
    EXPECT_EQ(message.fromCode, "13800000000");
    EXPECT_EQ(message.toCode, "13911112222");
    // The body has no value for this; the reader sets the mark itself.
    EXPECT_EQ(message.mark, 2);
    ASSERT_TRUE(message.fromCardJsonData);
    EXPECT_EQ(Json::parse(*message.fromCardJsonData),
              Json::parse(R"({"name": "张三", "contactWays": [{"type": 1, "value": "13800000000"}]})"));
    EXPECT_EQ(message.paramJsonData, R"({"name":"x"})");
    EXPECT_EQ(message.paramID, std::nullopt);
    // The card comes from param, whose name is x, and not from fromCard, whose name is 张三.
    EXPECT_EQ(message.getContactCard()->alias(), "x");

    message.paramJsonData = std::nullopt;  // no card: an empty one
    EXPECT_EQ(message.getContactCard()->alias(), std::nullopt);
    message.paramJsonData = "[1,2";  // not JSON (a row written elsewhere): an empty one, no exception
    EXPECT_EQ(message.getContactCard()->alias(), std::nullopt);
}

TEST(HVModelSysMessageTest, ParamIsJsonTextForObjectsAndListsAndAnIdForKinds1245) {
    struct Case {
        const char* body;
        std::optional<std::string> paramJsonData;
        std::optional<int64_t> paramID;
    };
    for (const auto& [body, paramJsonData, paramID] : {
             // Kind and JSON shape decide together. 42 becomes paramID under type 1 but is dropped
             // under type 3; [1, 2] is kept as text; a type given as the string "1" does not count
             // as kind 1, so its 42 is dropped too.
             Case{R"({"type": 1, "param": 42})", std::nullopt, 42},
             Case{R"({"type": 5, "param": 9007199254740993})", std::nullopt, 9007199254740993LL},
             Case{R"({"type": 3, "param": 42})", std::nullopt, std::nullopt},
             Case{R"({"type": 2, "param": [1, 2]})", "[1,2]", std::nullopt},
             Case{R"({"type": "1", "param": 42})", std::nullopt, std::nullopt},
             Case{R"({"type": 1, "param": null})", std::nullopt, std::nullopt},
             Case{R"({"type": 1})", std::nullopt, std::nullopt},
         }) {
        HVModelSysMessage message;
        message.parseJsonData(Json::parse(body));
        EXPECT_EQ(message.paramJsonData, paramJsonData) << body;
        EXPECT_EQ(message.paramID, paramID) << body;
        EXPECT_EQ(message.fromCardJsonData, std::nullopt) << body;
    }
    // A body that is not an object must not mark the message, or a failed read would pass for a
    // new one.
    HVModelSysMessage untouched;
    untouched.parseJsonData(Json::parse("[1]"));
    EXPECT_EQ(untouched.mark, std::nullopt);
}

// "param" of kinds 1, 2, 4 and 5 was dropped unless it was a JSON number.
TEST(HVModelSysMessageTest, ParamIdOfKinds1245IsKeptWhateverItsJsonType) {
    // Numbers in text are converted, and 8589934592 is 2^33, so it would not survive a 32-bit
    // step. Text that is no number gives 0 rather than no ID, while an object gives no ID at all.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {R"({"type": 4, "param": "42"})", 42},
        {R"({"type": 1, "param": "8589934592"})", 8589934592LL},
        {R"({"type": 2, "param": 7.0})", 7},
        {R"({"type": 5, "param": true})", 1},
        {R"({"type": 4, "param": "n/a"})", 0},
        {R"({"type": 4, "param": {"id": 42}})", std::nullopt},  // kept as paramJsonData
    };
    for (const auto& [body, paramID] : cases) {
        HVModelSysMessage message;
        message.parseJsonData(Json::parse(body));
        EXPECT_EQ(message.paramID, paramID) << body;
    }
}

// A card kept as text is read back through the same depth check as every body.
TEST(HVModelSysMessageTest, ACardParameterNestedTooDeepReadsAsAnEmptyCard) {
    HVModelSysMessage message;
    // The brackets balance, so the text is well-formed and its depth is what makes it fail. The
    // name stands before the deep part and is still not returned: the card is dropped whole.
    message.paramJsonData = R"({"name": "x", "deep": )" + std::string(50000, '[') + std::string(50000, ']') + "}";
    EXPECT_EQ(message.getContactCard()->alias(), std::nullopt);
}

TEST(HVModelURLContentTest, ReadsTheItemsInOrderWithLowByteKindsAndNullsAsEmpty) {
    HVModelURLContent content;
    // 258 is 0x102 and keeps its low byte, 2; -1 becomes 255. The string in the middle is skipped
    // without leaving a gap, so the third element lands at index 1.
    content.parseJsonData(Json::parse(R"([
        {"img": "http://i", "title": "T", "link": "http://l", "type": 258, "summary": "s", "flag": null},
        "not an item",
        {"img": null, "title": 5, "type": -1, "flag": 1, "summary": ["s"]}])"));
    ASSERT_EQ(content.items.size(), 2u);
    const auto& first = *content.items[0];
    EXPECT_EQ(first.imageUrl, "http://i");
    EXPECT_EQ(first.title, "T");
    EXPECT_EQ(first.url, "http://l");
    EXPECT_EQ(first.text, "s");
    EXPECT_EQ(first.type, 2);
    EXPECT_EQ(first.flag, 0);
    const auto& second = *content.items[1];
    EXPECT_EQ(second.imageUrl, std::nullopt);
    EXPECT_EQ(second.title, std::nullopt);
    EXPECT_EQ(second.url, std::nullopt);
    EXPECT_EQ(second.text, std::nullopt);
    EXPECT_EQ(second.type, 255);
    EXPECT_EQ(second.flag, 1);

    content.parseJsonData(Json::parse(R"({"items": []})"));  // not a list: unchanged
    EXPECT_EQ(content.items.size(), 2u);
    content.parseJsonData(Json::array());
    EXPECT_TRUE(content.items.empty());
}

TEST(HVModelSmsSendStatusTest, ReadsTheFullRecordAndPacksOnlyReceiverAndStatus) {
    HVModelSmsSendStatus status;
    status.parseJsonData(Json::parse(R"({"receiver": "13911112222", "status": 1, "id": 9007199254740993,
        "sender": "13800000000", "sendTime": 10, "receiveTime": 20, "payAccount": "Org-3", "type": 2,
        "qun_id": 9007199254740995, "message_id": 9007199254740997})"));
    EXPECT_EQ(status.receiver, "13911112222");
    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.statusID, 9007199254740993LL);
    EXPECT_EQ(status.sender, "13800000000");
    EXPECT_EQ(status.sendTime, 10);
    EXPECT_EQ(status.receiveTime, 20);
    EXPECT_EQ(status.payAccount, "Org-3");
    EXPECT_EQ(status.type, 2);
    EXPECT_EQ(status.qunId, 9007199254740995LL);
    EXPECT_EQ(status.msgId, 9007199254740997LL);
    EXPECT_EQ(status.packJsonData(), Json::parse(R"({"receiver": "13911112222", "status": 1})"));

    // The call goes through the base type but must reach the derived reader, which clears statusID
    // because the new body has no id. The status "2" is text, so it reads as absent, and packing
    // leaves an absent status out instead of writing null.
    HVModelSimpleSmsSendStatus& simple = status;
    simple.parseJsonData(Json::parse(R"({"receiver": "13933334444", "status": "2"})"));
    EXPECT_EQ(status.statusID, std::nullopt);  // the full reader ran
    EXPECT_EQ(status.packJsonData(), Json::parse(R"({"receiver": "13933334444"})"));
}

}  // namespace
}  // namespace quenta
