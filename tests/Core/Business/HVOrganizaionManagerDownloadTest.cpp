/*
 * Runs the directory download against a scripted service and reads the outcome with SQL from the
 * store's tables. A download asks for the status of the organisations (14102), then fetches what
 * is flagged: organisation records (14103), branches (14104) and members (14105), the last two in
 * pages. The tests either change the generated directory or replace the service's answer to one of
 * these queries, download again, and compare rows, stored time and requests with those before.
 * They cover paging, the coding of the tree, incremental changes, bad answers and failures that
 * must leave the live tables as they were.
 */
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "Core/Business/RunCaps.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/Core/Business/OtherStoreWriter.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using service::OrganisationDesk;

// The SQL in these tests writes this id out as 7001, and the two organisations after it as 7002
// and 7003.
constexpr int64_t kFirstOrg = OrganisationDesk::kFirstOrganisationId;

using namespace test::OrganisationFile;

// Signs in to a generated directory of three organisations before each test. It has enough members
// (4,503 rows) to make the member query need several pages.
class HVOrganizaionManagerDownloadTest : public test::OrganisationFixture {
protected:
    HVOrganizaionManagerDownloadTest() {
        directory.generate(kMobile, "Tester", {3, 60, 4500, 7});
        signIn();
    }

    // Answers the branch query with pages of the given sizes in turn (then empty pages), nodes of
    // one organisation under its root 1 (itself in the first page).
    void pagesOfBranches(std::vector<int> sizes) {
        // The handler outlives this call, so the next id and the sizes still to be sent live in
        // shared objects. Ids keep rising from page to page: with sizes 2 and 3 the first page
        // holds nodes 1 and 2, the second 3 to 5.
        auto next = std::make_shared<int64_t>(1);
        auto remaining = std::make_shared<std::vector<int>>(std::move(sizes));
        service.on(14104, [next, remaining](const service::ReceivedFrame&) {
            nlohmann::json list = nlohmann::json::array();
            const int size = remaining->empty() ? 0 : remaining->front();
            if (!remaining->empty()) remaining->erase(remaining->begin());
            for (int i = 0; i < size; ++i, ++*next) {
                // Only node 1 gets parent 0 and so becomes the root; the others hang directly
                // below it.
                list.push_back({{"id", *next}, {"orgId", kFirstOrg}, {"parentId", *next == 1 ? 0 : 1}, {"type", 0},
                                {"name", "b" + std::to_string(*next)}, {"seq", 0}});
            }
            service::ServiceReply reply;
            reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"orgStructs", std::move(list)}};
            return std::vector<service::ServiceReply>{reply};
        });
    }
};

TEST_F(HVOrganizaionManagerDownloadTest, AFirstDownloadStoresTheWholeDirectoryPageByPageWithCodesLevelsAndPaths) {
    download();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(integer("select count(*) from organization"), 3);
    EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()));
    EXPECT_EQ(integer("select count(*) from organizationMember"), 4503);
    // 4,503 members of three organisations: pages of 2,000, 2,000 and 503, the next asked from the
    // largest id received.
    const auto pages = requests(14105);
    ASSERT_EQ(pages.size(), 3u);
    // The first page is asked for without a lower bound; the field appears only once an id has
    // been received.
    EXPECT_FALSE(pages[0].contains("maxOrgMemberId"));
    EXPECT_EQ(pages[1]["maxOrgMemberId"], 2000);
    EXPECT_EQ(pages[2]["maxOrgMemberId"], 4000);
    EXPECT_EQ(pages[0]["count"], 2000);
    EXPECT_FALSE(storedSyncTime().empty());

    EXPECT_EQ(integer("select count(*) from organizationTree where code is null or code = '' or code like '-%'"), 0);
    // One root for each of the three organisations, at level 0.
    EXPECT_EQ(integer("select count(*) from organizationTree where parent_id = 0 and level = 0"), 3);
    // Every row lies one level below its parent, its code extends its parent's, and code order
    // lists parents before children.
    EXPECT_EQ(integer("select count(*) from organizationTree c join organizationTree p on c.parent_id = p.struct_id "
                      "where c.level != p.level + 1 or substr(c.code, 1, length(p.code) + 1) != p.code || '-' "
                      "or c.code <= p.code"),
              0);
    // Only nodes of type 0 are checked, because nodes of type 1 are stored without a path.
    EXPECT_EQ(integer("select count(*) from organizationTree c join organizationTree p on c.parent_id = p.struct_id "
                      "where c.type = 0 and c.path != p.path || '-' || c.name"),
              0);
    EXPECT_EQ(integer("select count(*) from organizationTree where type = 0 and parent_id = 0 and path != name"), 0);
}

TEST_F(HVOrganizaionManagerDownloadTest, OnlyAFullPageAsksForTheNextPage) {
    // A page is full at exactly 2,000 rows. 1,999 rows end the step, and so do 2,001; only after
    // 2,000 does a second query follow, which is answered with an empty page.
    const std::map<int, size_t> queriesForFirstPage{{2000, 2}, {1999, 1}, {2001, 1}};
    for (const auto& [size, queries] : queriesForFirstPage) {
        const size_t before = requests(14104).size();
        pagesOfBranches({size});
        // Flags the organisation as changed without renaming a member, so that this round's
        // download asks for its branches again. The rows of the round before are replaced, which
        // is why the count below equals this page's size alone.
        directory.changeOrganisation(kFirstOrg, 0);
        download();
        EXPECT_EQ(requests(14104).size() - before, queries) << "first page of " << size;
        EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7001 and type = 0"), size)
                << "first page of " << size;
    }
}

TEST_F(HVOrganizaionManagerDownloadTest, AnErrorInTheMemberStepLeavesTheLiveTablesAndTheStoredTimeUnchanged) {
    download();
    const std::string time = storedSyncTime();
    const auto names = texts("select name from organizationMember order by member_id");
    // Besides renaming five members the change adds one node to the directory. That node must not
    // reach the live table, hence the node count less one at the end.
    directory.changeOrganisation(kFirstOrg + 1, 5);
    service.on(14105, service::Script::answerState(5, "busy"));
    download();
    // A failed download is announced like a successful one.
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(storedSyncTime(), time);
    EXPECT_EQ(texts("select name from organizationMember order by member_id"), names);
    EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()) - 1);
}

// The directory's time is kept in the user's main file, which another writer (a catch-up) may hold
// for long: downloads end and are announced with their directory readable all the same, one
// started meanwhile asks from the time just accepted, and the times land in their order once the
// file is free.
TEST_F(HVOrganizaionManagerDownloadTest, DownloadsAreAnnouncedWhileAnotherWriterHoldsTheUsersFileAndAskFromTheLastTime) {
    download();
    const std::string first = storedSyncTime();
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<int64_t> answered;  // "serverTime" of each status answer
    const auto record = [&](std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    };
    // The handler in place until now is captured before the new one replaces it, so the service
    // still gives its real answers and the test only notes their time. The first download ran
    // earlier and is not in the list.
    service.on(14102, [&, status = service.handlerOf(14102)](const service::ReceivedFrame& request) {
        auto replies = status(request);
        std::lock_guard lock(mutex);
        answered.push_back(replies.at(0).body.at("serverTime").get<int64_t>());
        return replies;
    });
    HVNotificationCenter::addObserver(
            &events,
            [&](const Notification&) {
                // Queries the store at the moment of the announcement, which shows that the new
                // rows are readable by then: 5 renamed members after the first change, 5 + 3 = 8
                // after the second.
                record("announced with " + std::to_string(integer("select count(*) from organizationMember where name like '%新'")) +
                       " renamed members");
            },
            HVOrganizaionManager::kDownloaded);
    // Holds the user's file from here until letGo(), and reports the release through the same
    // record. That puts the release and the announcements in one order that can be compared.
    test::OtherStoreWriter writer(record);
    directory.changeOrganisation(kFirstOrg + 1, 5);
    download();
    directory.changeOrganisation(kFirstOrg + 2, 3);
    download();
    writer.letGo();
    // The observer refers to local variables of this test, so it has to go before they do.
    HVNotificationCenter::removeObserver(&events);

    std::lock_guard lock(mutex);  // the service's thread wrote the answers
    EXPECT_EQ(events, (std::vector<std::string>{"announced with 5 renamed members", "announced with 8 renamed members",
                                                "the other writer let go"}));
    std::vector<std::string> asked;
    for (const auto& body : requests(14102)) asked.push_back(body["lastQueryTime"].dump());
    ASSERT_EQ(answered.size(), 2u);
    // The third query carries the time of the second answer, although the held file could not take
    // it yet: it comes from memory, not from the stored value. The leading "0" belongs to the very
    // first download, when no time was known.
    EXPECT_EQ(asked, (std::vector<std::string>{"0", first, std::to_string(answered[0])}));
    // The later time is the one that remains, so the two delayed writes did not overtake each
    // other.
    EXPECT_EQ(storedSyncTime(), std::to_string(answered[1]));
}

TEST_F(HVOrganizaionManagerDownloadTest, ASecondStartWhileDownloadingIsIgnoredAndOneAnnouncementFollows) {
    // The delay keeps the first download open long enough for a second start to fall into it.
    service.on(14102, service::Script::delayed(5s, [](const service::ReceivedFrame&) {
        service::ServiceReply reply;
        reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"serverTime", 9}, {"orgModifyStatusList", nlohmann::json::array()}};
        return std::vector<service::ServiceReply>{reply};
    }));
    store()->getNewestOrgFromServer();
    store()->getNewestOrgFromServer();
    EXPECT_TRUE(store()->isDownloading());
    // The query has to reach the service before the clock moves, as its answer is held back by
    // five seconds of that clock.
    waitFor([&] { return !requests(14102).empty(); }, "the status query");
    advance(5s);
    waitFor([&] { return downloads == 1; }, "the announcement");
    // The count was just seen to be 1, so checking it again means something only after leftover
    // work had its chance to announce a second end.
    settleBackgroundWork();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(requests(14102).size(), 1u);
}

TEST_F(HVOrganizaionManagerDownloadTest, AnIncrementalDownloadReplacesOnlyTheFlaggedParts) {
    download();
    // Marks the rows that must survive. The service does not send this value, so a row of 7001
    // that was deleted and fetched again would have lost it, and the two counts compared below
    // would differ.
    execute("update organizationMember set photo_res_id = 'kept' where org_id = 7001");
    const int64_t org2Members = integer("select count(*) from organizationMember where org_id = 7002");
    directory.changeOrganisation(kFirstOrg + 1, 3);
    download();
    EXPECT_EQ(requests(14103).size(), 1u);  // no organisation record changed
    // Three pages of the first download and one of the second, which asked for the changed
    // organisation alone.
    ASSERT_EQ(requests(14105).size(), 4u);
    EXPECT_EQ(requests(14105).back()["orgIds"], nlohmann::json::array({kFirstOrg + 1}));
    EXPECT_EQ(requests(14104).back()["orgIds"], nlohmann::json::array({kFirstOrg + 1}));
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7001 and photo_res_id = 'kept'"),
              integer("select count(*) from organizationMember where org_id = 7001"));
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7002 and name like '%新'"), 3);
    // The three changed members were replaced under their old ids, not added beside them.
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7002"), org2Members);
    EXPECT_EQ(integer("select count(*) from organizationTree where name = '新部门' and level = 1"), 1);
    EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()));
}

TEST_F(HVOrganizaionManagerDownloadTest, AnOrganisationTheUserLeftGoesWhole) {
    download();
    // The organisation no longer belongs to this account, so its record, its tree and its members
    // must go together while the other two organisations stay.
    directory.removeAccountFrom(kMobile, kFirstOrg + 2);
    download();
    EXPECT_EQ(integer("select count(*) from organization where org_id = 7003"), 0);
    EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7003"), 0);
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7003"), 0);
    EXPECT_EQ(integer("select count(*) from organization"), 2);
}

TEST_F(HVOrganizaionManagerDownloadTest, AnEmptyOrMissingStatusListEmptiesTheDirectoryButKeepsTheTime) {
    download();
    const std::string time = storedSyncTime();
    for (const auto& answer : {nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"serverTime", 99}},
                               nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"serverTime", 99},
                                              {"orgModifyStatusList", nlohmann::json::array()}}}) {
        // The second round starts with tables that the first one emptied, so a stray row gives it
        // something to remove.
        execute("insert into organizationTree(struct_id, org_id, code) values (424242, 1, 'n_424242')");
        execute("insert into organizationAdmin(login_name) values ('admin')");
        service.on(14102, service::Script::answer(answer));
        download();
        EXPECT_EQ(integer("select count(*) from organization"), 0) << answer.dump();
        EXPECT_EQ(integer("select count(*) from organizationTree"), 0) << answer.dump();
        EXPECT_EQ(integer("select count(*) from organizationMember"), 0) << answer.dump();
        EXPECT_EQ(storedSyncTime(), time) << answer.dump();
    }
    // One administrator row was inserted in each round and both are still there: emptying the
    // directory does not touch this table. The answer's serverTime of 99 was not taken over
    // either.
    EXPECT_EQ(integer("select count(*) from organizationAdmin"), 2);
    // The first download and one for each of the two answers; emptying the directory is announced
    // too.
    EXPECT_EQ(downloads, 3);
}

TEST_F(HVOrganizaionManagerDownloadTest, BadPagesAreSkippedOrEndTheDownloadWithoutLooping) {
    download();
    directory.changeOrganisation(kFirstOrg, 1);
    // A page without ids, with a duplicate, a missing parent, a cycle of parents, a sequence beyond
    // 32 bits and fields of the wrong type.
    service.on(14104, service::Script::answer(nlohmann::json{
                              {"stateCode", 0},
                              {"stateDesc", ""},
                              {"orgStructs",
                               {{{"orgId", kFirstOrg}, {"name", "no id"}},
                                {{"id", 900001}, {"orgId", kFirstOrg}, {"parentId", 0}, {"type", 0}, {"name", "root"}},
                                {{"id", 900001}, {"orgId", kFirstOrg}, {"parentId", 0}, {"type", 0}, {"name", "again"}},
                                {{"id", 900002}, {"orgId", kFirstOrg}, {"parentId", 999}, {"type", 0}, {"name", "orphan"}},
                                {{"id", 900003}, {"orgId", kFirstOrg}, {"parentId", 900004}, {"type", 0}, {"name", "c1"}},
                                {{"id", 900004}, {"orgId", kFirstOrg}, {"parentId", 900003}, {"type", 0}, {"name", "c2"}},
                                {{"id", 900005}, {"orgId", kFirstOrg}, {"parentId", 900001}, {"type", 0}, {"seq", int64_t{1} << 40}, {"name", "big"}},
                                {{"id", "900006"}, {"orgId", kFirstOrg}, {"parentId", "900001"}, {"type", "x"}, {"name", 7}},
                                "not an object"}}}));
    download();
    // Five of the nine entries are stored, 900001 to 900005. The entry without an id, the
    // duplicate, the one whose id is a string and the plain string are left out, while the orphan,
    // the cycle and the oversized sequence cost no row.
    EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7001"), 5);
    // Of two entries with one id the first is kept.
    EXPECT_EQ(texts("select name from organizationTree where struct_id = 900001"), std::vector<std::string>{"root"});
    EXPECT_EQ(texts("select code from organizationTree where struct_id = 900005"), std::vector<std::string>{"n_900001-n_900005"});
    // The orphan and the two nodes that name each other as parent have no way up to a root, yet
    // they still get a code, so following parents must come to an end on a cycle.
    EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7001 and (code is null or code = '')"), 0);

    // A full page that brings nothing new ends the download instead of asking for it again.
    nlohmann::json same = nlohmann::json::array();
    // Exactly 2,000 rows make the page look full, but they hold a single id, so the next query
    // could not move on from it.
    for (int i = 0; i < 2000; ++i) same.push_back({{"id", 900001}, {"orgId", kFirstOrg}, {"parentId", 0}, {"type", 0}});
    directory.changeOrganisation(kFirstOrg, 1);
    const size_t before = requests(14104).size();
    service.on(14104, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"orgStructs", same}}));
    download();
    EXPECT_LE(requests(14104).size() - before, 2u);
    // The five rows of the previous download are still there. Had the repeated page been accepted,
    // only node 900001 would remain.
    EXPECT_EQ(integer("select count(*) from organizationTree where org_id = 7001"), 5);
}

TEST_F(HVOrganizaionManagerDownloadTest, RowsAheadOfTheirParentsAreCodedAsThoughTheyCameAfterThem) {
    download();
    directory.changeOrganisation(kFirstOrg, 0);
    auto node = [](int64_t id, int64_t parent, int type) {
        return nlohmann::json{{"id", id}, {"orgId", kFirstOrg}, {"parentId", parent}, {"type", type}, {"name", "x" + std::to_string(id)}};
    };
    // Children ahead of their parents, a branch whose parent came before it, a parent among the rows
    // of an organisation that stays (2, the root of 7002) and one among the rows that go (1).
    service.on(14104, service::Script::answer(nlohmann::json{
                              {"stateCode", 0},
                              {"stateDesc", ""},
                              {"orgStructs",
                               {node(900010, 900030, 1), node(900020, 900030, 0), node(900030, 900040, 0), node(900040, 0, 0),
                                node(900050, 900020, 1), node(900060, 900040, 0), node(900070, 2, 1), node(900080, 1, 1)}}}));
    download();
    // A code joins the steps from the root down, "n_" with the id for a branch and "m_" with the
    // name for type 1. 900020 lies below 900030, which lies below 900040, giving three steps and
    // level 2. 900070 continues the code of node 2, which stays stored. The parent of 900080 goes
    // with the replaced rows, so the part before its '-' is empty, but its level is still 1. A
    // missing path is shown as '-'.
    EXPECT_EQ(texts("select struct_id || ' ' || code || ' ' || level || ' ' || ifnull(path, '-') from organizationTree "
                    "where org_id = 7001 order by struct_id"),
              (std::vector<std::string>{
                      "900010 n_900040-n_900030-m_x900010 2 -",
                      "900020 n_900040-n_900030-n_900020 2 x900040-x900030-x900020",
                      "900030 n_900040-n_900030 1 x900040-x900030",
                      "900040 n_900040 0 x900040",
                      "900050 n_900040-n_900030-n_900020-m_x900050 3 -",
                      "900060 n_900040-n_900060 1 x900040-x900060",
                      "900070 n_2-m_x900070 1 -",
                      "900080 -m_x900080 1 -",
              }));
}

TEST_F(HVOrganizaionManagerDownloadTest, TheLiveTablesKeepTheirIndexesAndTriggersAcrossDownloads) {
    // Lists the table, index and trigger entries of the three tables by type and name, so one that
    // is lost or renamed in a download shows as a difference.
    const std::string schema =
            "select type || ' ' || name from sqlite_master where tbl_name in ('organizationTree', 'organizationMember', "
            "'organizationMember_name_gram') order by 1";
    const auto before = texts(schema);
    download();
    directory.changeOrganisation(kFirstOrg + 1, 2);
    download();
    EXPECT_EQ(texts(schema), before);
    // The triggers act on the tables now live: grams of a new member, display rows of a removed node.
    execute("insert into organizationMember(member_id, org_id, name) values (990001, 7002, '测试员')");
    EXPECT_EQ(integer("select count(*) from organizationMember_name_gram where member_id = 990001"), 5);
    const int64_t node = integer("select struct_id from organizationTree where org_id = 7002 and type = 1 limit 1");
    // The display row has to exist before the node is deleted, or the count of 0 would prove
    // nothing. A row for this node may be there already, hence the "or replace".
    execute("insert or replace into orgDisplayTree(struct_id, code) values (" + std::to_string(node) + ", 'c')");
    execute("delete from organizationTree where struct_id = " + std::to_string(node));
    EXPECT_EQ(integer("select count(*) from orgDisplayTree where struct_id = " + std::to_string(node)), 0);
}

TEST_F(HVOrganizaionManagerDownloadTest, PagesThatAreAlwaysFullStopAtTheCapOfADownloadAndTheLiveTablesStay) {
    download();
    const std::string time = storedSyncTime();
    const int64_t nodes = integer("select count(*) from organizationTree");
    RunCaps caps;
    // Two full pages make 4,000 rows and stay below this cap; the third brings 6,000 and ends the
    // download.
    caps.directoryRowsPerDownload = 5000;
    RunCaps::setCurrent(caps);
    // All these pages would add up to two million rows, so the cap ends the download long before
    // the pages run out.
    pagesOfBranches(std::vector<int>(1000, 2000));  // full pages of rising ids, far past the cap
    directory.changeOrganisation(kFirstOrg, 0);
    const size_t before = requests(14104).size();
    testing::internal::CaptureStderr();
    download();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The caps are shared by the whole process, so the lowered one is taken back right after the
    // download and does not reach other tests.
    RunCaps::setCurrent({});
    EXPECT_EQ(requests(14104).size() - before, 3u);  // 6,000 rows: past the cap
    EXPECT_EQ(downloads, 2);
    // The rows received up to the cap are thrown away and the time is not advanced, so the next
    // download asks from the same point again.
    EXPECT_EQ(storedSyncTime(), time);
    EXPECT_EQ(integer("select count(*) from organizationTree"), nodes);
    EXPECT_NE(errors.find("more than 5000 rows in one download (the cap of directory rows per download)"),
              std::string::npos)
            << errors;
}

}  // namespace
}  // namespace quenta
