/*
 * Checks the system message protocols in both directions. test::sent turns a filled object into a
 * frame whose header and JSON body are compared, and read feeds a JSON text into an object whose
 * getters are then checked. A failed page query drops its list, while the full list is read even
 * with a nonzero state code.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolGetSysMessage.h"
#include "Core/Protocol/ProtocolNotifySysMessage.h"
#include "Core/Protocol/ProtocolQueryNewSysMessages.h"
#include "Core/Protocol/ProtocolQueryPreSysMessages.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class SysMessageMessagesTest : public test::DeviceFixture {};

TEST_F(SysMessageMessagesTest, RequestBodies) {
    ProtocolGetSysMessage all;
    all.setSessionID("S-1");
    test::ReadFrame frame = test::sent(all);
    EXPECT_EQ(frame.header.ptclModelType, 6101u);
    EXPECT_EQ(frame.header.msgAction, 1);
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}}));
    // Without a session id the key is left out, not sent as null, so the body is an empty object.
    ProtocolGetSysMessage noSession;
    EXPECT_EQ(test::sent(noSession).body, json::object());

    ProtocolQueryNewSysMessages newer;
    newer.setSessionId("S-1");
    // This id is 2^33 + 3, which 32 bits would cut down to 3.
    newer.setSysMessageId(8589934595);
    newer.setCount(100);
    frame = test::sent(newer);
    EXPECT_EQ(frame.header.ptclModelType, 6102u);
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}, {"sysMessageId", 8589934595}, {"count", 100}}));

    // Zero counts as a value once it is set, so both keys are written; the session id was left
    // unset and is missing.
    ProtocolQueryNewSysMessages fromZero;
    fromZero.setSysMessageId(0);
    fromZero.setCount(0);
    EXPECT_EQ(test::sent(fromZero).body, (json{{"sysMessageId", 0}, {"count", 0}}));

    ProtocolQueryPreSysMessages older;
    older.setSessionId("S-1");
    older.setCount(20);
    frame = test::sent(older);
    EXPECT_EQ(frame.header.ptclModelType, 6103u);
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}, {"count", 20}}));
}

TEST_F(SysMessageMessagesTest, PageReplies) {
    ProtocolQueryPreSysMessages page;
    read(page, R"({"stateCode": 0, "sysMessageList": [
        {"id": 41, "createTime": 1362000000000, "type": 4, "message": "张三邀请你", "param": 77, "fromName": "张三"},
        "junk",
        {"id": 40, "type": 3, "param": {"qun": 5}}]})");
    EXPECT_EQ(page.stateDesc(), "");
    ASSERT_TRUE(page.sysMessageList());
    // Three entries go in and two come out: the plain string is skipped and the order is kept, so
    // id 40 moves to index 1.
    ASSERT_EQ(page.sysMessageList()->size(), 2u);
    const auto& first = *(*page.sysMessageList())[0];
    EXPECT_EQ(first.sysMsgID, 41);
    EXPECT_EQ(first.msg, "张三邀请你");
    EXPECT_EQ(first.fromAlias, "张三");
    EXPECT_EQ(first.paramID, 77);
    EXPECT_EQ((*page.sysMessageList())[1]->sysMsgID, 40);
    const json result = page.getResultDict();
    EXPECT_EQ(result["stateCode"], 0);
    ASSERT_EQ(result["sysMessageList"].size(), 2u);
    EXPECT_EQ(result["sysMessageList"][1]["id"], 40);

    ProtocolQueryNewSysMessages empty;
    // Success without a list gives an empty list, while the failed query below gives nullopt, so
    // callers can tell the two apart.
    read(empty, R"({"stateCode": 0})");
    ASSERT_TRUE(empty.sysMessageList());
    EXPECT_TRUE(empty.sysMessageList()->empty());
    EXPECT_EQ(empty.getResultDict(), (json{{"stateCode", 0}, {"stateDesc", ""}, {"sysMessageList", json::array()}}));

    ProtocolQueryNewSysMessages failed;
    read(failed, R"({"stateCode": 500, "stateDesc": "忙", "sysMessageList": [{"id": 1}]})");
    EXPECT_EQ(failed.stateCode(), 500u);
    EXPECT_EQ(failed.sysMessageList(), std::nullopt);
}

TEST_F(SysMessageMessagesTest, FullListAndPushReadTheirLists) {
    ProtocolGetSysMessage all;
    // Code 3 does not stop the list from being read here, and a missing description stays nullopt.
    read(all, R"({"stateCode": 3, "sysMessages": [{"id": 1, "type": 1, "param": 9}]})");
    EXPECT_EQ(all.stateCode(), 3u);
    EXPECT_EQ(all.stateDesc(), std::nullopt);
    ASSERT_EQ(all.sysMsgArray().size(), 1u);
    EXPECT_EQ(all.sysMsgArray()[0]->paramID, 9);

    ProtocolNotifySysMessage push;
    EXPECT_EQ(push.packageHeader().msgAction, 2);
    read(push, R"({"sysMessages": [{"id": 2}, {"id": 3}]})");
    ASSERT_EQ(push.sysMsgArray().size(), 2u);
    EXPECT_EQ(push.sysMsgArray()[1]->sysMsgID, 3);
    // Reading again replaces the two earlier entries, and an object where an array belongs counts
    // as no entries.
    read(push, R"({"sysMessages": {"id": 2}})");
    EXPECT_TRUE(push.sysMsgArray().empty());

    push.setSessionID("S-1");
    // The push object is also its own reply: it sends state code 0 and the session id, without a
    // message list.
    const test::ReadFrame ack = test::sent(push);
    EXPECT_EQ(ack.header.ptclModelType, 6201u);
    EXPECT_EQ(ack.header.msgAction, 2);
    EXPECT_EQ(ack.body, (json{{"sessionId", "S-1"}, {"stateCode", 0}}));
}

}  // namespace
}  // namespace quenta
