// Every record reader against bodies of the wrong shape: fields read as absent or default, and
// nothing throws.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelSmsSendStatus.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Model/HVModelURLContent.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/UnicodeText.h"
#include "tests/Core/Model/InMemoryModelLookups.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

class RecordBadInputTest : public test::ModelLookupsTest {};

TEST_F(RecordBadInputTest, NoReaderThrowsOnBodiesOfTheWrongShape) {
    HVSettings::getInstance()->setLoginMobileNumber("13800000000");
    // The bodies go from scalars through lists to objects whose known keys hold values of the
    // wrong type. The numbers sit at the edges: -9223372036854775808 is the lowest int64_t,
    // 18446744073709551615 is the highest uint64_t and fits no signed field, and 1.5e300 is beyond
    // every integer type.
    const char* const bodies[] = {
        "null", "true", "-9223372036854775808", "18446744073709551615", "1.5e300", "\"text\"", "[]",
        "[null, 1, \"x\", [], {}]", "{}",
        R"({"id": 18446744073709551615, "type": -9223372036854775808, "status": 1e300, "conId": 1,
            "memberId": 9223372036854775807, "sendTime": -1.5})",
        R"({"members": [[], 1, null, {"members": 5, "name": {"a": 1}}], "conMemberList": [null, "x", {"id": {}}]})",
        R"({"contactInfos": [[["x"]], null, {"value": null}, {"value": ["y"]}], "messageType": 1, "dialogId": []})",
        R"({"message": "====", "dialogId": "Qun-", "direction": 1, "contactInfos": [{}]})",
        R"({"message": "/w==", "param": {"deep": [1, {"a": "\u0000"}]}, "fromCard": [[[]]], "type": 1})",
        R"({"img": {}, "type": "258", "flag": [1], "title": null, "link": false, "summary": 0})",
        R"({"qun_id": "1", "message_id": {}, "receiver": 13800000000, "name": "", "loginName": ""})",
    };
    for (const char* text : bodies) {
        // Parsing stays outside EXPECT_NO_THROW, so each text must be valid JSON in itself; a typo
        // would end the test with a parse exception instead of counting against a reader.
        const Json body = Json::parse(text);
        // Fresh records for each body keep a field set by one text from hiding what the next text
        // leaves unset.
        HVModelMessage message;
        HVModelMessageGroup group;
        HVModelMessageGroupMember member;
        HVModelDocument document;
        HVModelFavorite favorite;
        HVModelSysMessage systemMessage;
        HVModelURLContent content;
        HVModelSmsSendStatus status;
        HVModelAudioConference conference;
        HVModelAudioConferenceMember participant;
        HVModelAudioConferenceRecord record;
        // The packers run on whatever the readers left, so half-filled records must still pack.
        // dump() is part of the check: nlohmann::json throws from it when a string is not valid
        // UTF-8, so a packed field holding raw bytes would show up here.
        EXPECT_NO_THROW({
            message.parseJsonData(body);
            group.parseJsonData(body);
            member.parseJsonData(body);
            document.parseJsonData(body);
            favorite.parseJsonData(body);
            systemMessage.parseJsonData(body);
            content.parseJsonData(body);
            status.parseJsonData(body);
            conference.parseJsonData(body);
            participant.parseJsonData(body);
            record.parseJsonData(body);
            message.packJsonData().dump();
            group.packJsonData().dump();
            document.packJsonData().dump();
            conference.packJsonData().dump();
            record.packJsonData().dump();
            conference.numOfOnlineMember();
            member.keywordHasInCapital("zs");
        }) << text;
        // Defaults are checked for object bodies alone. The empty object comes through here too,
        // so they must be filled in even when no key is present, while null or a list only has to
        // pass without throwing.
        if (body.is_object()) {
            EXPECT_TRUE(UnicodeText::isValidUtf8(message.msgText.value_or(""))) << text;  // never undecodable text
            EXPECT_TRUE(message.state && message.status) << text;
            EXPECT_TRUE(group.type.has_value()) << text;
        }
    }
}

}  // namespace
}  // namespace quenta
