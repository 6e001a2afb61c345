// The download of the organisation directory: status, organisations, branch pages, member pages.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationDownloadedTree.h"
#include "Core/Business/RunCaps.h"
#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/DB/DAO-NEW/HVTableReplacement.h"
#include "Core/Model/JsonFields.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

namespace {
// Dropping the table first clears whatever an earlier download left in it. The UNIQUE org_id makes
// the table refuse a second row for the same organisation, a refusal that rowKept accepts.
constexpr std::string_view kRecreateOrganizationTable[] = {
        "drop table if exists organization_tmp",
        "create table organization_tmp (id integer PRIMARY KEY AUTOINCREMENT,org_id integer UNIQUE,user_id "
        "integer,login_name text,name text,contact text,contact_mobile text,email text,homepage text,photo_res_id "
        "text,org_info_url text, description text,status integer,create_time integer,modify_time integer)",
};

// The answer's list under `key`, taken out of it: an answer without one reads as an empty list.
nlohmann::json takeList(nlohmann::json& result, const char* key) {
    // The list is moved out rather than copied, so the answer must not be asked for the same key
    // again.
    const auto found = result.is_object() ? result.find(key) : result.end();
    return found != result.end() && found->is_array() ? std::move(*found) : nlohmann::json::array();
}

// A downloaded row counts as stored when it was written or its table refused it (its id is already
// there: the first stays); any other failure is the store's, which cannot write the page.
bool rowKept(const SQLiteDatabase& db, bool written) { return written || db.lastErrorIsConstraint(); }

template <class Record>
Record parsed(const nlohmann::json& body) {
    Record record;
    record.parseJsonData(body);
    return record;
}
}  // namespace

// One page on its way to the store. It names its request so that writePage can tell whether the
// download it came with is still the running one.
struct HVOrganizaionManager::Page {
    std::shared_ptr<HVOrganizationRequest> download;  // the request of the download it belongs to
    bool branches = false;
    nlohmann::json rows;
};

// A time that is not stored yet wins over the setting, so a download started right after another
// does not ask from the older time. A setting that holds no number reads as 0.
int64_t HVOrganizaionManager::lastSyncTime() const {
    {
        std::lock_guard lock(mutex_);
        if (unstoredSyncTime_) return *unstoredSyncTime_;
    }
    return std::strtoll(HVSettings::getInstance()->getPrivateSettings(kOrgLastSyncTimeKey).c_str(), nullptr, 10);
}

// The time counts from this call on, through the copy in memory, while the setting is written on a
// queue of its own.
void HVOrganizaionManager::keepSyncTime(int64_t time) {
    {
        std::lock_guard lock(mutex_);
        unstoredSyncTime_ = time;
    }
    timeWrites_.async([this, time] {
        try {
            HVSettings::getInstance()->setPrivateSettings(kOrgLastSyncTimeKey, time);
        } catch (const NamedException&) {
            // The next download asks again for what changed since the time stored before.
            StderrReport::line("directory download: its time could not be stored");
        }
        std::lock_guard lock(mutex_);
        // Only the time this block wrote is cleared. If 200 was kept while 100 was being stored,
        // the block for 100 finds 200 and leaves it for its own block to clear.
        if (unstoredSyncTime_ == time) unstoredSyncTime_.reset();
    });
}

bool HVOrganizaionManager::isDownloading() const {
    std::lock_guard lock(mutex_);
    return download_.downloading;
}

// Call this with mutex_ held, and use the pointer only until the lock is released. It answers none
// for a request that is not the one of the running download, so late answers of an ended download
// change nothing. Steps that release the lock must ask again afterwards.
HVOrganizaionManager::Download* HVOrganizaionManager::running(const HVOrganizationRequest& request) {
    return download_.downloading && &request == download_.request.get() ? &download_ : nullptr;
}

void HVOrganizaionManager::getNewestOrgFromServer() {
    const auto request = std::make_shared<HVOrganizationRequest>();
    request->setDelegate(weak_from_this());
    {
        std::lock_guard lock(mutex_);
        // One download runs at a time: a second call leaves the running one alone and announces
        // nothing.
        if (download_.downloading) return;
        // Starting from a fresh state drops the cursor, row count, statuses and write failure of
        // the download before.
        download_ = Download{};
        download_.downloading = true;
        download_.request = request;
    }
    HVNotificationCenter::postNotificationName(kDownloadStarted);
    // Tree rows and members go into tables shaped as the live ones, which then take their place.
    // They are made on the pages' queue, as the pages are written: another writer holding the file
    // (a catch-up) holds back no pull and no start-up step.
    pageWrites_.async([this, request] {
        const bool prepared = HVStoreWrite::unit(dbQueue_, [](SQLiteDatabase& db) {
            for (std::string_view statement : kRecreateOrganizationTable) {
                if (!db.executeUpdate(statement)) return false;
            }
            return HVTableReplacement::createEmptyCopy(db, "organizationTree", HVOrganizationDownloadedTree::kTable) &&
                   HVTableReplacement::createEmptyCopy(db, "organizationMember", "organizationMember_tmp");
        });
        if (!prepared) return finishDownload(*request, false);
        send(*request, [this](HVOrganizationRequest& sent) { return sent.QueryOrgModifiedStatus(std::nullopt, lastSyncTime()); });
    });
}

// A missing flag counts as not modified, and a status without an organisation id is left out. The
// caller holds the lock, as the statuses are shared.
HVOrganizaionManager::Ids HVOrganizaionManager::Download::flaggedOrganizations(Number HVModelOrgModifyStatus::*flag) const {
    Ids ids;
    for (const auto& status : statuses) {
        if ((status.*flag).value_or(0) != 0 && status.orgID) ids.push_back(*status.orgID);
    }
    return ids;
}

// First of three steps that pass control on: organisations, then branches, then members. Each asks
// only for the organisations flagged for it and goes straight to the next step if there are none.
void HVOrganizaionManager::getOrgInfoFromServer(HVOrganizationRequest& request) {
    Ids ids;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return;
        ids = download->flaggedOrganizations(&HVModelOrgModifyStatus::isEntityModified);
        // The step is set before the query goes out, because the answer is read according to it.
        if (!ids.empty()) download->step = kStepOrganizations;
    }
    if (ids.empty()) return getStructInfoFromServer(request);
    send(request, [&](HVOrganizationRequest& sent) { return sent.QueryOrgEntity(std::move(ids), lastSyncTime()); });
}

void HVOrganizaionManager::getStructInfoFromServer(HVOrganizationRequest& request) {
    Ids ids;
    std::optional<int64_t> cursor;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return;
        ids = download->flaggedOrganizations(&HVModelOrgModifyStatus::isStructModified);
        if (!ids.empty()) download->step = kStepBranches;
        // The cursor is none for the first page and afterwards the highest id received, as onPage
        // left it.
        cursor = download->cursor;
    }
    if (ids.empty()) return getMemberInfoFromServer(request);
    send(request, [&](HVOrganizationRequest& sent) { return sent.QueryOrgStruct(std::move(ids), kPageSize, cursor); });
}

void HVOrganizaionManager::getMemberInfoFromServer(HVOrganizationRequest& request) {
    Ids ids;
    std::optional<int64_t> cursor;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return;
        ids = download->flaggedOrganizations(&HVModelOrgModifyStatus::isMemberModified);
        // With no members to ask for, the step goes back to its start and the pages written so far
        // are exported.
        download->step = ids.empty() ? kStepStatus : kStepMembers;
        cursor = download->cursor;
    }
    if (ids.empty()) return exportWrittenPages(request);
    send(request, [&](HVOrganizationRequest& sent) { return sent.QueryOrgMember(std::move(ids), kPageSize, cursor); });
}

void HVOrganizaionManager::orgRequestOnOrganizationResponse(HVOrganizationRequest& request, nlohmann::json result) {
    int32_t step = 0;
    {
        std::lock_guard lock(mutex_);
        const Download* download = running(request);
        if (!download) return;  // of a download that has ended
        step = download->step;
    }
    switch (step) {
        case kStepStatus: onStatus(request, result); break;
        case kStepOrganizations: onOrganizations(request, result); break;
        case kStepBranches:
        case kStepMembers: {
            const bool branches = step == kStepBranches;
            nlohmann::json rows = takeList(result, branches ? "orgStructs" : "orgMembers");
            // Counted before the rows are moved into onPage, since the count is needed again
            // below.
            const size_t count = rows.size();
            if (pastRowCap(request, count) || !onPage(request, std::move(rows), branches)) {
                return finishDownload(request, false);
            }
            // A full page may have more behind it, so the same kind is asked for again from the
            // new cursor. If the rows fill their last page exactly, one more query brings an empty
            // page, and that ends the kind.
            if (count == static_cast<size_t>(kPageSize)) {
                return branches ? getStructInfoFromServer(request) : getMemberInfoFromServer(request);
            }
            {
                std::lock_guard lock(mutex_);
                Download* download = running(request);
                if (!download) return;
                // Members have ids of their own, so their pages must not start from the last
                // branch id.
                download->cursor.reset();
                if (!branches) download->step = kStepStatus;
            }
            if (branches) return getMemberInfoFromServer(request);
            return exportWrittenPages(request);
        }
        default: break;
    }
}

void HVOrganizaionManager::onStatus(HVOrganizationRequest& request, nlohmann::json& result) {
    const nlohmann::json list = takeList(result, "orgModifyStatusList");
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return;
        // The time of an earlier answer is dropped first. A serverTime that is missing or not an
        // integer leaves none.
        download->serverTime.reset();
        if (const auto time = result.find("serverTime"); time != result.end() && time->is_number_integer()) {
            download->serverTime = time->get<int64_t>();
        }
        download->statuses.clear();
        for (const auto& status : list) download->statuses.push_back(parsed<HVModelOrgModifyStatus>(status));
    }
    // With an empty list there is nothing to fetch: the live tables are emptied and the download
    // ends as completed. The lock is released by now, as the calls that follow take it themselves.
    if (!list.empty()) return getOrgInfoFromServer(request);
    clearDirectory();
    finishDownload(request, true);
}

void HVOrganizaionManager::clearDirectory() {
    if (!dbQueue_) return;
    // One transaction for all tables, so that a reader does not find a tree whose members are
    // already gone.
    dbQueue_->inTransaction([](SQLiteDatabase& db, bool&) {
        db.executeUpdate("delete from organization");
        db.executeUpdate("delete from organizationTree");
        // Every member goes: the name grams go at once rather than member by member.
        HVOrganizationNameGrams::pause(db);
        db.executeUpdate("delete from organizationMember");
        HVOrganizationNameGrams::clear(db);
        HVOrganizationNameGrams::resume(db);
    });
}

void HVOrganizaionManager::onOrganizations(HVOrganizationRequest& request, nlohmann::json& result) {
    const nlohmann::json organizations = takeList(result, "orgEntitys");
    const bool written = HVStoreWrite::unit(dbQueue_, [&](SQLiteDatabase& db) {
        for (const auto& body : organizations) {
            const auto org = parsed<HVModelOrganizaion>(body);
            // An organisation without an id is skipped and does not end the download. A row that
            // the store cannot write does.
            if (!org.orgID) continue;
            if (!rowKept(db, HVOrganizationRows::writeOrganization(db, HVOrganizationRows::kInsertOrganizationDownload, org))) {
                return false;
            }
        }
        return true;
    });
    if (!written) return finishDownload(request, false);
    getStructInfoFromServer(request);
}

// Moves the cursor past this page, waits for the page before it and queues this one, so the next
// query can go out while this page is being written. False means that the download has to end.
bool HVOrganizaionManager::onPage(HVOrganizationRequest& request, nlohmann::json rows, bool branches) {
    const auto page = std::make_shared<Page>(Page{request.shared_from_this(), branches, std::move(rows)});
    std::optional<int64_t> cursor;
    {
        std::lock_guard lock(mutex_);
        const Download* download = running(request);
        if (!download) return false;
        cursor = download->cursor;
    }
    // The cursor becomes the highest id on the page: from 40, the ids 41, 45, 43 move it to 45. If
    // a full page leaves it where it was, the next query would bring the same page again without
    // end, so the download stops.
    const std::optional<int64_t> before = cursor;
    for (const auto& body : page->rows) {
        // A row without id is not written: nothing could ever find it.
        if (const auto id = JsonFields::int64(body, "id"); id && *id > cursor.value_or(0)) cursor = *id;
    }
    // The page before this one is written by now, or the download ends here.
    if (!pagesWritten(request) || (page->rows.size() == static_cast<size_t>(kPageSize) && cursor == before)) return false;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        // Asked again because the lock was released during the wait above, and the download may
        // have ended meanwhile.
        if (!download) return false;
        download->cursor = cursor;
    }
    pageWrites_.async([this, page] { writePage(*page); });
    return true;
}

void HVOrganizaionManager::writePage(const Page& page) {
    std::shared_ptr<HVOrganizationDownloadedTree> tree;
    {
        std::lock_guard lock(mutex_);
        const Download* download = running(*page.download);
        // After one failed page the later ones are not written, as the download can no longer
        // complete.
        if (!download || download->pageNotWritten) return;
        // The copied pointer keeps the tree alive while the page is written without the lock.
        tree = download->tree;
    }
    // The first row the store cannot write ends the page: SQLite may already have undone the
    // transaction, and any later statement would be written on its own.
    const bool written = HVStoreWrite::unit(dbQueue_, [&](SQLiteDatabase& db) {
        for (const auto& body : page.rows) {
            if (page.branches) {
                const auto node = parsed<HVModelOrganizationStruct>(body);
                if (node.structID && !rowKept(db, tree->write(db, node))) return false;
            } else {
                const auto member = parsed<HVModelOrganizationMember>(body);
                if (member.memberID() &&
                    !rowKept(db, HVOrganizationRows::writeMember(db, HVOrganizationRows::kInsertMemberDownload, member))) {
                    return false;
                }
            }
        }
        // Codes still missing in the live tree (an export without a server time) are built here.
        if (page.branches) makeStructSequeueAndLevel();
        return true;
    });
    if (written) return;
    std::lock_guard lock(mutex_);
    // The failure is only noted here. pagesWritten reports it before the next page is queued or
    // the export starts.
    if (Download* download = running(*page.download)) download->pageNotWritten = true;
}

bool HVOrganizaionManager::pagesWritten(const HVOrganizationRequest& request) {
    // The empty block runs after the pages queued before it, so the call returns once they are
    // done. The lock is taken only afterwards: writePage needs it too, and waiting while holding
    // it would never end.
    pageWrites_.sync([] {});
    std::lock_guard lock(mutex_);
    const Download* download = running(request);
    return download && !download->pageNotWritten;
}

// The export waits for the last page, or it would put incomplete tables in place of the live ones.
void HVOrganizaionManager::exportWrittenPages(const HVOrganizationRequest& request) {
    if (!pagesWritten(request)) return finishDownload(request, false);
    exportTempDataToTable(request);
}

bool HVOrganizaionManager::pastRowCap(const HVOrganizationRequest& request, size_t pageRows) {
    const size_t cap = RunCaps::current().directoryRowsPerDownload;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return false;
        // Branch and member rows add up over the whole download. Reaching the cap is still
        // allowed: with a cap of 1000, 900 rows and then 100 pass, and one more row stops the
        // download.
        download->rows += pageRows;
        if (download->rows <= cap) return false;
    }
    StderrReport::line("directory download stopped: the service sent more than " + std::to_string(cap) +
                       " rows in one download (the cap of directory rows per download)");
    return true;
}

void HVOrganizaionManager::send(HVOrganizationRequest& request, const std::function<bool(HVOrganizationRequest&)>& query) {
    {
        std::lock_guard lock(mutex_);
        // A query is sent only for the running download. The lock is released before sending,
        // since a refused query leads to finishDownload, which takes it.
        if (!running(request)) return;
    }
    // Without a session the query is not sent and no answer will come: the download ends here
    // instead of blocking every later one.
    if (!query(request)) finishDownload(request, false);
}

void HVOrganizaionManager::orgRequestOnOrganizationError(HVOrganizationRequest& request, const std::optional<std::string>&) {
    finishDownload(request, false);
}

// Every end of a download comes through here, completed or not. The first call for a request ends
// it; later ones find it no longer running and announce nothing.
void HVOrganizaionManager::finishDownload(const HVOrganizationRequest& request, bool completed) {
    pageWrites_.sync([] {});  // a page queued before the end is not written into the next download
    std::any view;
    {
        std::lock_guard lock(mutex_);
        Download* download = running(request);
        if (!download) return;  // ended already: its end was announced
        view = currentDisplayView_;
        download->downloading = false;
    }
    // The caches are reset before the announcement, so that whoever reacts to it reads the
    // directory anew. Both happen without the lock, so an observer may call isDownloading or start
    // the next download.
    HVOrganizationBuzManager::resetCache();
    HVNotificationCenter::postNotificationName(kDownloaded, view, {{kDownloadCompletedKey, completed}});
}

}  // namespace quenta
