/*
 * Feeds malformed JSON replies to the protocol message classes and checks that reading them
 * neither throws nor yields made-up values. The first test runs a table of readers, one per class,
 * over a list of bad bodies and asks only that nothing is thrown. The other two pin down results:
 * which status codes are accepted or become -1, and what a field holds when its key carries the
 * wrong type. Instances are created for a single parse, so no result depends on an earlier one. A
 * new message class is covered by the first test once it joins the readers and its keys join
 * kReplyKeys.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocalQueryQunMembers.h"
#include "Core/Protocol/ProtocolAddWelcomeMessage.h"
#include "Core/Protocol/ProtocolApplyOrg.h"
#include "Core/Protocol/ProtocolAudioConControl.h"
#include "Core/Protocol/ProtocolAudioConMemberControl.h"
#include "Core/Protocol/ProtocolAuthByOrgAccount.h"
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"
#include "Core/Protocol/ProtocolConversationDismiss.h"
#include "Core/Protocol/ProtocolConversationGroupAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupCreate.h"
#include "Core/Protocol/ProtocolConversationGroupExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"
#include "Core/Protocol/ProtocolConversationModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMembers.h"
#include "Core/Protocol/ProtocolConversationQueryData.h"
#include "Core/Protocol/ProtocolConversationQueryNewMsg.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Protocol/ProtocolConversationSetQunManager.h"
#include "Core/Protocol/ProtocolCountQunMessageByDialogId.h"
#include "Core/Protocol/ProtocolCountQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolCreateActivity.h"
#include "Core/Protocol/ProtocolCreateAudioConference.h"
#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Core/Protocol/ProtocolCreateFavorite.h"
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrgStruct.h"
#include "Core/Protocol/ProtocolCreateSurvey.h"
#include "Core/Protocol/ProtocolDeleteDocument.h"
#include "Core/Protocol/ProtocolDeleteMessageSession.h"
#include "Core/Protocol/ProtocolDeleteOrgMember.h"
#include "Core/Protocol/ProtocolDeleteQunDocuments.h"
#include "Core/Protocol/ProtocolDeleteQunMessages.h"
#include "Core/Protocol/ProtocolDeleteStruct.h"
#include "Core/Protocol/ProtocolDismissOrg.h"
#include "Core/Protocol/ProtocolEndActivity.h"
#include "Core/Protocol/ProtocolExportFavorite.h"
#include "Core/Protocol/ProtocolExportSurvey.h"
#include "Core/Protocol/ProtocolInviteAudioConMember.h"
#include "Core/Protocol/ProtocolJoinActivity.h"
#include "Core/Protocol/ProtocolJoinSurvey.h"
#include "Core/Protocol/ProtocolModifyOrg.h"
#include "Core/Protocol/ProtocolModifyOrgData.h"
#include "Core/Protocol/ProtocolModifyOrgPassword.h"
#include "Core/Protocol/ProtocolModifyStruct.h"
#include "Core/Protocol/ProtocolModifySurveyResultType.h"
#include "Core/Protocol/ProtocolModifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolNotifyAudioConEvent.h"
#include "Core/Protocol/ProtocolNotifyAudioConMemberEvent.h"
#include "Core/Protocol/ProtocolNotifyInstantMessage.h"
#include "Core/Protocol/ProtocolNotifyInstantMessages.h"
#include "Core/Protocol/ProtocolNotifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolQueryActivity.h"
#include "Core/Protocol/ProtocolQueryAudioConById.h"
#include "Core/Protocol/ProtocolQueryAudioConList.h"
#include "Core/Protocol/ProtocolQueryAudioConRecord.h"
#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"
#include "Core/Protocol/ProtocolQueryNewActivity.h"
#include "Core/Protocol/ProtocolQueryNewComment.h"
#include "Core/Protocol/ProtocolQueryNewFavorite.h"
#include "Core/Protocol/ProtocolQueryNoCLientMembers.h"
#include "Core/Protocol/ProtocolQueryOrgData.h"
#include "Core/Protocol/ProtocolQueryOrgEntity.h"
#include "Core/Protocol/ProtocolQueryOrgEntityByOrgLoginName.h"
#include "Core/Protocol/ProtocolQueryOrgMember.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Core/Protocol/ProtocolQueryOrgStruct.h"
#include "Core/Protocol/ProtocolQueryPreAudioCons.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"
#include "Core/Protocol/ProtocolQueryPreDocuments.h"
#include "Core/Protocol/ProtocolQueryPreFavorite.h"
#include "Core/Protocol/ProtocolQueryPreQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"
#include "Core/Protocol/ProtocolQuerySurvey.h"
#include "Core/Protocol/ProtocolQueryUnJoinedActivityIds.h"
#include "Core/Protocol/ProtocolQueryWelcomeMessageList.h"
#include "Core/Protocol/ProtocolRemindActivity.h"
#include "Core/Protocol/ProtocolRemoveFavorite.h"
#include "Core/Protocol/ProtocolRemoveWelcomeMessage.h"
#include "Core/Protocol/ProtocolSaveToMyDocuments.h"
#include "Core/Protocol/ProtocolSendInstantMessage.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// Every key a reply or push of these modules is read from.
const char* const kReplyKeys[] = {
    "stateCode",
    "stateDesc",
    "serverTime",
    "userMessageId",
    "contactInfos",
    "userMessages",
    "count",
    "simpleSmsSendStatusList",
    "userMessage",
    "mute",
    "mobile",
    "qun",
    "qunId",
    "qunMembers",
    "dataItemList",
    "userMessageList",
    "inviterLoginName",
    "loginNames",
    "removedMobiles",
    "sourceLoginName",
    "qunMember",
    "activity",
    "serverSynchTime",
    "activitys",
    "survey",
    "resultType",
    "url",
    "activityIds",
    "favorites",
    "Comment",
    "comments",
    "document",
    "documents",
    "orgEntity",
    "orgStructs",
    "orgMembers",
    "orgModifyStatusList",
    "orgEntitys",
    "orgAdmins",
    "orgStruct",
    "orgStructList",
    "orgMember",
    "orgMemberList",
    "audioCon",
    "audioConList",
    "conMemberList",
    "audioConRecordList",
    "conId",
    "memberId",
    "name",
    "phoneNumber",
    "event",
};

// Bodies of the wrong shape: every key holding one kind of wrong value, lists of bad elements, and
// bodies that are not objects at all.
std::vector<json> hostileBodies() {
    // A value that is wrong for one field can be right for another: a text suits a description but
    // not a list, an empty array suits a list but not a number. 1.5e300 is valid JSON yet far
    // beyond any 64-bit integer, so it reaches code that has to check the range before converting.
    // The last entry is a real array with five unsuitable elements, which exercises the code that
    // walks a list item by item.
    const json wrongValues[] = {
        "text",         -1,
        1.5e300,        true,
        json(),         json::array(),
        json::object(), json::array({json(), 5, "x", json::array(), R"({"id": "abc", "members": 3})"_json})};
    // The first entry is a JSON null behind a valid pointer, which is a different case from
    // handing parseBody() a null pointer. These four plus one body for each of the eight wrong
    // values make twelve bodies in total.
    std::vector<json> bodies = {json(), json::array({1, 2}), "body", 42};
    for (const json& value : wrongValues) {
        json body = json::object();
        // Every key gets the same value in one body, so a single body serves all message classes,
        // whichever keys they read. Keys a class does not know also show that extra content does
        // no harm.
        for (const char* key : kReplyKeys) body[key] = value;
        bodies.push_back(body);
    }
    return bodies;
}

using Reader = std::function<void(const json&)>;

// Reads `body` into a fresh instance with parseBody() and, through a frame, with parse(); the
// newer messages also build their result dictionary.
template <class Message>
Reader reader() {
    // Instances are made anew on each call, so fields left over from one body can neither hide nor
    // cause a failure with the next. The lambda captures nothing, and wrapping it in std::function
    // erases the Message type, which lets readers of unrelated classes share one vector.
    return [](const json& body) {
        Message byBody;
        // Passing the body directly skips the framing, so an exception here comes from reading the
        // fields and not from decoding bytes.
        byBody.parseBody(&body);
        Message byFrame;
        // serviceFrame() packs the body into bytes first, so this path also covers decoding the
        // packet before the fields are read. It uses a second instance because the first already
        // holds what the direct read left in it.
        byFrame.parse(test::serviceFrame(body));
        // The requires test is settled at compile time for each Message: a class without
        // getResultDict() has this branch discarded, and a class that gains the method is picked
        // up with no change here. The call comes after parseBody() so that the dictionary is built
        // from whatever the bad body left behind. Its result is dropped because only the absence
        // of an exception counts.
        if constexpr (requires { byBody.getResultDict(); }) byBody.getResultDict();
    };
}

// Adds nothing to the shared fixture; it exists to give these tests a suite name of their own.
class HostileReplyTest : public test::ManualClockTest {};

// Crosses every reader with every body. No field values are checked, because the right fallback
// differs from class to class; the tests below cover that for chosen classes.
TEST_F(HostileReplyTest, EveryClassReadsBodiesOfTheWrongShapeWithoutFailing) {
    // This list decides which classes are covered, and each entry instantiates reader() for one of
    // them. The order does not matter, as no message instance is shared between entries.
    const std::vector<Reader> readers = {
        reader<ProtocalQueryQunMembers>(),
        reader<ProtocolAddWelcomeMessage>(),
        reader<ProtocolApplyOrg>(),
        reader<ProtocolAudioConControl>(),
        reader<ProtocolAudioConMemberControl>(),
        reader<ProtocolAuthByOrgAccount>(),
        reader<ProtocolBatchCreateOrgMember>(),
        reader<ProtocolConversationDismiss>(),
        reader<ProtocolConversationGroupAddMember>(),
        reader<ProtocolConversationGroupCreate>(),
        reader<ProtocolConversationGroupExit>(),
        reader<ProtocolConversationGroupNotifyAddMember>(),
        reader<ProtocolConversationGroupNotifyCreate>(),
        reader<ProtocolConversationGroupNotifyMemberExit>(),
        reader<ProtocolConversationGroupNotifyRemoveMember>(),
        reader<ProtocolConversationGroupNotifyUpdate>(),
        reader<ProtocolConversationGroupRemoveMember>(),
        reader<ProtocolConversationGroupUpdate>(),
        reader<ProtocolConversationGroupUpdateData>(),
        reader<ProtocolConversationModifyQunMember>(),
        reader<ProtocolConversationNotifyDismiss>(),
        reader<ProtocolConversationNotifyModifyQunMember>(),
        reader<ProtocolConversationNotifyModifyQunMembers>(),
        reader<ProtocolConversationQueryData>(),
        reader<ProtocolConversationQueryNewMsg>(),
        reader<ProtocolConversationQueryPreMsg>(),
        reader<ProtocolConversationSetQunManager>(),
        reader<ProtocolCountQunMessageByDialogId>(),
        reader<ProtocolCountQunMessageByLoginName>(),
        reader<ProtocolCreateActivity>(),
        reader<ProtocolCreateAudioConference>(),
        reader<ProtocolCreateComment>(),
        reader<ProtocolCreateDocument>(),
        reader<ProtocolCreateFavorite>(),
        reader<ProtocolCreateOrModifyOrgMember>(),
        reader<ProtocolCreateOrgStruct>(),
        reader<ProtocolCreateSurvey>(),
        reader<ProtocolDeleteDocument>(),
        reader<ProtocolDeleteMessageSession>(),
        reader<ProtocolDeleteOrgMember>(),
        reader<ProtocolDeleteQunDocuments>(),
        reader<ProtocolDeleteQunMessages>(),
        reader<ProtocolDeleteStruct>(),
        reader<ProtocolDismissOrg>(),
        reader<ProtocolEndActivity>(),
        reader<ProtocolExportFavorite>(),
        reader<ProtocolExportSurvey>(),
        reader<ProtocolInviteAudioConMember>(),
        reader<ProtocolJoinActivity>(),
        reader<ProtocolJoinSurvey>(),
        reader<ProtocolModifyOrg>(),
        reader<ProtocolModifyOrgData>(),
        reader<ProtocolModifyOrgPassword>(),
        reader<ProtocolModifyStruct>(),
        reader<ProtocolModifySurveyResultType>(),
        reader<ProtocolModifyUserMessageBeenRead>(),
        reader<ProtocolNotifyAudioConEvent>(),
        reader<ProtocolNotifyAudioConMemberEvent>(),
        reader<ProtocolNotifyInstantMessage>(),
        reader<ProtocolNotifyInstantMessages>(),
        reader<ProtocolNotifyUserMessageBeenRead>(),
        reader<ProtocolQueryActivity>(),
        reader<ProtocolQueryAudioConById>(),
        reader<ProtocolQueryAudioConList>(),
        reader<ProtocolQueryAudioConRecord>(),
        reader<ProtocolQueryMyPrivilegeOrg>(),
        reader<ProtocolQueryNewActivity>(),
        reader<ProtocolQueryNewComment>(),
        reader<ProtocolQueryNewFavorite>(),
        reader<ProtocolQueryNoCLientMembers>(),
        reader<ProtocolQueryOrgData>(),
        reader<ProtocolQueryOrgEntity>(),
        reader<ProtocolQueryOrgEntityByOrgLoginName>(),
        reader<ProtocolQueryOrgMember>(),
        reader<ProtocolQueryOrgModifiedStatus>(),
        reader<ProtocolQueryOrgStruct>(),
        reader<ProtocolQueryPreAudioCons>(),
        reader<ProtocolQueryPreComment>(),
        reader<ProtocolQueryPreDocuments>(),
        reader<ProtocolQueryPreFavorite>(),
        reader<ProtocolQueryPreQunMessageByLoginName>(),
        reader<ProtocolQuerySmsSendStatus>(),
        reader<ProtocolQuerySurvey>(),
        reader<ProtocolQueryUnJoinedActivityIds>(),
        reader<ProtocolQueryWelcomeMessageList>(),
        reader<ProtocolRemindActivity>(),
        reader<ProtocolRemoveFavorite>(),
        reader<ProtocolRemoveWelcomeMessage>(),
        reader<ProtocolSaveToMyDocuments>(),
        reader<ProtocolSendInstantMessage>(),
        reader<ProtocolVerifyMyOrgPermission>(),
    };
    for (const json& body : hostileBodies()) {
        // The expression printed on a failure is read(body) for every class, so the dumped body is
        // added to show which input was being read. The trace lasts for one pass of the outer
        // loop.
        SCOPED_TRACE(body.dump());
        // EXPECT instead of ASSERT lets the loops go on after an exception, so one run reports all
        // the failing combinations.
        for (const Reader& read : readers) EXPECT_NO_THROW(read(body));
    }
}

// Pins the rule for status codes: a missing code means success (0), a value that is exactly a
// 32-bit signed integer is kept, and anything else becomes -1. Guessing would be harmful because 0
// means success. For example, 4294967296 is 2^32, whose low 32 bits are all zero, so plain
// truncation would turn an unreadable code into a success.
TEST_F(HostileReplyTest, AStateCodeThatCannotBeReadExactlyIsAFailure) {
    const struct {
        // Text is accepted when the whole of it, apart from surrounding spaces, is a number: " 12
        // " gives 12, while "12abc" gives -1 and not 12. A floating value counts if it is whole,
        // so 2.0 passes and 1.5 does not. -2147483649 lies one below the smallest int32_t, and
        // true must not be taken for 1.
        json code;
        int32_t expected;
    } cases[] = {
        {nullptr, 0},       {0, 0},          {"0", 0},           {" 12 ", 12},     {2.0, 2},
        {-3, -3},           {803, 803},      {4294967295u, -1},  {4294967296, -1}, {-2147483649, -1},
        {"abc", -1},        {"12abc", -1},   {"", -1},           {"+0", -1},       {1.5, -1},
        {true, -1},         {json::array(), -1}, {json::object(), -1}, {1e300, -1},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code.dump());
        // The null row stands for a reply without the key, not for a key holding null. The inner
        // braces form a key and value pair, which makes the outer value an object; with a single
        // pair of braces the library would build a two-element array.
        const json body = code.is_null() ? json::object() : json{{"stateCode", code}};
        ProtocolConversationGroupExit leave;  // reads the status as every session-era reply does
        leave.parseBody(&body);
        // The cast makes the comparison signed, so a code held as the unsigned value 4294967295
        // still matches the expected -1.
        EXPECT_EQ(static_cast<int32_t>(leave.stateCode()), expected);
        ProtocolAudioConControl control;  // reads it as every newer reply does
        // The same body goes through a class of the other family, so the two ways of reading a
        // status cannot drift apart unnoticed.
        control.parseBody(&body);
        EXPECT_EQ(static_cast<int32_t>(control.stateCode()), expected);
    }
}

// Shows that a wrong type is treated like a missing value, and that what "missing" looks like
// depends on the class: an unset optional, an empty text, a zero or an empty list.
TEST_F(HostileReplyTest, WrongTypesReadAsAbsentOrEmpty) {
    // One body holds a wrong value for each class below, which picks out its own keys. The
    // stateCode is a valid 0 on purpose: some classes read their data on success only, so a failed
    // state would leave the same empty results without the wrong types ever being looked at.
    const json body = R"({"stateCode": 0, "stateDesc": 5, "qunId": [], "qunMembers": {"a": 1},
        "userMessages": "x", "count": {}, "orgEntitys": [null, 3], "audioConList": 7, "Comment": []})"_json;

    ProtocolConversationGroupAddMember members;
    members.parseBody(&body);
    EXPECT_EQ(members.stateCode(), 0u);
    EXPECT_FALSE(members.stateDesc().has_value());
    EXPECT_EQ(members.resConverGroupID, 0);
    // The list is present but empty, although the key held an object. ASSERT is needed before the
    // dereference, since reading through an unset optional is undefined behaviour.
    ASSERT_TRUE(members.resNewGroupMemberList.has_value());
    EXPECT_TRUE(members.resNewGroupMemberList->empty());

    ProtocolConversationQueryPreMsg history;
    history.parseBody(&body);
    ASSERT_TRUE(history.userMsgList.has_value());
    EXPECT_TRUE(history.userMsgList->empty());

    ProtocolCountQunMessageByDialogId count;
    count.parseBody(&body);
    EXPECT_EQ(count.count, 0);
    // The numeric stateDesc reads as an empty text here, whereas the group message above leaves
    // its optional unset. Callers of the two families therefore have to test for a missing
    // description differently.
    EXPECT_EQ(count.stateDesc(), "");

    ProtocolQueryMyPrivilegeOrg orgs;
    orgs.parseBody(&body);
    ASSERT_TRUE(orgs.orgEntitys.has_value());
    // This value is an array, so the list itself is acceptable, but its elements null and 3 are
    // not objects. They are dropped instead of becoming blank entries.
    EXPECT_TRUE(orgs.orgEntitys->empty());

    ProtocolQueryAudioConList conferences;
    conferences.parseBody(&body);
    EXPECT_TRUE(conferences.audioConList.empty());

    ProtocolCreateComment comment;
    comment.parseBody(&body);
    // The comment object exists even though the key held an array, so the pointer is checked first
    // and then the id inside it is expected to be unset.
    ASSERT_TRUE(comment.comment);
    EXPECT_FALSE(comment.comment->commentID.has_value());
}

}  // namespace
}  // namespace quenta
