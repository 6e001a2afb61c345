/*
 * Tests messages built on ProtocolBaseEx by packing them and parsing the bytes again, so the
 * checks see what really went out. A sample request fills its body from optional fields when
 * packed. The other tests cover the sequence number, which may be given before or after packing,
 * and the reply status, which parse takes from the body. The clock stands still, so frames packed
 * separately can be compared byte for byte.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/BodyFields.h"
#include "Core/Network/ProtocolBaseEx.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// A request in the style of the newer message classes, with three optional fields.
class SampleRequest : public ProtocolBaseEx {
public:
    std::optional<std::string> name;
    std::optional<int64_t> groupId;
    std::optional<std::string> remark;

    SampleRequest() {
        packageHeader().ptclModelType = 9105;
        packageHeader().msgAction = 1;
    }
    // The fields have to be in the body before the base class packs it, since that call turns the
    // body into the frame. An empty optional leaves no key at all, not a null.
    void pack() override {
        nlohmann::json& body = genBody();
        BodyFields::put(body, "name", name);
        BodyFields::put(body, "groupId", groupId);
        BodyFields::put(body, "remark", remark);
        ProtocolBaseEx::pack();
    }
};

class ProtocolMessageTest : public test::ManualClockTest {
protected:
    // Sends the body through a real frame and returns a copy, as the packet ends with this call. A
    // frame without a body gives a null JSON value, which equals none of the expected objects.
    static nlohmann::json sentBody(ProtocolBase& message) {
        message.pack();
        ProtocolBase packet;
        packet.parse(message.packingData());
        return packet.body() ? *packet.body() : nlohmann::json();
    }
};

TEST_F(ProtocolMessageTest, UnsetFieldsAreLeftOutAndLaterOnesStillWritten) {
    SampleRequest request;
    request.setSessionId("s-1");
    request.name = "团队";
    request.remark = "after the gap";
    // sessionId appears although SampleRequest does not write it: the base class adds it, and
    // leaves it out when none was set.
    EXPECT_EQ(sentBody(request), (nlohmann::json{{"sessionId", "s-1"}, {"name", "团队"}, {"remark", "after the gap"}}));

    SampleRequest withoutSession;
    withoutSession.groupId = 42;
    EXPECT_EQ(sentBody(withoutSession), (nlohmann::json{{"groupId", 42}}));
}

TEST_F(ProtocolMessageTest, SequenceNumberOfRequestAndOfParsedReply) {
    SampleRequest request;
    request.setHeaderSeq(513);
    request.pack();
    EXPECT_EQ(request.getHeaderSeq(), 513);
    EXPECT_EQ(request.packageHeader().seq, 513);

    ProtocolBase reply;
    reply.setHeaderSeq(9);
    reply.packageHeader().ptclModelType = 9105;
    reply.pack();
    // Parsing into the request itself replaces its number, 513, with the 9 of the frame.
    request.parse(reply.packingData());
    EXPECT_EQ(request.getHeaderSeq(), 9);
    EXPECT_TRUE(request.isValidPtcl());
}

// The sender numbers a request after it was packed: the frame must then be the one packed with that
// number, for a plain body, a compressed body and a frame with an attachment (joined before and
// after the number is given).
TEST_F(ProtocolMessageTest, ANumberGivenAfterPackingGivesTheFramePackedWithIt) {
    struct Case {
        const char* name;
        std::string remark;
        std::optional<Bytes> attachment;
    };
    const Case cases[] = {
        {"plain", "short", std::nullopt},
        {"compressed", std::string(2 * ProtocolBase::kPlainBodyMaxLength, 'r'), std::nullopt},
        {"attachment", "short", Bytes(1000, 0xa5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleRequest numberedFirst;
        SampleRequest numberedLast;
        for (SampleRequest* request : {&numberedFirst, &numberedLast}) {
            request->remark = c.remark;
            request->setAttachData(c.attachment);
        }
        // The two bytes of 0xBEEF differ and neither is zero, so swapped or half-written bytes
        // would show.
        numberedFirst.setHeaderSeq(0xBEEF);
        numberedFirst.pack();
        numberedLast.pack();
        // A copy taken before the number is given: the joined frame has been asked for once by
        // then, and a later setHeaderSeq must still reach it.
        const Bytes unnumbered = numberedLast.packingData();
        numberedLast.setHeaderSeq(0xBEEF);

        EXPECT_EQ(numberedLast.packingData(), numberedFirst.packingData());
        EXPECT_NE(numberedLast.packingData(), unnumbered);
        Bytes pieces;
        for (const ByteView piece : numberedLast.packedPieces()) {
            pieces.insert(pieces.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(pieces, numberedFirst.packingData());
        ProtocolBase packet;
        packet.parse(numberedLast.packingData());
        EXPECT_EQ(packet.getHeaderSeq(), 0xBEEF);
    }
}

TEST_F(ProtocolMessageTest, ReplyStatusReading) {
    struct Case {
        std::optional<nlohmann::json> body;
        uint32_t code;
        std::string desc;
    };
    const Case cases[] = {
        {nlohmann::json{{"stateCode", 0}, {"stateDesc", "ok"}}, 0, "ok"},
        {nlohmann::json{{"stateCode", 803}, {"stateDesc", "资源不存在"}}, 803, "资源不存在"},
        // A code that cannot be read exactly is a failure, never a success.
        {nlohmann::json{{"stateCode", "12abc"}}, static_cast<uint32_t>(-1), ""},
        {nlohmann::json{{"stateCode", 3.9}, {"stateDesc", 5}}, static_cast<uint32_t>(-1), ""},
        {nlohmann::json::object(), 0, ""},
        {std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        ProtocolBaseEx reply;
        // Old values go in first, so a field that parseBody left alone would show. 3.9 must not be
        // cut to 3, nor "12abc" read as 12: both give 4294967295, while a missing code or a
        // missing body gives 0.
        reply.setStateCode(77);
        reply.setStateDesc("stale");
        reply.parseBody(c.body ? &*c.body : nullptr);
        EXPECT_EQ(reply.stateCode(), c.code) << (c.body ? c.body->dump() : "none");
        EXPECT_EQ(reply.stateDesc(), c.desc) << (c.body ? c.body->dump() : "none");
        EXPECT_EQ(reply.getResultDict(), (nlohmann::json{{"stateCode", c.code}, {"stateDesc", c.desc}}));
    }
}

TEST_F(ProtocolMessageTest, ParseReadsTheStatusOfTheFrame) {
    ProtocolBase reply;
    reply.setBody({{"stateCode", 1}, {"stateDesc", "没有权限"}});
    reply.pack();
    ProtocolBaseEx parsed;
    // parse alone has to fill the status, without a call to parseBody from the test.
    parsed.parse(reply.packingData());
    EXPECT_EQ(parsed.stateCode(), 1u);
    EXPECT_EQ(parsed.stateDesc(), "没有权限");
}

}  // namespace
}  // namespace quenta
