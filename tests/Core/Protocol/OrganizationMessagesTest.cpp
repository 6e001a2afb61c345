/*
 * Checks the organisation messages in both directions: what a request writes into its body, and
 * what a reply leaves in the message's fields and in its result dictionary. The request test is
 * one table of factories, codes and expected bodies handed to test::expectRequests. The reply
 * tests feed hand-written JSON through parse(), parseBody() or parseOwnedBody(), then compare
 * getResultDict() with a literal and look at the typed fields. A success and a refusal are told
 * apart throughout: a missing list becomes an empty one on success, whereas a refusal leaves it
 * unset unless the message reads its reply whatever the state.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolApplyOrg.h"
#include "Core/Protocol/ProtocolAuthByOrgAccount.h"
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrgStruct.h"
#include "Core/Protocol/ProtocolDeleteOrgMember.h"
#include "Core/Protocol/ProtocolDeleteStruct.h"
#include "Core/Protocol/ProtocolDismissOrg.h"
#include "Core/Protocol/ProtocolModifyOrg.h"
#include "Core/Protocol/ProtocolModifyOrgData.h"
#include "Core/Protocol/ProtocolModifyOrgPassword.h"
#include "Core/Protocol/ProtocolModifyStruct.h"
#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"
#include "Core/Protocol/ProtocolQueryOrgData.h"
#include "Core/Protocol/ProtocolQueryOrgEntity.h"
#include "Core/Protocol/ProtocolQueryOrgEntityByOrgLoginName.h"
#include "Core/Protocol/ProtocolQueryOrgMember.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Core/Protocol/ProtocolQueryOrgStruct.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// The value lies above the signed 32-bit maximum of 2147483647, so an identifier squeezed through
// an int on its way in or out would no longer compare equal.
constexpr int64_t kOrgId = 4'000'000'001;

// The shape in which list fields hold their records: shared pointers, so a record built in a test
// can be filled first and put into the list afterwards.
template <class Record>
using Records = std::vector<std::shared_ptr<Record>>;

class OrganizationMessagesTest : public test::ManualClockTest {};

// Each row gives a label, a factory for the filled message, the command code and the exact body.
// The bodies are written out in full, so a field that starts to be sent, or one that stops being
// sent, breaks its row. Some rows rely on this to show that a value is left out. A new request
// field therefore needs its key added to the row that sets it.
TEST_F(OrganizationMessagesTest, RequestBodies) {
    test::expectRequests({
        {"14101",
         [] {
             auto m = std::make_unique<ProtocolApplyOrg>();
             m->setSessionId("s-1");
             // The record is created before its fields are written, because the next lines go
             // through this pointer. Only name and contact are set, and the expected orgEntity has
             // just those two keys: unset fields of a nested record are omitted, not sent as null.
             m->orgEntity = std::make_shared<HVModelOrganizaion>();
             m->orgEntity->name = "示例公司";
             m->orgEntity->contact = "王五";
             // The string must reach the body unchanged under "adminPassword"; the message neither
             // encodes nor hashes what it is given.
             m->adminPassword = "cHJvdGVjdGVk";
             return m;
         },
         14101,
         R"({"sessionId": "s-1", "orgEntity": {"name": "示例公司", "contact": "王五"},
             "adminPassword": "cHJvdGVjdGVk"})"_json},
        {"14102 for every organisation",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgModifiedStatus>();
             m->setSessionId("s-1");
             // Another value that needs 64 bits; the body must carry it as a plain JSON number,
             // not as a string.
             m->lastQueryTime = 1'700'000'000'000;
             return m;
         },
         14102, R"({"sessionId": "s-1", "lastQueryTime": 1700000000000})"_json},
        {"14103",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgEntity>();
             m->setSessionId("s-1");
             m->orgIds = std::vector<int64_t>{kOrgId};
             // An explicit zero is still sent. The last row of the table builds the same message
             // without this call and expects the key to be absent, so zero and unset must stay
             // distinct; a test for "non-zero" in place of "has a value" would break this row.
             m->lastQueryTime = 0;
             return m;
         },
         14103, R"({"sessionId": "s-1", "orgIds": [4000000001], "lastQueryTime": 0})"_json},
        {"14104 first page: no greatest identifier",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgStruct>();
             m->setSessionId("s-1");
             m->orgIds = std::vector<int64_t>{kOrgId};
             // With maxOrgStructId left unset its key must be missing altogether. The next row
             // sets it and is otherwise the same, so the pair pins down the one difference between
             // a first page and a later one.
             m->count = 2000;
             return m;
         },
         14104, R"({"sessionId": "s-1", "orgIds": [4000000001], "count": 2000})"_json},
        {"14104 next page",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgStruct>();
             m->setSessionId("s-1");
             m->orgIds = std::vector<int64_t>{kOrgId};
             m->count = 2000;
             // 5000002000 does not fit in 32 bits even unsigned, so the paging position has to be
             // 64 bits wide as well as the organisation's identifier.
             m->maxOrgStructId = 5'000'002'000;
             return m;
         },
         14104, R"({"sessionId": "s-1", "orgIds": [4000000001], "count": 2000, "maxOrgStructId": 5000002000})"_json},
        {"14105",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgMember>();
             m->setSessionId("s-1");
             // Two identifiers of very different size check that the list is written as a JSON
             // array in the order given.
             m->orgIds = std::vector<int64_t>{kOrgId, 2};
             m->count = 2000;
             m->maxOrgMemberId = 17;
             return m;
         },
         14105, R"({"sessionId": "s-1", "orgIds": [4000000001, 2], "count": 2000, "maxOrgMemberId": 17})"_json},
        {"14106",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgEntityByOrgLoginName>();
             m->setSessionId("s-1");
             m->loginNames = std::vector<std::string>{"admin@example"};
             return m;
         },
         14106, R"({"sessionId": "s-1", "loginNames": ["admin@example"]})"_json},
        {"14107 the session alone",
         [] {
             auto m = std::make_unique<ProtocolQueryMyPrivilegeOrg>();
             m->setSessionId("s-1");
             return m;
         },
         14107, R"({"sessionId": "s-1"})"_json},
        {"14108",
         [] {
             auto m = std::make_unique<ProtocolCreateOrgStruct>();
             m->setSessionId("s-1");
             m->name = "研发部";
             // The parent's identifier, the organisation's and the sequence number are separate
             // numeric fields with different values here, so two of them swapped in the body would
             // show.
             m->parentId = 10;
             m->orgId = kOrgId;
             m->seq = 3;
             return m;
         },
         14108, R"({"sessionId": "s-1", "name": "研发部", "parentId": 10, "orgId": 4000000001, "seq": 3})"_json},
        {"14109",
         [] {
             auto m = std::make_unique<ProtocolModifyStruct>();
             m->setSessionId("s-1");
             m->orgStruct = std::make_shared<HVModelOrganizationStruct>();
             // The record's member names differ from its keys: structID is written as "id" and
             // orgID as "orgId".
             m->orgStruct->structID = 11;
             m->orgStruct->orgID = kOrgId;
             m->orgStruct->name = "测试部";
             // This value is set, yet the expected body has no "code" key: the record does not
             // send it. Dropping the line would leave the row passing but no longer checking that.
             m->orgStruct->code = "0001";
             return m;
         },
         14109, R"({"sessionId": "s-1", "orgStruct": {"id": 11, "orgId": 4000000001, "name": "测试部"}})"_json},
        {"14110",
         [] {
             auto m = std::make_unique<ProtocolDeleteStruct>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             // The identifiers travel as bare numbers under "orgStructIdList", not as records with
             // an "id".
             m->orgStructIdList = std::vector<int64_t>{11, 12};
             return m;
         },
         14110, R"({"sessionId": "s-1", "orgId": 4000000001, "orgStructIdList": [11, 12]})"_json},
        {"14111 never sends orgStructList",
         [] {
             auto m = std::make_unique<ProtocolCreateOrModifyOrgMember>();
             m->setSessionId("s-1");
             m->action = 1;
             m->orgMember = std::make_shared<HVModelOrganizationMember>();
             m->orgMember->setMemberID(21);
             m->orgMember->setMobile("13900000002");
             m->parentIdList = std::vector<int64_t>{11};
             // One record is put in so that the check means something: with the field unset, the
             // key would be missing anyway. The parents are sent through parentIdList instead.
             m->orgStructList = Records<HVModelOrganizationStruct>{std::make_shared<HVModelOrganizationStruct>()};
             return m;
         },
         14111,
         R"({"sessionId": "s-1", "action": 1, "orgMember": {"id": 21, "mobile": "13900000002"},
             "parentIdList": [11]})"_json},
        {"14112",
         [] {
             auto m = std::make_unique<ProtocolDeleteOrgMember>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             m->orgMemberIdList = std::vector<int64_t>{21};
             return m;
         },
         14112, R"({"sessionId": "s-1", "orgId": 4000000001, "orgMemberIdList": [21]})"_json},
        {"14114",
         [] {
             auto m = std::make_unique<ProtocolAuthByOrgAccount>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             // Here the field goes out under its own name, "password". The 14122 row fills a field
             // of the same name and expects another key, so the mapping belongs to each message
             // and cannot be shared by field name.
             m->password = "cHJvdGVjdGVk";
             m->orgLoginName = "admin@example";
             return m;
         },
         14114,
         R"({"sessionId": "s-1", "orgId": 4000000001, "password": "cHJvdGVjdGVk",
             "orgLoginName": "admin@example"})"_json},
        {"14115",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgData>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             m->dataItemNames = std::vector<std::string>{"visibleFlag", "orgMgrSwitch"};
             return m;
         },
         14115, R"({"sessionId": "s-1", "orgId": 4000000001, "dataItemNames": ["visibleFlag", "orgMgrSwitch"]})"_json},
        {"14116",
         [] {
             auto m = std::make_unique<ProtocolModifyOrgData>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             // The item is filled through a shared pointer and then listed. Its name and value
             // fields are written as "itemName" and "itemValue", the same keys that the data
             // query's reply uses in the next test.
             auto item = std::make_shared<HVPTModelDataItem>();
             item->name = "visibleFlag";
             // The value is text, so "1" must stay a quoted string in the body and not turn into a
             // number.
             item->value = "1";
             m->dataItemList = Records<HVPTModelDataItem>{item};
             return m;
         },
         14116,
         R"({"sessionId": "s-1", "orgId": 4000000001,
             "dataItemList": [{"itemName": "visibleFlag", "itemValue": "1"}]})"_json},
        {"14120",
         [] {
             auto m = std::make_unique<ProtocolVerifyMyOrgPermission>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             m->permissionCode = "ORG-P-STRUCT-MGR";
             return m;
         },
         14120, R"({"sessionId": "s-1", "orgId": 4000000001, "permissionCode": "ORG-P-STRUCT-MGR"})"_json},
        {"14121",
         [] {
             auto m = std::make_unique<ProtocolBatchCreateOrgMember>();
             m->setSessionId("s-1");
             // No identifier is given to the new member, and the expected record holds "name"
             // alone: an unset memberID must not appear as 0 or null.
             auto member = std::make_shared<HVModelOrganizationMember>();
             member->setName("赵六");
             m->orgMemberList = Records<HVModelOrganizationMember>{member};
             m->parentIdList = std::vector<int64_t>{11};
             return m;
         },
         14121, R"({"sessionId": "s-1", "orgMemberList": [{"name": "赵六"}], "parentIdList": [11]})"_json},
        {"14122 the new password under newPassword, the login name left out",
         [] {
             auto m = std::make_unique<ProtocolModifyOrgPassword>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             // The old password keeps its field name as its key, and only the other one is
             // renamed. The two strings differ, so swapping them would be noticed.
             m->oldPassword = "b2xk";
             m->password = "bmV3";
             return m;
         },
         14122, R"({"sessionId": "s-1", "orgId": 4000000001, "oldPassword": "b2xk", "newPassword": "bmV3"})"_json},
        {"14123",
         [] {
             auto m = std::make_unique<ProtocolDismissOrg>();
             m->setSessionId("s-1");
             m->orgId = kOrgId;
             return m;
         },
         14123, R"({"sessionId": "s-1", "orgId": 4000000001})"_json},
        {"14124",
         [] {
             auto m = std::make_unique<ProtocolModifyOrg>();
             m->setSessionId("s-1");
             m->orgEntity = std::make_shared<HVModelOrganizaion>();
             // The identifier and the one field set beside it are all that is sent; nothing is
             // filled in for the fields left alone.
             m->orgEntity->orgID = kOrgId;
             m->orgEntity->homepage = "https://example.test";
             return m;
         },
         14124, R"({"sessionId": "s-1", "orgEntity": {"id": 4000000001, "homepage": "https://example.test"}})"_json},
        {"14103 with nothing set: the session alone",
         [] {
             auto m = std::make_unique<ProtocolQueryOrgEntity>();
             m->setSessionId("s-1");
             return m;
         },
         14103, R"({"sessionId": "s-1"})"_json},
    });
}

// Replies are read and compared twice over, as the dictionary handed to callers and as typed
// fields, because the two can differ: in the key used, in what is left out, and in whether a value
// is reported at all.
TEST_F(OrganizationMessagesTest, ResultDictionaries) {
    ProtocolApplyOrg applied;
    // This reply goes through parse() as a whole frame, while the others in this test hand their
    // body straight to parseBody(). Both the frame's path and the body's path are thereby covered.
    applied.parse(test::serviceFrame(R"({"stateCode": 0, "stateDesc": "ok",
        "orgEntity": {"id": 4000000001, "name": "示例公司"},
        "orgStructs": [{"id": 3, "name": "总部"}, {"id": 1, "name": "研发部"}, {"id": 2, "name": "测试部"}],
        "orgMembers": [{"id": 21, "mobile": "13900000002"}]})"_json));
    EXPECT_EQ(applied.getResultDict(), R"({"stateCode": 0, "stateDesc": "ok",
        "orgEntity": {"id": 4000000001, "name": "示例公司"},
        "orgStructs": [{"id": 3, "name": "总部"}, {"id": 1, "name": "研发部"}, {"id": 2, "name": "测试部"}],
        "orgMembers": [{"id": 21, "mobile": "13900000002"}]})"_json);
    EXPECT_EQ(applied.orgEntity->orgID, kOrgId);
    ASSERT_EQ(applied.orgStructs->size(), 3u);  // in the reply's order
    // The reply lists the identifiers 3, 1, 2. A list sorted by identifier would start with 1, so
    // these three lines fail if anything reorders it.
    EXPECT_EQ((*applied.orgStructs)[0]->structID, 3);
    EXPECT_EQ((*applied.orgStructs)[1]->structID, 1);
    EXPECT_EQ((*applied.orgStructs)[2]->structID, 2);
    EXPECT_EQ((*applied.orgMembers)[0]->mobile(), "13900000002");

    // The administrators come under "orgAdmins" and are returned under "orgEntitys".
    ProtocolQueryOrgEntityByOrgLoginName admins;
    // The body is a named object because parseBody() takes its address. The second administrator
    // has only a login name, and the result must repeat just that, with no empty "name" or
    // "orgEntity" added.
    const json adminReply = R"({"stateCode": 0, "orgAdmins": [
        {"loginName": "admin@example", "name": "管理员", "orgEntity": {"id": 4000000001}},
        {"loginName": "boss@example"}]})"_json;
    admins.parseBody(&adminReply);
    // The reply has no "stateDesc", yet the dictionary has one: a missing description is reported
    // as an empty string, while most missing record fields are simply omitted.
    EXPECT_EQ(admins.getResultDict(), R"({"stateCode": 0, "stateDesc": "", "orgEntitys": [
        {"loginName": "admin@example", "name": "管理员", "orgEntity": {"id": 4000000001}},
        {"loginName": "boss@example"}]})"_json);
    // The list is optional, so its presence and its size are asserted before elements are
    // dereferenced; a failed assertion ends the test here instead of reading a list that is not
    // there.
    ASSERT_TRUE(admins.orgEntitys.has_value());
    ASSERT_EQ(admins.orgEntitys->size(), 2u);
    EXPECT_EQ((*admins.orgEntitys)[0]->loginName, "admin@example");
    EXPECT_EQ((*admins.orgEntitys)[0]->orgEntity->orgID, kOrgId);
    EXPECT_EQ((*admins.orgEntitys)[1]->loginName, "boss@example");

    ProtocolQueryOrgModifiedStatus status;
    // The flags are mixed, 1, 0 and 1, so that the zero shows up too: "isStructModified" has to be
    // kept in the dictionary as 0 and not dropped as if it were unset.
    const json statusReply = R"({"stateCode": 0, "serverTime": 1700000000123, "orgModifyStatusList": [
        {"orgId": 4000000001, "isEntityModified": 1, "isStructModified": 0, "isMemberModified": 1}]})"_json;
    status.parseBody(&statusReply);
    EXPECT_EQ(status.getResultDict(), R"({"stateCode": 0, "stateDesc": "", "serverTime": 1700000000123,
        "orgModifyStatusList": [{"orgId": 4000000001, "isEntityModified": 1, "isStructModified": 0,
        "isMemberModified": 1}]})"_json);
    EXPECT_EQ(status.serverTime, 1700000000123);
    ASSERT_EQ(status.orgModifyStatusList->size(), 1u);
    EXPECT_EQ((*status.orgModifyStatusList)[0]->orgID, kOrgId);
    EXPECT_EQ((*status.orgModifyStatusList)[0]->isMemberModified, 1);
    // A successful reply without "serverTime" leaves that key out; a missing list is empty.
    ProtocolQueryOrgModifiedStatus withoutTime;
    // This smallest successful reply is used again further down for the structure creation, so
    // adding a key to it would change both checks.
    const json bare = R"({"stateCode": 0})"_json;
    withoutTime.parseBody(&bare);
    EXPECT_EQ(withoutTime.getResultDict(), R"({"stateCode": 0, "stateDesc": "", "orgModifyStatusList": []})"_json);

    // The batch creation keeps its results in its fields only.
    ProtocolBatchCreateOrgMember batch;
    const json batchReply = R"({"stateCode": 0, "orgStructList": [{"id": 11}], "orgMemberList": [{"id": 21}]})"_json;
    batch.parseBody(&batchReply);
    // Although the reply has two lists, the dictionary holds the state alone. Callers that want
    // the created records must read orgStructList and orgMemberList from the message.
    EXPECT_EQ(batch.getResultDict(), R"({"stateCode": 0, "stateDesc": ""})"_json);
    ASSERT_EQ(batch.orgStructList->size(), 1u);
    EXPECT_EQ((*batch.orgMemberList)[0]->memberID(), 21);

    // A record result the reply lacks is an empty object, as its field is an empty record.
    ProtocolCreateOrgStruct created;
    created.parseBody(&bare);
    EXPECT_EQ(created.getResultDict(), R"({"stateCode": 0, "stateDesc": "", "orgStruct": {}})"_json);
    ASSERT_TRUE(created.orgStruct);
    // The record exists but its identifier is unset, not 0, so a caller can tell that the reply
    // named no structure.
    EXPECT_FALSE(created.orgStruct->structID.has_value());

    ProtocolQueryOrgData data;
    const json dataReply = R"({"stateCode": 0, "dataItemList": [{"itemName": "visibleFlag", "itemValue": "0"}]})"_json;
    data.parseBody(&dataReply);
    EXPECT_EQ((*data.dataItemList)[0]->value, "0");
    // Only the list is compared here. It comes back under the reply's own keys, not under the
    // record's field names.
    EXPECT_EQ(data.getResultDict()["dataItemList"], R"([{"itemName": "visibleFlag", "itemValue": "0"}])"_json);
}

// The request object hands a reply's body over instead of lending it: the results then move out of
// the body. They must hold the same whichever way the body came, for the elements that are kept and
// for those that are dropped; and the dictionary handed over leaves the state alone.
TEST_F(OrganizationMessagesTest, AnOwnedBodyReadsAsALentOne) {
    // The factory returns the common base, so one loop can drive messages of different classes. It
    // is called twice per row, giving each way of reading a fresh instance with no results left
    // from the other. Both ways must give the same results.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ProtocolOrgBase>()> make;
        json reply;
        json results;
    };
    // The order matters: cases[2] is used by position after the loop, so a row inserted before it
    // would change what is checked there. In the first row six elements shrink to two, since 7,
    // null, "x" and [] are not objects. A wrong type counts as missing: an object in place of a
    // list gives [], and a string in place of a record gives {}. The last row's body is an array,
    // and it reads as state 0 with an empty list.
    const std::vector<Case> cases{
        {"a page with elements that are not objects", [] { return std::make_unique<ProtocolQueryOrgStruct>(); },
         R"({"stateCode": 0, "orgStructs": [{"id": 3}, 7, null, "x", {"id": 1, "parentId": 3}, []]})"_json,
         R"({"stateCode": 0, "stateDesc": "", "orgStructs": [{"id": 3}, {"id": 1, "parentId": 3}]})"_json},
        {"a list that is not a list", [] { return std::make_unique<ProtocolQueryOrgMember>(); },
         R"({"stateCode": 0, "orgMembers": {"id": 21}})"_json,
         R"({"stateCode": 0, "stateDesc": "", "orgMembers": []})"_json},
        {"a record of the wrong type beside two lists", [] { return std::make_unique<ProtocolApplyOrg>(); },
         R"({"stateCode": 0, "stateDesc": "ok", "orgEntity": "示例公司", "orgStructs": [{"id": 3}],
             "orgMembers": [{"id": 21}, 5]})"_json,
         R"({"stateCode": 0, "stateDesc": "ok", "orgEntity": {}, "orgStructs": [{"id": 3}],
             "orgMembers": [{"id": 21}]})"_json},
        {"a list and a number", [] { return std::make_unique<ProtocolQueryOrgModifiedStatus>(); },
         R"({"stateCode": 0, "serverTime": 17, "orgModifyStatusList": [{"orgId": 4000000001}]})"_json,
         R"({"stateCode": 0, "stateDesc": "", "serverTime": 17, "orgModifyStatusList": [{"orgId": 4000000001}]})"_json},
        {"a refusal read whatever the state", [] { return std::make_unique<ProtocolCreateOrModifyOrgMember>(); },
         R"({"stateCode": 8, "orgMember": {"id": 21}, "orgStructList": [{"id": 11}, false]})"_json,
         R"({"stateCode": 8, "stateDesc": "", "orgMember": {"id": 21}, "orgStructList": [{"id": 11}]})"_json},
        {"a body that is not an object", [] { return std::make_unique<ProtocolQueryOrgEntity>(); }, json::array(),
         R"({"stateCode": 0, "stateDesc": "", "orgEntitys": []})"_json},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lent = c.make();
        lent->parseBody(&c.reply);
        EXPECT_EQ(lent->getResultDict(), c.results);
        const auto owned = c.make();
        // The row is const, so the table keeps its reply whatever the message does with the body
        // it receives; the check after the loop depends on that.
        owned->parseOwnedBody(c.reply);
        EXPECT_EQ(owned->getResultDict(), c.results);
        // The order of these calls is fixed. getResultDict() can be asked first because it leaves
        // the results in place; takeResultDict() gives them away, so a getResultDict() after it
        // finds only the code and the description.
        EXPECT_EQ(owned->takeResultDict(), c.results);
        // The state is taken from the expected results, so every row has to contain both keys: on
        // a const json, operator[] requires the key to exist.
        const json state{{"stateCode", c.results["stateCode"]}, {"stateDesc", c.results["stateDesc"]}};
        EXPECT_EQ(owned->getResultDict(), state);
    }
    // The records are read before their key is handed to the results.
    ProtocolApplyOrg applied;
    // A message of the concrete class is needed here, because the typed lists cannot be reached
    // through the base pointer used in the loop. In this reply "orgMembers" is [{"id": 21}, 5], so
    // one member remains after the number is dropped.
    applied.parseOwnedBody(cases[2].reply);
    ASSERT_EQ(applied.orgStructs->size(), 1u);
    EXPECT_EQ((*applied.orgStructs)[0]->structID, 3);
    ASSERT_EQ(applied.orgMembers->size(), 1u);
    EXPECT_EQ((*applied.orgMembers)[0]->memberID(), 21);
}

// A state other than 0 normally stops the reading after the code and the description, even if the
// reply carries results; the exception is shown further down.
TEST_F(OrganizationMessagesTest, RefusalsReadOnlyTheState) {
    // Both lists are present so that the same refusal can serve two message classes. Each would
    // find its own key filled, and ignoring it is therefore a decision based on the state and not
    // on missing data.
    const json refused = R"({"stateCode": 5, "orgEntitys": [{"id": 1}], "orgStructs": [{"id": 2}]})"_json;
    ProtocolQueryOrgEntity entities;
    entities.parseBody(&refused);
    EXPECT_EQ(entities.stateCode(), 5u);
    EXPECT_EQ(entities.stateDesc(), "");
    // Unset, not empty: this is how a caller tells a refused query from a successful one that
    // found nothing.
    EXPECT_FALSE(entities.orgEntitys.has_value());
    EXPECT_EQ(entities.getResultDict(), R"({"stateCode": 5, "stateDesc": ""})"_json);

    // A refusal read by an instance that read a success before forgets the earlier results.
    ProtocolQueryOrgStruct structs;
    const json page = R"({"stateCode": 0, "orgStructs": [{"id": 2}]})"_json;
    structs.parseBody(&page);
    // The order of the two reads is the point: reading the page second would leave its structure
    // in the dictionary.
    structs.parseBody(&refused);
    EXPECT_EQ(structs.getResultDict(), R"({"stateCode": 5, "stateDesc": ""})"_json);

    // The member editor's reply is read whatever the state.
    ProtocolCreateOrModifyOrgMember member;
    const json memberReply = R"({"stateCode": 8, "stateDesc": "手机号已存在", "orgMember": {"id": 21},
        "orgStructList": [{"id": 11}, {"id": 12}]})"_json;
    member.parseBody(&memberReply);
    EXPECT_EQ(member.stateCode(), 8u);
    // State 8 comes with a member and two structures, and all of them must be available. Applying
    // the general rule for refusals to this message would leave its fields without them.
    EXPECT_EQ(member.orgMember->memberID(), 21);
    ASSERT_TRUE(member.orgStructList.has_value());
    EXPECT_EQ(member.orgStructList->size(), 2u);

    // A successful reply without its list gives an empty list.
    ProtocolQueryMyPrivilegeOrg privileged;
    const json bare = R"({"stateCode": 0})"_json;
    privileged.parseBody(&bare);
    // Both checks are needed: an unset list would also hold no elements, but here it has to be
    // present and empty.
    ASSERT_TRUE(privileged.orgEntitys.has_value());
    EXPECT_TRUE(privileged.orgEntitys->empty());
    EXPECT_EQ(privileged.getResultDict(), R"({"stateCode": 0, "stateDesc": "", "orgEntitys": []})"_json);
}

}  // namespace
}  // namespace quenta
