/*
 * Follows the download of the organisation directory, prints how many members it holds, and
 * searches the stored copy offline. The watch and the count work on the running manager, through
 * its notifications and its open queue. The search needs neither a session nor the manager's
 * queue: it opens the user's file itself, after testing that it opens at all.
 */
#include "tools/quenta-cli/OrganisationCommands.h"

#include <cstdio>
#include <filesystem>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DataLocations.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/DataFolder.h"
#include "tools/quenta-cli/DataLine.h"
#include "tools/quenta-cli/ExitCode.h"

namespace quenta::cli {

namespace {
// Caps the lines printed, not the search: 57 hits print 20 rows, 3 hits print 3.
constexpr uint32_t kHitsShown = 20;
}  // namespace

// Both observers are registered under `this`, so the single removeObserver() in the destructor
// drops them together.
OrganisationDownloadWatch::OrganisationDownloadWatch() {
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            const auto completed = notification.userInfo().find(HVOrganizaionManager::kDownloadCompletedKey);
            // A notification without the key counts as a failed download; a value that is there
            // must be a bool, or any_cast throws.
            const bool kept = completed != notification.userInfo().end() && std::any_cast<bool>(completed->second);
            end_ = kept ? StepEnd::done() : StepEnd::failed("the download ended before the directory was stored");
        },
        HVOrganizaionManager::kDownloaded);
    // A new start clears the earlier result, so a failure from a lost connection does not stand
    // while the next download runs.
    HVNotificationCenter::addObserver(this, [this](const Notification&) { end_ = StepEnd{}; },
                                      HVOrganizaionManager::kDownloadStarted);
}

OrganisationDownloadWatch::~OrganisationDownloadWatch() { HVNotificationCenter::removeObserver(this); }

void printOrganisation() {
    const std::shared_ptr<HVDatabaseQueue> store = HVOrganizaionManager::getInstance()->dbQueue();
    if (!store) return;  // its step fails with the store's reason instead
    int64_t members = 0;
    store->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select count(*) from organizationMember");
        if (rows.next()) members = rows.longForColumn(0);
    });
    say("organisation members " + std::to_string(members));
}

int runOrganisationSearch(const std::string& mobile, const std::string& key) {
    const std::filesystem::path folder = DataLocations::documents() / mobile;
    if (!std::filesystem::exists(folder / HVOrganizaionManager::kFileName)) {
        std::fprintf(stderr, "quenta-cli: no stored directory for %s\n", mobile.c_str());
        return kBadInput;
    }
    // Checked before the version rule, which would set a damaged file aside: a search only reads.
    // The next sync sets it aside and downloads the directory again.
    const std::filesystem::path stored = folder / HVOrganizaionManager::kFileName;
    Error why;
    // The queue is a temporary and is dropped at once; only the answer and the reason in `why`
    // remain.
    const bool opens = HVDatabaseQueue::databaseQueueWithPath(stored, &why) != nullptr;
    HVDbHelper file(HVOrganizaionManager::kFileName, HVDbSchema::kVersion, folder);
    // When the plain open failed, the short circuit leaves getDataBase() uncalled.
    if (!opens || !file.getDataBase()) {
        const auto problem = dataFolderProblem();
        // A problem of the data folder is named before SQLite's own error, since it may be the
        // cause. Both can be empty of text, and then the colon is left out as well.
        const std::string reason = problem ? *problem : why.description;
        std::fprintf(stderr, "quenta-cli: the stored directory %s cannot be opened%s%s\n", stored.c_str(),
                     reason.empty() ? "" : (": " + reason).c_str(),
                     SQLiteDatabase::isDamage(why.code) ? "; the next sync sets it aside and downloads it again" : "");
        return kWorkFailed;
    }
    const HVOrganizationDatabase directory(file.getDataBase(), [mobile] { return mobile; });
    const uint32_t hits = std::min(kHitsShown, directory.numberOfMembersForSearchKey(key, std::nullopt, std::nullopt));
    for (uint32_t row = 0; row < hits; ++row) {
        const auto member = directory.memberForSearchAtRow(row, key, std::nullopt, std::nullopt);
        // A row that yields no member is skipped, so fewer lines than `hits` may appear.
        if (!member) continue;
        const auto branch = directory.getParentStruct(member->memberID());
        // A member without a branch still gets an empty third field, so each line keeps its three
        // columns.
        say(dataLine({member->name().value_or(""), member->mobile().value_or(""), branch ? branch->path.value_or("") : ""}));
    }
    return 0;
}

}  // namespace quenta::cli
