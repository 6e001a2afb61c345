/*
 * Sends organisation edits to the local service and checks where each result shows: the stored
 * tables, the delegate's responses and errors, and the count of reloads. The constructor calls
 * administer() before each test body. A test then issues its request and blocks in waitForOutcome
 * before it reads any of these, because the answer arrives asynchronously. One download has
 * already been counted when a body starts, so a count of 1 means that the request started none.
 */
#include <gtest/gtest.h>

#include "tests/Core/Business/OrganisationRequestFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;
using service::OrganisationDesk;

class HVOrganizationRequestTest : public test::OrganisationRequestFixture {
protected:
    HVOrganizationRequestTest() { administer(); }
};

TEST_F(HVOrganizationRequestTest, ACreatedBranchIsStoredAnnouncedAndHandedToTheDelegate) {
    request->CreateOrgStruct("新部门", rootId(), OrganisationDesk::kFirstOrganisationId, 1);
    waitForOutcome(1);
    ASSERT_EQ(delegate->responses.size(), 1u);
    const int64_t id = delegate->responses[0]["orgStruct"]["id"].get<int64_t>();
    // The id comes from the service's answer, so a row stored under any other id would not be
    // counted, even with the right name and level.
    EXPECT_EQ(integer("select count(*) from organizationTree where name = '新部门' and level = 1 and struct_id = " +
                      std::to_string(id)),
              1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(request->stateCode(), 0);
}

TEST_F(HVOrganizationRequestTest, AMemberPlacedUnderTwoBranchesIsStoredWithBothEntries) {
    const auto branches = texts("select struct_id from organizationTree where type = 0 and level = 1 order by code limit 2");
    ASSERT_EQ(branches.size(), 2u);
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->setName("赵新");
    member->setMobile("13612345678");
    request->CreateOrModifyOrgMember(0, member, HVOrganizationRequest::Ids{std::stoll(branches[0]), std::stoll(branches[1])});
    waitForOutcome(1);
    ASSERT_EQ(delegate->responses.size(), 1u);
    // The join yields one row per tree entry, so one member under two branches gives 2. A missing
    // member row would give 0, and a second copy of it 4. In LIKE the underscore matches any
    // single character.
    EXPECT_EQ(integer("select count(*) from organizationTree t join organizationMember m on t.member_id = m.member_id "
                      "where m.mobile = '13612345678' and t.level = 2 and t.code like '%-m_赵新'"),
              2);
    EXPECT_EQ(reloads, 1);
}

TEST_F(HVOrganizationRequestTest, ARefusalStoresNothingAndReachesTheErrorHandlerOnTheMainThread) {
    // The refusal must be installed before the request goes out, or the service's usual handler
    // could answer it.
    service.on(14108, service::Script::answerState(5, "没有权限"));
    request->CreateOrgStruct("新部门", rootId(), OrganisationDesk::kFirstOrganisationId, 1);
    waitForOutcome(1);
    EXPECT_EQ(delegate->errors, std::vector<std::string>{"没有权限"});
    EXPECT_TRUE(delegate->errorsOnMain);
    EXPECT_EQ(request->stateCode(), 5);
    EXPECT_EQ(integer("select count(*) from organizationTree where name = '新部门'"), 0);
    EXPECT_EQ(reloads, 0);
}

TEST_F(HVOrganizationRequestTest, ADismissalStartsADownloadWithoutAReload) {
    // Status queries sent during set-up count too, so the test compares with this starting number.
    const size_t statusQueries = framesOf(14102);
    request->DismissOrg(OrganisationDesk::kFirstOrganisationId);
    waitForOutcome(1);
    waitFor([&] { return downloads == 2; }, "the download");
    EXPECT_EQ(framesOf(14102), statusQueries + 1);
    EXPECT_EQ(reloads, 0);
}

TEST_F(HVOrganizationRequestTest, AnOrganisationEditWithoutAnOrganisationChangesNothingButReachesTheDelegate) {
    request->ModifyorgEntity(nullptr);
    waitForOutcome(1);
    // The sum accepts either an error or a response, but exactly one of them.
    EXPECT_EQ(delegate->errors.size() + delegate->responses.size(), 1u);
    EXPECT_EQ(downloads, 1);
}

TEST_F(HVOrganizationRequestTest, ThePasswordChangeCarriesTheLoginNameAndTheQueryOfPrivilegesSendsNothing) {
    request->QueryMyPrivilegeOrg();
    request->ModifyOrgPassword(OrganisationDesk::kFirstOrganisationId, "org7001", "old", "new");
    waitForOutcome(1);
    ASSERT_EQ(framesOf(14122), 1u);
    EXPECT_EQ(requestBodies(14122)[0]["orgLoginName"], "org7001");
    EXPECT_EQ(framesOf(14107), 0u);
    EXPECT_EQ(delegate->outcomes(), 1u);
}

}  // namespace
}  // namespace quenta
