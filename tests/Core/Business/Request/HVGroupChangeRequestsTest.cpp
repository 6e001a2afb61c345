/*
 * Checks the requests that change a group or its messages, from creation and membership to roles,
 * settings, pictures, welcome messages and deletions. A test runs a request to its outcome and
 * then compares what the delegate heard, which frames the service received, and what the local
 * store or the service's desks now hold. Where a refusal or a malformed answer is needed, the test
 * scripts it for one command with service.on before starting the request. The deletion tests also
 * replace the message services with a recording version, so that local removals and updates can be
 * seen.
 */
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVAddQunMembersRequest.h"
#include "Core/Business/Request/HVAddWelcomeMessageRequest.h"
#include "Core/Business/Request/HVConverGroupUpdateRequest.h"
#include "Core/Business/Request/HVCreateQunRequest.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Business/Request/HVExitQunRequest.h"
#include "Core/Business/Request/HVModifyConverGroupMemberRequest.h"
#include "Core/Business/Request/HVSetQunManagerRequest.h"
#include "Core/Business/Request/UpdateConverGroupRequest.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Platform/UIKit/PNGCodec.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"
#include "tests/Core/Business/ScopedServices.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Members = std::vector<std::shared_ptr<HVModelMessageGroupMember>>;

// Builds a record in memory without storing it. The name is derived from the login name, so
// 13700000001 is named n13700000001. Leaving out the role code gives a record with none, which is
// different from an empty one.
std::shared_ptr<HVModelMessageGroupMember> member(const std::string& loginName, std::optional<std::string> roleCode = {}) {
    auto record = std::make_shared<HVModelMessageGroupMember>();
    record->setLoginName(loginName);
    record->setName("n" + loginName);
    record->setRoleCode(std::move(roleCode));
    return record;
}

class GroupChangeRequestsTest : public SignedInRequestFixture {
protected:
    // Looks the group up through a new manager object on each call. The result is null when the
    // group is not stored, which the tests use to check that a group is gone.
    std::shared_ptr<HVModelMessageGroup> cached(int64_t id) { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id); }
    // Reads the members back from the store as login name to role code. A missing role and an
    // empty one both come out as the empty text, so this map cannot tell them apart.
    std::map<std::string, std::string> storedRoles(int64_t id) {
        std::map<std::string, std::string> roles;
        for (const auto& each : HVMessageGroupBuzManager().getMembersByGroupID(id)) {
            roles[each->loginName().value_or("")] = each->roleCode().value_or("");
        }
        return roles;
    }
    // Walks the received frames in order and lets each match overwrite the one before, so the
    // latest body wins. Heartbeats are skipped before their packet is looked at. The result stays
    // null when no frame of the command was received.
    nlohmann::json lastBodyOf(uint32_t command) {
        nlohmann::json body;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) body = frame.packet.body;
        }
        return body;
    }
};

TEST_F(GroupChangeRequestsTest, CreateAlwaysUsesAnOrganisationAccountAndStoresTheNewGroup) {
    // Both cases ask for account type 0 and name the account 13900009999. A home branch with id 77
    // replaces that account by "Org-77"; without a branch the named account is sent. The type sent
    // is 2 in both.
    struct Case {
        const char* name;
        std::optional<int64_t> homeBranchOrgId;
        std::string expectedPayAccount;
    };
    for (const Case& c : {Case{"home branch", 77, "Org-77"}, Case{"no home branch", std::nullopt, "13900009999"}}) {
        SCOPED_TRACE(c.name);
        // Answers the home branch question with the case's value, so that the test does not depend
        // on a real directory.
        struct HomeBranch : DirectoryServices {
            explicit HomeBranch(std::optional<int64_t> orgId) : orgId(orgId) {}
            std::optional<int64_t> homeBranchOrgId() override { return orgId; }
            std::optional<int64_t> orgId;
        };
        // Stays in place for one pass of the loop, long enough for the request to finish, and is
        // taken out before the next case installs its own.
        const test::ScopedServices<DirectoryServices> directoryInPlace(std::make_shared<HomeBranch>(c.homeBranchOrgId));
        auto request = std::make_shared<HVCreateQunRequest>(Members{member("13700000001")}, "Team", 0, 0, 0,
                                                            "13900009999", 0, "", nullptr);
        // This text comes with a successful outcome too. The "response" kind and the code 0 show
        // the success, not the words.
        EXPECT_EQ(runToOutcome(request), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
        const nlohmann::json sent = lastBodyOf(9101);
        EXPECT_EQ(sent["accountType"], 2);
        EXPECT_EQ(sent["payAccount"], c.expectedPayAccount);
        // Asserted, not just expected, because the id is dereferenced below.
        ASSERT_TRUE(request->createdQunId());
        const auto group = cached(*request->createdQunId());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->converGroupName(), "Team");
        // Above 2 to the power of 53 a double cannot hold every whole number, so an id that passed
        // through a floating-point value could come back changed. An id this large would show
        // that.
        EXPECT_GT(*request->createdQunId(), int64_t{1} << 53) << "the full 64-bit id";
    }
}

TEST_F(GroupChangeRequestsTest, CreateWithNoAccountNamedIsPaidByTheUserNeverByAnEmptyOrganisationAccount) {
    // With no account named, a requested type of 2 is sent as 0 just like a requested 0, so the
    // group is not charged to an organisation whose account is empty.
    for (const uint32_t given : {0u, 2u}) {
        SCOPED_TRACE(given);
        auto request = std::make_shared<HVCreateQunRequest>(Members{member("13700000001")}, "Team", 0, 0, given, "", 3, "",
                                                            nullptr);
        EXPECT_EQ(runToOutcome(request), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
        EXPECT_EQ(lastBodyOf(9101)["accountType"], 0);
        // The default makes a missing field and an empty one equal, since either names no account.
        EXPECT_EQ(lastBodyOf(9101).value("payAccount", ""), "");
    }
}

// The service made the group: a store that cannot keep it must not make the user create it again.
TEST_F(GroupChangeRequestsTest, CreateThatCannotBeStoredStillSucceedsAndSynchronisesTheGroups) {
    // The trigger aborts each insert into message_group, so the local write fails while the
    // service still creates the group.
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("create trigger refuse_group before insert on message_group "
                                     "begin select raise(abort, 'disk full'); end"));
    });
    // Counted beforehand because earlier work, such as signing in, may already have synchronised
    // the groups. Only a rise after the request counts.
    const size_t syncsBefore = framesOf(4106);
    auto request = std::make_shared<HVCreateQunRequest>(Members{member("13700000001")}, "Team", 0, 0, 0, "", 3, "", nullptr);
    EXPECT_EQ(runToOutcome(request), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_TRUE(request->createdQunId());
    // The synchronisation is what can still bring the group in after the failed write, so the test
    // waits for a new one instead of looking in the store.
    waitFor([&] { return framesOf(4106) > syncsBefore; }, "the group synchronisation");
}

TEST_F(GroupChangeRequestsTest, CreateRefusedByTheServiceReachesTheDelegateAndStoresNothing) {
    Members many;
    // Gives 25 different login names, from 13700001000 to 13700001024, which is more than the
    // service accepts for this group.
    for (int i = 0; i < 25; ++i) many.push_back(member("1370000" + std::to_string(1000 + i)));
    auto request = std::make_shared<HVCreateQunRequest>(many, "Big", 0, 0, 0, "", 0, "", nullptr);
    EXPECT_EQ(runToOutcome(request),
              (std::vector<HeardOutcome>{{"error", 901, service::GroupDesk::kOverCapacityText}}));
    // The id is set by a successful creation alone, so callers have to check it before use.
    EXPECT_FALSE(request->createdQunId());
    EXPECT_TRUE(HVMessageGroupBuzManager().findAllMsgGroups()->empty());
}

TEST_F(GroupChangeRequestsTest, AddingMembersAndLeavingChangeTheStore) {
    // The group exists on the service and in the local store from here on; the assertion confirms
    // the local half before anything is changed.
    const int64_t id = sharedGroup({"13700000001"});
    ASSERT_TRUE(cached(id));
    auto add = std::make_shared<HVAddQunMembersRequest>(Members{member("13700000002")}, id, nullptr);
    EXPECT_EQ(runToOutcome(add), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_EQ(storedRoles(id).count("13700000002"), 1u);
    // storedRoles looks at the local store and groups at the service's side. Both are checked, as
    // a request could change one and miss the other.
    EXPECT_TRUE(groups.isMember(id, "13700000002"));

    auto leave = std::make_shared<HVExitQunRequest>(id, nullptr);
    EXPECT_EQ(runToOutcome(leave), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    // Leaving removes the whole group from the local store, while on the service just the user's
    // membership ends.
    EXPECT_FALSE(cached(id));
    EXPECT_FALSE(groups.isMember(id, kMobile));
}

TEST_F(GroupChangeRequestsTest, RoleCodeTable) {
    struct Case {
        std::optional<std::string> code;
        std::string added;
        std::optional<std::string> removed;  // none: nothing to change
    };
    // A role code is a comma-separated list, and an entry counts only as a whole.
    // SUPER-QUN-MANAGER contains the searched text but is another role, so adding appends to it
    // and removing finds nothing. Adding a role that is present changes nothing. Removing the sole
    // entry gives the empty text, which is a change to store, unlike none.
    const Case cases[] = {
        {std::nullopt, "QUN-MANAGER", std::nullopt},
        {"", "QUN-MANAGER", std::nullopt},
        {"VIP", "VIP,QUN-MANAGER", std::nullopt},
        {"QUN-MANAGER", "QUN-MANAGER", ""},
        {"A,QUN-MANAGER,B", "A,QUN-MANAGER,B", "A,B"},
        {"SUPER-QUN-MANAGER", "SUPER-QUN-MANAGER,QUN-MANAGER", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("(none)"));
        EXPECT_EQ(HVSetQunManagerRequest::addRoleCode(c.code, "QUN-MANAGER"), c.added);
        EXPECT_EQ(HVSetQunManagerRequest::removeRoleCode(c.code, "QUN-MANAGER"), c.removed);
    }
}

TEST_F(GroupChangeRequestsTest, SettingManagersStoresEveryRowsRoleBeforeTheDelegateHears) {
    const int64_t id = sharedGroup({"13700000001", "13700000002"});
    // Answered without the service's member push, which would bring the service's own roles in
    // at a time of its own, over the roles this test gives the rows.
    service.on(9110, service::Script::answerState(0, ""));
    auto members = HVMessageGroupBuzManager().getMembersByGroupID(id);
    std::vector<HVSetQunManagerRequest::Row> rows;
    for (const auto& each : members) {
        // The two members start from opposite states: one lacks the manager role and is to get it,
        // the other has it between two other roles and is to lose it.
        if (each->loginName() == "13700000001") each->setRoleCode("VIP");
        if (each->loginName() == "13700000002") each->setRoleCode("A,QUN-MANAGER,B");
        // The flag says whether the member is to be a manager, so it is true for 13700000001 and
        // false for 13700000002. The user's own record is left out of the rows.
        if (each->loginName() != kMobile) rows.push_back({each->loginName() == "13700000001", each});
    }
    std::map<std::string, std::string> rolesWhenTold;
    std::vector<std::string> errors;
    auto delegate = std::make_shared<HVSetQunManagerDelegate>();
    bool told = false;
    // Reads the store inside the callback, because a read after the wait could not show that the
    // roles were written before the delegate was told.
    delegate->onHVSetQunManagerResponse = [&] {
        told = true;
        rolesWhenTold = storedRoles(id);
    };
    delegate->onHVSetQunManagerError = [&](const std::string& text) { errors.push_back(text); };
    std::make_shared<HVSetQunManagerRequest>(id, rows, delegate)->setQunManagers();
    waitFor([&] { return told; }, "the managers set");
    // Adding turns "VIP" into "VIP,QUN-MANAGER", and removing turns "A,QUN-MANAGER,B" into "A,B",
    // so the other roles survive in their order.
    EXPECT_EQ(rolesWhenTold["13700000001"], "VIP,QUN-MANAGER");
    EXPECT_EQ(rolesWhenTold["13700000002"], "A,B");
    // The service is sent the login names of those who are to be managers. A member who loses the
    // role is simply absent from the list.
    EXPECT_EQ(lastBodyOf(9110)["qunMemberLoginNameList"], nlohmann::json::array({"13700000001"}));
    EXPECT_TRUE(errors.empty());

    // An array has no state code to read, so the request must end in its error callback with a
    // fixed text of its own. The wait is on errors, as told is already true from the first run.
    service.on(9110, service::Script::answer(nlohmann::json::array()));
    std::make_shared<HVSetQunManagerRequest>(id, rows, delegate)->setQunManagers();
    waitFor([&] { return !errors.empty(); }, "the refusal");
    EXPECT_EQ(errors, std::vector<std::string>{"设置助理群主异常"});
}

TEST_F(GroupChangeRequestsTest, SettingsChangesStoreTheRecordAndTellOnlyTheDelegate) {
    const int64_t id = sharedGroup({"13700000001"});
    // Changes a copy, so that the check of the store below cannot pass merely because the record
    // handed out by the manager was edited.
    auto group = std::make_shared<HVModelMessageGroup>(*cached(id));
    group->setConverGroupName("Renamed");
    auto rename = std::make_shared<UpdateConverGroupRequest>(group, nullptr);
    EXPECT_EQ(runToOutcome(rename), (std::vector<HeardOutcome>{{"response", 0, ""}}));
    EXPECT_EQ(cached(id)->converGroupName(), "Renamed");
    EXPECT_EQ(groups.groupBody(id)["name"], "Renamed");

    // Any member will do here, so the first is taken. The title is changed on the record, and the
    // test checks the outcome alone.
    auto changed = HVMessageGroupBuzManager().getMembersByGroupID(id).front();
    changed->setTitle("组长");
    auto modify = std::make_shared<HVModifyConverGroupMemberRequest>(changed, nullptr);
    EXPECT_EQ(runToOutcome(modify), (std::vector<HeardOutcome>{{"response", 0, ""}}));

    // Refusals and a missing session: the text only, no toast, the flag untouched.
    service.on(9105, service::Script::answerState(12, "名称不合法"));
    EXPECT_EQ(runToOutcome(std::make_shared<UpdateConverGroupRequest>(group, nullptr)),
              (std::vector<HeardOutcome>{{"error", 12, "名称不合法"}}));
    // With the connection closed and the session ended, the request has to report -1 and its own
    // text, as no service answer can supply them.
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    auto offline = std::make_shared<UpdateConverGroupRequest>(group, nullptr);
    EXPECT_EQ(runToOutcome(offline), (std::vector<HeardOutcome>{{"error", -1, "网络未连接"}}));
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(GroupChangeRequestsTest, APictureIsUploadedBeforeTheGroupUpdateAndARefusedUploadSendsNone) {
    const int64_t id = sharedGroup({"13700000001"});
    auto group = std::make_shared<HVModelMessageGroup>(*cached(id));
    // Image data waiting on the record is what makes the request upload a picture before it
    // updates the group.
    group->updateConverGroupImgData = PNGCodec::encode(Bitmap(64, 64));
    EXPECT_EQ(runToOutcome(std::make_shared<HVConverGroupUpdateRequest>(group, nullptr)),
              (std::vector<HeardOutcome>{{"response", 0, ""}}));
    // The upload's resource id is written back to the caller's record. The same id must then lead
    // to the stored picture and appear in the update sent, which ties the two steps together.
    ASSERT_TRUE(group->converGroupHeaderResourceID);
    EXPECT_TRUE(resources.store().find(*group->converGroupHeaderResourceID));
    EXPECT_EQ(lastBodyOf(9105)["qun"]["photoResId"], *group->converGroupHeaderResourceID);
    // A successful update takes the waiting image off the record, which is why the second half of
    // the test sets it again.
    EXPECT_FALSE(group->updateConverGroupImgData);

    service.on(8101, service::Script::answerState(5, "上传失败"));
    // The first half already sent an update, so the count is taken again here and must stay the
    // same. The upload's code 5 is heard as -1, but its text is kept.
    const size_t updates = framesOf(9105);
    group->updateConverGroupImgData = PNGCodec::encode(Bitmap(64, 64));
    EXPECT_EQ(runToOutcome(std::make_shared<HVConverGroupUpdateRequest>(group, nullptr)),
              (std::vector<HeardOutcome>{{"error", -1, "上传失败"}}));
    EXPECT_EQ(framesOf(9105), updates);
}

TEST_F(GroupChangeRequestsTest, WelcomeMessagesArePinnedAndUnpinned) {
    const int64_t id = sharedGroup({});
    // The message must exist in the service's archive before it can be pinned; the unknown id 999
    // below is refused with code 6.
    archive.addMessage(id, kMobile, {{"id", 501}, {"messageType", 2}});
    EXPECT_EQ(runToOutcome(std::make_shared<HVAddWelcomeMessageRequest>(501, id, nullptr)),
              (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_EQ(archive.welcomeMessageIds(id), std::set<int64_t>{501});
    EXPECT_EQ(runToOutcome(std::make_shared<HVRemoveWelcomeMessageRequest>(501, id, nullptr)),
              (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_TRUE(archive.welcomeMessageIds(id).empty());
    EXPECT_EQ(runToOutcome(std::make_shared<HVAddWelcomeMessageRequest>(999, id, nullptr)),
              (std::vector<HeardOutcome>{{"error", 6, "消息不存在"}}));
}

// Messages of the user-message manager, kept here for the deletions.
class DeletionTest : public GroupChangeRequestsTest {
protected:
    // The stored messages as this fixture keeps them.
    class KeptMessages : public MessageServices {
    public:
        // Keeps a reference to the fixture, not a copy, so the lists it fills are the ones the
        // tests read.
        explicit KeptMessages(DeletionTest& test) : test_(test) {}
        // The id and the kind together form the key. A message stored as personal is therefore not
        // found when a group message with the same id is asked for, and the caller gets null.
        std::shared_ptr<HVModelMessage> getMessageByServerID(int64_t serverId, MessageKind type) override {
            std::lock_guard lock(test_.mutex);
            const auto found = test_.messages.find({serverId, type});
            return found == test_.messages.end() ? nullptr : found->second;
        }
        // Notes the id and leaves the message in the map, so a test has to look at removed to see
        // a deletion.
        bool removeMessage(const std::shared_ptr<HVModelMessage>& message) override {
            std::lock_guard lock(test_.mutex);
            test_.removed.push_back(message->serverID.value_or(0));
            return true;
        }
        bool updateMessage(const std::shared_ptr<HVModelMessage>& message) override {
            std::lock_guard lock(test_.mutex);
            // Stores a copy, so that later changes to the message do not alter what was recorded
            // at the time of the update.
            test_.updated.push_back(std::make_shared<HVModelMessage>(*message));
            return true;
        }
        bool deletePersonalMsgGroupByMobile(const std::string& mobile) override {
            std::lock_guard lock(test_.mutex);
            test_.conversationsDeleted.push_back(mobile);
            return true;
        }

    private:
        DeletionTest& test_;
    };

    // Adds a text message, or a document with content type 1 and all three attachment fields set,
    // so that a test can see each of them cleared. It writes the map without taking the mutex, so
    // call it while no deletion is running.
    void keep(int64_t serverId, MessageKind type, bool attachment) {
        auto message = std::make_shared<HVModelMessage>();
        message->serverID = serverId;
        message->contentType = attachment ? 1 : 0;
        if (attachment) {
            message->attachResID = "res-" + std::to_string(serverId);
            message->attachmentName = "plan.pdf";
            message->mimeType = "application/pdf";
        }
        messages[{serverId, type}] = message;
    }

    // Guards the map and the lists while the message services are called, since a request may use
    // them from another thread than the test's.
    std::mutex mutex;
    std::map<std::pair<int64_t, MessageKind>, std::shared_ptr<HVModelMessage>> messages;
    std::vector<int64_t> removed;
    std::vector<std::shared_ptr<HVModelMessage>> updated;
    std::vector<std::string> conversationsDeleted;
    // Members are destroyed in reverse order, so the replaced services are taken out before the
    // mutex and the containers they use are gone.
    test::ScopedServices<MessageServices> keptInPlace{std::make_shared<KeptMessages>(*this)};  // last: uses the members above
};

TEST_F(DeletionTest, DeletingMessagesRemovesThoseOfTheTypeAndDocumentsBecomeText) {
    const int64_t id = sharedGroup({});
    keep(11, MessageKind::group, true);
    keep(12, MessageKind::group, false);
    keep(13, MessageKind::personal, false);
    auto request = std::make_shared<HVDeleteQunMessagesRequest>();
    request->setDelegate(recordingDelegate());
    heard.clear();
    // Id 13 is stored as a personal message, so a deletion of group messages passes over it and
    // removes 11 and 12.
    request->deleteQunMessages({11, 12, 13}, MessageKind::group);
    waitFor([&] { return !heard.empty(); }, "the deletion");
    EXPECT_EQ(heard, (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_EQ(removed, (std::vector<int64_t>{11, 12}));

    keep(21, MessageKind::group, true);
    heard.clear();
    // A deleted document stays in the conversation as a message: the request updates it with
    // content type 0 and no attachment fields, where the deletion above removed the message
    // itself.
    request->deleteQunDocuments({21});
    waitFor([&] { return !heard.empty(); }, "the document deletion");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0]->serverID, 21);
    EXPECT_EQ(updated[0]->contentType, 0);
    EXPECT_FALSE(updated[0]->attachResID);
    EXPECT_FALSE(updated[0]->attachmentName);
    EXPECT_FALSE(updated[0]->mimeType);

    heard.clear();
    // A conversation is named by the other person's login name, and the deletion has to reach both
    // the local services and the service's archive.
    request->deleteMessageSession("13700000005");
    waitFor([&] { return !heard.empty(); }, "the conversation deletion");
    EXPECT_EQ(conversationsDeleted, std::vector<std::string>{"13700000005"});
    EXPECT_EQ(archive.deletedConversations(), std::vector<std::string>{"13700000005"});
    // Each of the three deletions has a command of its own and sends one frame. The three ids of
    // the first deletion therefore travel together in a single 5110 frame.
    for (uint32_t command : {5110u, 5111u, 5113u}) EXPECT_EQ(framesOf(command), 1u) << command;
    (void)id;
}

TEST_F(DeletionTest, ARefusedDeletionLeavesTheMessagesAndReportsTheServicesText) {
    keep(11, MessageKind::group, true);
    service.on(5110, service::Script::answerState(7, "删除失败"));
    auto request = std::make_shared<HVDeleteQunMessagesRequest>();
    request->setDelegate(recordingDelegate());
    request->deleteQunMessages({11}, MessageKind::group);
    waitFor([&] { return !heard.empty(); }, "the refusal");
    // A removal that came after the error would be missed without this wait, and the empty list
    // below would prove little.
    settleBackgroundWork();
    EXPECT_EQ(heard, (std::vector<HeardOutcome>{{"error", 7, "删除失败"}}));
    EXPECT_TRUE(removed.empty());
}

TEST_F(DeletionTest, SignedOutEachDeletionEndsWithTheSessionError) {
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    auto request = std::make_shared<HVDeleteQunMessagesRequest>();
    request->setDelegate(recordingDelegate());
    heard.clear();
    // The three deletions start on one request object without waiting for each other, and each
    // must still end with its own outcome. The settling below would let a fourth one show up.
    request->deleteQunMessages({11}, MessageKind::group);
    request->deleteQunDocuments({21});
    request->deleteMessageSession("13700000005");
    waitFor([&] { return heard.size() == 3; }, "the three outcomes");
    settleBackgroundWork();
    EXPECT_EQ(heard, std::vector<HeardOutcome>(3, {"error", -1, "null sessionid"}));
}

// Answers that are not what the command promises: each request ends with exactly one outcome.
TEST_F(GroupChangeRequestsTest, BadAnswersEndEachRequestOnce) {
    const int64_t id = sharedGroup({"13700000001"});
    // Each body breaks the answer in a different way. The last code is 2 to the power of 32 minus
    // 1, which fits an unsigned 32-bit integer but not a signed one.
    const nlohmann::json badBodies[] = {
        nlohmann::json::array({1, 2}),                                 // not an object
        {{"stateCode", "0"}, {"qun", "x"}, {"qunMembers", 5}},         // wrong types
        {{"stateDesc", 3}},                                            // no code
        {{"stateCode", 4294967295LL}, {"stateDesc", nullptr}},         // an unexpected code
    };
    for (const auto& body : badBodies) {
        SCOPED_TRACE(body.dump());
        for (uint32_t command : {9101u, 9102u, 9103u}) service.on(command, service::Script::answer(body));
        // Leaving uses id + 1, which is not the shared group's id, so the group that members are
        // added to is still there for the next body.
        const std::shared_ptr<HVRequest> requests[] = {
            std::make_shared<HVCreateQunRequest>(Members{}, "x", 0, 0, 0, "", 0, "", nullptr),
            std::make_shared<HVAddQunMembersRequest>(Members{member("13700000009")}, id, nullptr),
            std::make_shared<HVExitQunRequest>(id + 1, nullptr),
        };
        for (const auto& request : requests) {
            // Only the number of outcomes is compared. Whether a bad answer counts as a response
            // or an error may differ between the requests.
            EXPECT_EQ(runToOutcome(request).size(), 1u);
        }
    }
}

}  // namespace
}  // namespace quenta::test
