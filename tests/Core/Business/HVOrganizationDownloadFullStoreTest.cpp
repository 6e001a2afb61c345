#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Business/FullStore.h"
#include "tests/Core/Business/OrganisationFixture.h"

namespace quenta {
namespace {

using service::OrganisationDesk;
using namespace test::OrganisationFile;

constexpr int64_t kChangedOrg = OrganisationDesk::kFirstOrganisationId + 1;

void fillOrganisationStore(bool full) { test::fillStore(*HVOrganizaionManager::getInstance()->dbQueue(), full); }

// The settings in the user's main file refuse every write, as that file would on a full disk.
void refuseSettingsWrites(bool refuse) {
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([&](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(refuse ? "CREATE TEMP TRIGGER settings_refused BEFORE INSERT ON main.halvo_settings "
                                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
                                            : "DROP TRIGGER IF EXISTS temp.settings_refused"))
                << db.lastErrorMessage();
    });
}

class HVOrganizationDownloadFullStoreTest : public test::OrganisationFixture {
protected:
    HVOrganizationDownloadFullStoreTest() {
        // Some 2,300 members in each organisation: two pages of members, and of tree nodes, each.
        directory.generate(kMobile, "Tester", {3, 60, 7000, 7});
        signIn();
        download();
    }

    // What the directory screen and search read of the live tables: row counts and a digest of
    // their text.
    static std::string liveDirectory() {
        std::string text;
        for (const auto& row : texts("select org_id || name from organization order by org_id")) text += row + "\n";
        for (const auto& row : texts("select struct_id || ' ' || code || ' ' || level || ' ' || ifnull(path, '') || ' ' || "
                                     "name from organizationTree order by struct_id")) {
            text += row + "\n";
        }
        for (const auto& row : texts("select member_id || ' ' || name from organizationMember order by member_id")) text += row + "\n";
        return "organisations " + std::to_string(integer("select count(*) from organization")) + ", nodes " +
               std::to_string(integer("select count(*) from organizationTree")) + ", members " +
               std::to_string(integer("select count(*) from organizationMember")) + ", name grams " +
               std::to_string(integer("select count(*) from organizationMember_name_gram")) + ", digest " +
               std::to_string(std::hash<std::string>{}(text));
    }
};

// The store is full while the first page of the command is written, and has room again from the
// next request on: the page that was not written must end the download. The first page is the
// service's own or, so that the export is the first write that needs room, an empty one. The
// client asks for the next page while it writes one, so room comes back only once the client's
// queued writes are done.
TEST_F(HVOrganizationDownloadFullStoreTest, ADownloadIntoAFullStoreEndsAsFailedAndALaterOneWithRoomSucceeds) {
    struct Case {
        const char* where;
        uint32_t command;
        bool emptyPage;
    };
    const Case cases[] = {
            {"a branch page", 14104, false},
            {"a member page", 14105, false},
            {"the export", 14105, true},
    };
    for (const Case& fault : cases) {
        SCOPED_TRACE(fault.where);
        const std::string time = storedSyncTime();
        const auto live = liveDirectory();
        const int before = downloads;
        directory.changeOrganisation(kChangedOrg, 5);

        const service::CommandHandler pages = service.handlerOf(fault.command);
        const service::CommandHandler emptyPage =
                service::Script::answer(nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"orgMembers", nlohmann::json::array()}});
        int requests = 0;
        service.on(fault.command, [&](const service::ReceivedFrame& request) {
            if (++requests > 1) Dispatch::waitUntilSerialQueuesIdle();
            fillOrganisationStore(requests == 1);
            return fault.emptyPage ? emptyPage(request) : pages(request);
        });
        store()->getNewestOrgFromServer();
        waitFor([&] { return downloads > before; }, "the end of the download into the full store");
        service.on(fault.command, pages);
        fillOrganisationStore(false);

        EXPECT_EQ(downloads, before + 1);
        EXPECT_FALSE(store()->isDownloading());
        EXPECT_EQ(storedSyncTime(), time);
        EXPECT_EQ(liveDirectory(), live);

        download();
        EXPECT_EQ(downloads, before + 2);
        EXPECT_NE(storedSyncTime(), time);
        EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7002 and name like '%新'"), 5);
        EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()));
        EXPECT_EQ(integer("select count(*) from organizationMember"), static_cast<int64_t>(directory.memberCount()));
    }
}

// The directory is in place but its time cannot be stored: the download still ends, and the next
// one asks again from the time stored before.
TEST_F(HVOrganizationDownloadFullStoreTest, ADownloadWhoseTimeCannotBeStoredEndsAndTheNextOneAsksAgain) {
    const std::string time = storedSyncTime();
    const int before = downloads;
    directory.changeOrganisation(kChangedOrg, 5);
    refuseSettingsWrites(true);
    testing::internal::CaptureStderr();
    store()->getNewestOrgFromServer();
    waitFor([&] { return downloads > before; }, "the end of the download whose time cannot be stored");
    const std::string stored = storedSyncTime();
    const std::string errors = testing::internal::GetCapturedStderr();
    refuseSettingsWrites(false);
    EXPECT_EQ(downloads, before + 1);
    EXPECT_FALSE(store()->isDownloading());
    EXPECT_EQ(stored, time);
    EXPECT_NE(errors.find("directory download: its time could not be stored"), std::string::npos) << errors;

    download();
    EXPECT_EQ(requests(14102).back()["lastQueryTime"].dump(), time);
    EXPECT_NE(storedSyncTime(), time);
    EXPECT_EQ(integer("select count(*) from organizationMember where org_id = 7002 and name like '%新'"), 5);
    EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()));
}

}  // namespace
}  // namespace quenta
