/*
 * Fills an organisation store directly with SQL, with no service involved. A test inserts branches
 * and entries first, then calls code() to have the store derive the rest, and reads the result
 * back with codeOf(). All rows belong to the one organisation inserted by the constructor.
 */
#include "tests/Core/Business/OrganisationStoreFixture.h"

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"

namespace quenta::test {

OrganisationStoreFixture::OrganisationStoreFixture() {
    HVSettingsDatabaseStorage::install();
    // The number is set before the managers are reset, so they start with a signed-in user.
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    HVDatabaseManager::resetInstance();
    HVOrganizaionManager::reset();
    store()->dbQueue()->updateDatabase(
            [](SQLiteDatabase& db) { db.executeUpdate("insert into organization(org_id, name) values (?, 'Org')", kOrg); });
}

OrganisationStoreFixture::~OrganisationStoreFixture() {
    // Queued work finishes while the user and the stores' sources are still in place.
    settleBackgroundWork();
    HVSettings::getInstance()->setLoginMobileNumber("");
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
    HVDatabaseManager::setOrganizationQueueSource({});
}

void OrganisationStoreFixture::marksWritten() {
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30))) << "the marks' writes";
    RunLoop::main().runPending();  // where the store lets the marks go
}

void OrganisationStoreFixture::branch(int64_t id, int64_t parent, const std::string& name, int64_t seq) {
    store()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, seq) values (?, ?, ?, ?, 0, ?)",
                         id, parent, kOrg, name, seq);
    });
}

// The tree row has type 1, where a branch has 0. The member row is ignored if it conflicts with an
// existing one, so a member can be placed in several branches; the first name and mobile then
// stay.
void OrganisationStoreFixture::entry(int64_t id, int64_t parent, int64_t memberId, const std::string& name,
                                     const std::string& mobile, int64_t seq) {
    store()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, seq) "
                         "values (?, ?, ?, ?, 1, ?, ?)",
                         id, parent, kOrg, name, memberId, seq);
        db.executeUpdate("insert or ignore into organizationMember(member_id, org_id, name, mobile) values (?, ?, ?, ?)",
                         memberId, kOrg, name, mobile.empty() ? Text() : Text(mobile));
    });
}

// Call it after the inserts: rows added later stay uncoded until it runs again. Sequence and level
// are made before the paths.
void OrganisationStoreFixture::code() {
    store()->makeStructSequeueAndLevel();
    store()->makeStructPath();
}

std::string OrganisationStoreFixture::codeOf(int64_t structId) {
    const auto texts = OrganisationFile::texts("select code from organizationTree where struct_id = " + std::to_string(structId));
    // "(none)" means that no row has this id, which differs from a row not yet coded.
    return texts.empty() ? std::string("(none)") : texts.front();
}

}  // namespace quenta::test
