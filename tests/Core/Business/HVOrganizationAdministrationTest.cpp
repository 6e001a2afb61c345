/*
 * Drives organisation requests against a local service and checks the results in up to three
 * places: the error text or response the delegate received, the rows in the client's organisation
 * file, and the service's own directory. A test sends through outcomeOf, which waits until the
 * delegate has heard back, and then reads the file with SQL. Changes to an existing organisation
 * are refused until its organisation account has been authenticated, so tests that need one
 * accepted first call administer() or AuthByOrgAccount. Several tests then download once more,
 * which shows whether file and service agree. The photo test adds a session and a resource store
 * for the upload.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Core/Business/HVModifyMyCardHeaderImgRequest.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/SignedInSession.h"
#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/PNGCodec.h"
#include "tests/Core/Business/OrganisationRequestFixture.h"
#include "tools/local-service/ResourceDesk.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;
using service::OrganisationDesk;

// The tests also write this id out, as 7001 in SQL and as org7001 in login names, so these have to
// change together.
constexpr int64_t kOrg = OrganisationDesk::kFirstOrganisationId;

// An organisation administrator at work: the service answers from its directory, and the client
// applies what it is told to apply to its organisation file.
class HVOrganizationAdministrationTest : public test::OrganisationRequestFixture {
protected:
    // A password as the organisation screens send it: AES of its digest under the session key.
    static std::string protectedPassword(const std::string& plain) {
        // The session key is read at the time of the call, so the result suits requests of the
        // current session. ModifyOrgPassword and ApplyOrg take this form, while AuthByOrgAccount
        // is given the plain password.
        return *EncryptUtils::getPasswordAESForModify(*EncryptUtils::getPasswordMD5(plain),
                                                      HVSettings::getInstance()->sessionKey());
    }
    // Sends with `send`, waits for the outcome and answers it: the error text, or "" for a response.
    std::string outcomeOf(const std::function<void()>& send) {
        // Both counts are taken before the send, since the answer may come before the wait begins.
        // The wait is for one outcome more than before, so no second request may be in flight.
        // Growth of the error list tells a refusal from a response: from 2 outcomes with 1 error,
        // 3 with 2 means refused and 3 with 1 means answered.
        const size_t before = delegate->outcomes();
        const size_t errorsBefore = delegate->errors.size();
        send();
        waitForOutcome(before + 1);
        std::lock_guard lock(delegate->mutex);
        return delegate->errors.size() > errorsBefore ? delegate->errors.back() : std::string();
    }
    // Looks in the client's file, not in the service, so the id has to be taken before a step that
    // deletes the member's row.
    static int64_t ownMemberId(int64_t orgId) {
        return integer("select member_id from organizationMember where mobile = '" + std::string(kMobile) +
                       "' and org_id = " + std::to_string(orgId));
    }
};

// Registers an organisation and follows it from the refused attempt to the login with its new
// account. The rows are checked before a download and again after it, so both the local write and
// the service's copy are covered.
TEST_F(HVOrganizationAdministrationTest, ARegisteredOrganisationIsStoredAtOnceAndKeptByTheService) {
    auto org = std::make_shared<HVModelOrganizaion>();
    org->name = "新公司";
    org->contact = "张三";
    EXPECT_EQ(outcomeOf([&] { request->ApplyOrg(org, "not the protected form"); }), "请求无效");
    // The refused application leaves the file with the one organisation it already held.
    EXPECT_EQ(integer("select count(*) from organization"), 1);

    EXPECT_EQ(outcomeOf([&] { request->ApplyOrg(org, protectedPassword("p@ss1")); }), "");
    const int64_t id = delegate->responses.back()["orgEntity"]["id"].get<int64_t>();
    // Runs its queries afresh at each call, so the same expectation can be checked before and
    // after the download. Two tree rows are expected: the root branch and the applicant's entry
    // beneath it.
    const auto counts = [&] {
        const std::string of = " where org_id = " + std::to_string(id);
        return std::vector<int64_t>{integer("select count(*) from organization" + of + " and name = '新公司'"),
                                    integer("select count(*) from organizationTree" + of),
                                    integer("select count(*) from organizationMember" + of + " and name = '张三' and mobile = '" +
                                            std::string(kMobile) + "'")};
    };
    EXPECT_EQ(counts(), (std::vector<int64_t>{1, 2, 1})) << "the organisation, its root and the applicant's entry";

    download();
    EXPECT_EQ(counts(), (std::vector<int64_t>{1, 2, 1})) << "the next download agrees";
    EXPECT_EQ(outcomeOf([&] { request->VerifyMyOrgPermission(id, "ORG-P-SETTING"); }), "")
        << "the registering account administers it";
    // The login name is the word org followed by the new id, and the password is the plain text
    // whose protected form was sent with the application.
    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(id, "org" + std::to_string(id), "p@ss1"); }), "");
}

// Follows one account through refusal, login, permitted change and password change. The order
// matters: the login at the middle is what turns the same permission check and the same edit from
// refused to accepted.
TEST_F(HVOrganizationAdministrationTest, TheOrganisationAccountGrantsPermissionsAndChangesItsPassword) {
    EXPECT_EQ(outcomeOf([&] { request->VerifyMyOrgPermission(kOrg, "ORG-P-SETTING"); }),
              OrganisationDesk::kNeedsAdministratorText);
    EXPECT_EQ(request->stateCode(), OrganisationDesk::kStateNeedsAdministrator);
    // Builds a new item at each call, so the refused edit and the accepted one send equal data
    // without sharing an object.
    const auto visibleOff = [] {
        auto item = std::make_shared<HVPTModelDataItem>();
        item->name = "visibleFlag";
        item->value = "0";
        return std::vector<std::shared_ptr<HVPTModelDataItem>>{item};
    };
    EXPECT_EQ(outcomeOf([&] { request->ModifyOrgData(kOrg, visibleOff()); }), OrganisationDesk::kNeedsAdministratorText);
    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(kOrg, "org7001", "wrong"); }), OrganisationDesk::kBadPasswordText);
    // The password is right here but the login name belongs to another organisation id; the answer
    // is the same text as for a wrong password.
    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(kOrg, "org7002", OrganisationDesk::kGeneratedAdminPassword); }),
              OrganisationDesk::kBadPasswordText);

    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(kOrg, "org7001", OrganisationDesk::kGeneratedAdminPassword); }), "");
    EXPECT_EQ(outcomeOf([&] { request->VerifyMyOrgPermission(kOrg, "ORG-P-SETTING"); }), "");
    EXPECT_EQ(outcomeOf([&] { request->ModifyOrgData(kOrg, visibleOff()); }), "");
    EXPECT_EQ(outcomeOf([&] { request->QueryOrgData(kOrg, std::vector<std::string>{"visibleFlag", "orgMgrSwitch"}); }), "");
    // JSON arrays compare in order, so the items have to come back in the order they were asked
    // for. The first value is the one just written; the second was not set by this test and reads
    // as "0".
    EXPECT_EQ(delegate->responses.back()["dataItemList"],
              nlohmann::json::parse(R"([{"itemName":"visibleFlag","itemValue":"0"},{"itemName":"orgMgrSwitch","itemValue":"0"}])"));

    const std::string old = protectedPassword(OrganisationDesk::kGeneratedAdminPassword);
    // The old password is well formed but wrong, so this reaches the password comparison instead
    // of failing as an invalid request. The next call differs in the old password alone and
    // succeeds.
    EXPECT_EQ(outcomeOf([&] { request->ModifyOrgPassword(kOrg, std::nullopt, protectedPassword("x"), protectedPassword("n3w")); }),
              OrganisationDesk::kBadPasswordText);
    EXPECT_EQ(outcomeOf([&] { request->ModifyOrgPassword(kOrg, std::nullopt, old, protectedPassword("n3w")); }), "");
    // Both halves are needed: the former password must stop working and the new one must start to.
    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(kOrg, "org7001", OrganisationDesk::kGeneratedAdminPassword); }),
              OrganisationDesk::kBadPasswordText);
    EXPECT_EQ(outcomeOf([&] { request->AuthByOrgAccount(kOrg, "org7001", "n3w"); }), "");
}

// Sends eight kinds of change without logging in to the organisation account and compares the
// service's directory before and after. The last part repeats one of them as administrator, which
// shows that the missing login was the cause of its refusal.
TEST_F(HVOrganizationAdministrationTest, EveryChangeWithoutTheOrganisationAccountIsRefusedAndChangesNothing) {
    const int64_t root = rootId();
    const int64_t own = ownMemberId(kOrg);
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->setName("新人");
    member->setMobile("13700000031");
    auto branch = std::make_shared<HVModelOrganizationStruct>();
    branch->structID = root;
    branch->name = "改名";
    auto org = std::make_shared<HVModelOrganizaion>();
    org->orgID = kOrg;
    org->name = "改名公司";
    // The functions capture the objects above by reference and run later in the loop, so those
    // objects have to stay in scope until it ends. The text beside each one names the failing case
    // in the test's output.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
            {"create branch", [&] { request->CreateOrgStruct("新部门", root, kOrg, 1); }},
            {"modify branch", [&] { request->ModifyStruct(branch); }},
            {"delete branch", [&] { request->DeleteStruct(kOrg, HVOrganizationRequest::Ids{root}); }},
            {"save member", [&] { request->CreateOrModifyOrgMember(0, member, HVOrganizationRequest::Ids{root}); }},
            {"delete member", [&] { request->DeleteOrgMember(kOrg, HVOrganizationRequest::Ids{own}); }},
            {"batch", [&] { request->BatchCreateOrgMember({member}, HVOrganizationRequest::Ids{root}); }},
            {"organisation", [&] { request->ModifyorgEntity(org); }},
            {"dismiss", [&] { request->DismissOrg(kOrg); }},
    };
    // Taken before the loop, because a refusal text alone would not show that the service left its
    // data as it was.
    const size_t branches = directory.branchCount();
    const size_t members = directory.memberCount();
    for (const auto& [name, send] : changes) {
        EXPECT_EQ(outcomeOf(send), OrganisationDesk::kNeedsAdministratorText) << name;
        EXPECT_EQ(request->stateCode(), OrganisationDesk::kStateNeedsAdministrator) << name;
    }
    EXPECT_EQ(directory.branchCount(), branches);
    EXPECT_EQ(directory.memberCount(), members);
    // The dismissal was among the refused changes, so the organisation still has to be listed.
    EXPECT_EQ(directory.organisationIds(), std::vector<int64_t>{kOrg});

    administer();
    // The same object that was refused above is sent again with two more fields, and the response
    // has to carry them back.
    org->contactWay = "010-1234";
    org->homepage = "corp.example";
    EXPECT_EQ(outcomeOf([&] { request->ModifyorgEntity(org); }), "");
    EXPECT_EQ(delegate->responses.back()["orgEntity"]["homepage"], "corp.example");
    EXPECT_EQ(delegate->responses.back()["orgEntity"]["contactWay"], "010-1234");
}

// Asks for two login names of which one is known. The unknown one adds no row and does not turn
// the answer into an error.
TEST_F(HVOrganizationAdministrationTest, OrganisationAccountsByLoginNameAreStoredAndAnnounced) {
    int announced = 0;
    // The observer holds a reference to a local counter, so it has to be removed before the test
    // returns. The checks in between are non-fatal, which means a failing one still reaches the
    // removal.
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++announced; }, HVOrganizaionManager::kAdminUpdate);
    EXPECT_EQ(outcomeOf([&] { request->QueryOrgEntityByOrgLoginName(std::vector<std::string>{"org7001", "org9999"}); }), "");
    // Pending work of the loop is run before the counter is read, so that an announcement queued
    // there is counted.
    loop().runPending();
    EXPECT_EQ(texts("select login_name || '|' || name from organizationAdmin"), std::vector<std::string>{"org7001|管理员"});
    EXPECT_EQ(integer("select count(*) from organization where org_id = 7001 and login_name = 'org7001'"), 1);
    EXPECT_EQ(announced, 1);
    HVNotificationCenter::removeObserver(this, HVOrganizaionManager::kAdminUpdate);
}

// An accepted edit is followed by a download that the client starts by itself, and the file is
// read after that download has ended.
TEST_F(HVOrganizationAdministrationTest, BranchEditsAndBatchMembersReachTheFileWithTheDownloadTheyStart) {
    administer();
    // Type 0 marks a branch and type 1 a member entry. Taking the first in code order makes the
    // choice the same on each run.
    const int64_t branch = integer("select struct_id from organizationTree where type = 0 and level = 1 order by code limit 1");
    auto edited = std::make_shared<HVModelOrganizationStruct>();
    edited->structID = branch;
    edited->orgID = kOrg;
    edited->name = "改名部";
    EXPECT_EQ(outcomeOf([&] { request->ModifyStruct(edited); }), "");
    // The comparison is exact: 2 after the edit and 3 after the batch. An added request that
    // causes a download would shift both numbers.
    waitFor([&] { return downloads == 2; }, "the download after the edit");
    EXPECT_EQ(texts("select name from organizationTree where struct_id = " + std::to_string(branch)),
              std::vector<std::string>{"改名部"});

    std::vector<std::shared_ptr<HVModelOrganizationMember>> batch;
    for (const char* mobile : {"13700000011", "13700000012"}) {
        batch.push_back(std::make_shared<HVModelOrganizationMember>());
        batch.back()->setName(std::string("批量") + mobile);
        batch.back()->setMobile(mobile);
    }
    EXPECT_EQ(outcomeOf([&] { request->BatchCreateOrgMember(batch, HVOrganizationRequest::Ids{branch}); }), "");
    waitFor([&] { return downloads == 3; }, "the download after the batch");
    // In SQL the underscore stands for exactly one character, so the pattern takes in the numbers
    // ending in 11 and 12. The join also requires an entry under the chosen branch, so a member
    // stored without a place would not count.
    EXPECT_EQ(integer("select count(*) from organizationTree t join organizationMember m on t.member_id = m.member_id "
                      "where m.mobile like '1370000001_' and t.parent_id = " + std::to_string(branch)),
              2);
}

// Deletes a first-level branch that holds the own member in a branch below it. The same facts are
// checked right after the response and after a download.
TEST_F(HVOrganizationAdministrationTest, ADeletedBranchsMembersMoveToTheRootHereAndInTheService) {
    administer();
    const std::string own = std::to_string(ownMemberId(kOrg));
    // The own member sits two levels below the root: its entry's parent's parent is a first-level branch.
    const int64_t branch = integer("select parent_id from organizationTree where struct_id = (select parent_id from "
                                   "organizationTree where member_id = " + own + ")");
    // Counts members whose entry hangs under a branch that is still in the file, so an entry left
    // pointing at a deleted branch lowers the number. Distinct ids keep it steady when one member
    // has several entries that move to the same place.
    const auto placed = [] {
        return integer("select count(distinct member_id) from organizationTree where type = 1 and parent_id in "
                       "(select struct_id from organizationTree where type = 0)");
    };
    const auto ownParents = [&] { return integer("select parent_id from organizationTree where member_id = " + own); };
    const int64_t members = placed();
    ASSERT_GT(members, 0);
    // Were the entry at the root already, the move checked below would prove nothing.
    ASSERT_NE(ownParents(), rootId());

    EXPECT_EQ(outcomeOf([&] { request->DeleteStruct(kOrg, HVOrganizationRequest::Ids{branch}); }), "");
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id = " + std::to_string(branch)), 0);
    EXPECT_EQ(placed(), members);
    EXPECT_EQ(ownParents(), rootId());

    // What the service keeps is what the next download brings: the same members, at the root.
    download();
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id = " + std::to_string(branch)), 0);
    EXPECT_EQ(placed(), members);
    EXPECT_EQ(ownParents(), rootId());
    // Exactly one entry at the root: neither the local move nor the download may leave a second
    // one.
    EXPECT_EQ(integer("select count(*) from organizationTree where parent_id = " + std::to_string(rootId()) +
                      " and member_id = " + own),
              1);
}

// The own member is the account's sole record in the organisation, so deleting it takes the
// organisation, its tree and its members out of the file.
TEST_F(HVOrganizationAdministrationTest, DeletingTheOwnOnlyMemberRecordRemovesTheOrganisationHereAndInTheService) {
    const int64_t own = ownMemberId(kOrg);
    ASSERT_GT(own, 0);
    administer();
    EXPECT_EQ(outcomeOf([&] { request->DeleteOrgMember(kOrg, HVOrganizationRequest::Ids{own}); }), "");
    EXPECT_EQ(integer("select count(*) from organization where org_id = 7001"), 0);
    EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7001"), 0);
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7001"), 0);
    // The service has to have dropped the record too, otherwise the download below could bring it
    // back.
    EXPECT_TRUE(directory.memberBody(own).is_null());

    download();
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7001"), 0) << "the download does not bring it back";
}

// The same administrator with the service's resources, where a new photo is uploaded.
class OwnPhotoTest : public HVOrganizationAdministrationTest {
protected:
    // The session is set before the manager is reset, so that a manager created afterwards finds
    // the session for this service's port.
    OwnPhotoTest() {
        ResourceManager::setSession(std::make_shared<SignedInSession>(service.port()));
        ResourceManager::resetInstance();
    }
    ~OwnPhotoTest() override {
        // The resource desk hears the connections close before it goes.
        service.stop();
        // Background work ends before the manager and the session go, because work still running
        // might use them.
        settleBackgroundWork();
        ResourceManager::resetInstance();
        ResourceManager::setSession(nullptr);
    }

    // Built from the base class's service and desk, which exist before it and outlive it. It is
    // destroyed after the destructor's body, so the service has already been stopped by then.
    service::ResourceDesk resources{service, desk};
};

// Runs a photo change from encoded picture to stored member record, and checks that the uploaded
// resource exists and that it marks one record alone.
TEST_F(OwnPhotoTest, ANewOwnPhotoReachesTheOwnMemberRecordsAndIsAnnounced) {
    HVModelMySelfCard card;
    card.serverID = 900;
    ASSERT_TRUE(HVMyselfCardDataManager().saveMySelfCard(card));
    // Read before the request starts, so a reload that comes before the wait begins is still
    // noticed.
    const int before = reloads;

    auto change = std::make_shared<HVModifyMyCardHeaderImgRequest>(PNGCodec::encode(Bitmap(120, 120)));
    change->startSync(std::chrono::seconds(60));
    EXPECT_EQ(change->getStatus(), 0);
    waitFor([&] { return reloads > before; }, "the directory's reload");
    settleBackgroundWork();
    const auto photos = texts("select photo_res_id from organizationMember where mobile = '" + std::string(kMobile) + "'");
    // Fatal, because the next lines use the first element.
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_TRUE(resources.store().find(photos[0])) << "the uploaded photo";
    EXPECT_EQ(integer("select count(*) from organizationMember where photo_res_id = '" + photos[0] + "'"), 1)
        << "no other member's record";
}

}  // namespace
}  // namespace quenta
