#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Business/CursorCache.h"
#include "Core/Business/HVOrganizationDownloadedTree.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Business/HVOrganizationUnwrittenMarks.h"
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"
#include "Core/DB/HVDatabaseQueue.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrgModifyStatus.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// The organisation directory of the signed-in user, kept in "HalvoOrg.db" beside the main file:
// the download from the service, the export of a download into the live tables with the codes,
// levels and paths derived locally, the display tree of the directory screen with its selection
// and member search, and the local application of an administrator's changes.
//
// Download: status (14102) -> changed organisations (14103) -> their branches (14104) -> their
// members (14105), branches and members in pages of 2,000 by the largest id received, each page
// written to the download tables in one transaction (tree rows with their codes, levels and paths
// as soon as their parents are known) on a queue of the download's own while the next page is
// asked for; the answer after a page, and the export, wait for its write, so that a page the store
// could not write ends the download there and at most one page waits to be written. Then the
// export, in one transaction, adds the live rows that stay to the download tables of the tree and
// the members, and puts those in place of the live ones. A download asked for while one runs is
// ignored; every download started posts "HVNOTIFY_ORGANIZATION_DOWNLOAD_STARTED" as it starts and
// "HVNOTIFY_ORGANIZATION_DOWNLOADED" once, after the export,
// after an empty status list, or after an error or a write the store could not make (a full disk),
// which leave the live tables and "orgLastSyncTime" as they were. After a good export its server
// time is at once the one the next download asks from, and is stored as "orgLastSyncTime" in the
// user's main file on a queue of its own: another writer (a catch-up) may hold that file for a
// while, and neither the announcement nor a later download waits for it. When the time cannot be
// stored, the download has ended all the same and the next one asks again from the time stored
// before.
//
// Code of a tree row: one part per node from the root branch down, joined by "-": kind letter
// ("n" branch, "m" member entry), the sequence text (none for 0, four digits up to 999, plain
// digits from 1000), "_", and the branch id or the member's name. Sorting by code lists the tree
// depth-first; the subtree of a node is every code that begins with the node's code and "-".
//
// Threads: answers come on a background queue, errors on the main queue; the download's state is
// guarded by a lock of its own. Every statement runs through the file's database queue; the
// download's time is written on a queue of its own (timeWrites_).
class HVOrganizaionManager : public HVOrganizationRequestDelegate,
                             public HVCursorCacheDelegate<int64_t>,
                             public std::enable_shared_from_this<HVOrganizaionManager> {
public:
    static constexpr const char* kFileName = "HalvoOrg.db";
    // Posted on the main loop once an opening started by openInBackground() has the store open.
    static constexpr const char* kOpened = "HVNOTIFY_ORGANIZATION_OPENED";
    static constexpr const char* kDownloadStarted = "HVNOTIFY_ORGANIZATION_DOWNLOAD_STARTED";
    static constexpr const char* kDownloaded = "HVNOTIFY_ORGANIZATION_DOWNLOADED";
    // kDownloaded's user info: true when the directory was brought up to date, false when the
    // download failed and the stored directory stayed as it was.
    static constexpr const char* kDownloadCompletedKey = "completed";
    static constexpr const char* kAdminUpdate = "HVNOTIFY_ORGANIZATION_ADMIN_UPDATE";
    static constexpr const char* kOrgLastSyncTimeKey = "orgLastSyncTime";
    static constexpr int64_t kPageSize = 2000;
    // The most members getAllSelectMembers gives.
    static constexpr size_t kSelectedMembersCap = 1001;
    // Steps of a download.
    static constexpr int32_t kStepStatus = 0;
    static constexpr int32_t kStepOrganizations = 1;
    static constexpr int32_t kStepBranches = 2;
    static constexpr int32_t kStepMembers = 3;

    using Structs = std::vector<std::shared_ptr<HVModelOrganizationStruct>>;
    using Members = std::vector<std::shared_ptr<HVModelOrganizationMember>>;
    using Ids = std::vector<int64_t>;

    // The shared store, opened on the current user's file at first use. Opening makes the file's
    // indexes and may clear a stale download time in the main file, either of which may wait for
    // another writer (a catch-up): the main loop's work never calls it before the store is open
    // (the store-wait check aborts a test program that does), it asks ifOpen().
    static std::shared_ptr<HVOrganizaionManager> getInstance();
    // The shared store when it is open; else none, and its opening is started (openInBackground).
    // Never waits: a screen that finds none shows its loading state and fills at kOpened.
    static std::shared_ptr<HVOrganizaionManager> ifOpen();
    // Opens the signed-in user's store on the queue of blocking waits, once, and posts kOpened on
    // the main loop when it is open (sign-in, and the first screen that asks before). Nothing while
    // no one is signed in.
    static void openInBackground();
    // At program start: the directory's readers reach the store before anything else has used it
    // (a restart shows the stored directory at once); while no one is signed in they read nothing
    // and the store stays unopened. A reader on the main thread reads nothing until the store is
    // open, and starts its opening.
    static void install();
    // Lets the shared store go and queues the clearing of every selection after the screens'
    // writes (ScreenWrites); the next getInstance opens the then signed-in user's file. A download
    // running loses its answers.
    static void reset();
    // Clears every selection (shown at once, written on the screens' writes queue).
    static void resetSelected();

    ~HVOrganizaionManager() override;

    const std::shared_ptr<HVDatabaseQueue>& dbQueue() const { return dbQueue_; }
    void setCurrentDisplayView(std::any view);
    std::any currentDisplayView() const;
    void setSearchMode(bool on) { searchMode_ = on; }
    bool searchMode() const { return searchMode_; }

    // ---- download
    // Starts a download (kDownloadStarted is posted at once) and returns: its first step waits for
    // the file on the pages' queue.
    void getNewestOrgFromServer();
    bool isDownloading() const;
    // Starts a download as getNewestOrgFromServer does, on the queue of blocking waits when the
    // store is not open yet. Never waits: a screen's refresh.
    static void downloadNewest();
    // The main connection ended: a download running on the shared store ends as failed at once (its
    // answers can come no more), so the next sign-in's start-up starts one again. Main loop.
    static void connectionLost();
    void orgRequestOnOrganizationResponse(HVOrganizationRequest& request, nlohmann::json result) override;
    void orgRequestOnOrganizationError(HVOrganizationRequest& request, const std::optional<std::string>& error) override;

    // ---- reads
    uint32_t numofStructInOrganizaion(const Number& orgId) const;
    std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& loginName) const;
    std::shared_ptr<HVModelOrganizaion> getOrganizaionByID(const Number& orgId) const;
    std::shared_ptr<HVModelOrganizationStruct> getOrganizationStructByID(const Number& structId) const;
    std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByID(const Number& memberId) const;
    Structs getOrganizationStructListByMemberID(const Number& memberId) const;
    std::vector<std::shared_ptr<HVModelOrganizaion>> getAllOrg() const;
    // Branch ids of the organisation in code order.
    Ids getAllStructs(const Number& orgId) const;
    // The branches of its organisation that may become the branch's parent: all but the branch and
    // its subtree (exactly: not a sibling whose code merely begins with the branch's code).
    Ids idArrayOfAvalibleParentStruct(const HVModelOrganizationStruct& branch) const;

    // ---- codes and paths
    // Code and level of every row without a code; a missing parent or a cycle of parents gives
    // codes that begin with "-" instead of a walk without end.
    void makeStructSequeueAndLevel();
    // Path of every branch without one.
    void makeStructPath();
    // The code of one node from its parent's (nothing stored); empty for a node under a cycle.
    std::string structCodeMaker(const HVModelOrganizationStruct& node) const;
    // Kind letter and sequence text.
    static std::string getSeqString(uint32_t seq, uint32_t type);

    // ---- display tree, selection, search
    // The display rows, their folds and the selection marks change as the person taps: each change
    // shows at once in the reads below (and getOrganizationStructByID) and is written on the
    // screens' writes queue (ScreenWrites); a change the file refuses is undone in the reads and
    // HVOrganizationRequest::kReload is posted for the screens to show the file's rows again.
    void reloadPersonalOrganization(const Number& orgId);
    uint32_t numberOfRowForDisplay() const;
    uint32_t numberOfRowForDisplayInner() const;
    std::shared_ptr<HVModelOrganizationStruct> structForDisplayAtRow(uint32_t row) const;
    // Answers how many children the branch has (those without a mobile included).
    uint32_t unfoldTheStructAtRow(uint32_t row);
    // Answers how many rows the fold hid.
    uint32_t foldTheStructAtRow(uint32_t row);
    void selectTheStruct(const HVModelOrganizationStruct& node);
    void deselectTheStruct(const HVModelOrganizationStruct& node);
    void selectTheMember(const HVModelOrganizationMember& member);
    void deselectTheMember(const HVModelOrganizationMember& member);
    bool memberIsSelected(const HVModelOrganizationMember& member) const;
    uint32_t numOfSelectMembers() const;
    // The distinct members behind selected rows (what getAllSelectMembers would give without its cap).
    uint32_t numOfDistinctSelectMembers() const;
    // At most kSelectedMembersCap members.
    std::vector<std::shared_ptr<HVModelOrganizationMember>> getAllSelectMembers() const;
    // No key empties the search list and keeps the previous search.
    void startSearchWithKey(const std::optional<std::string>& key, const Number& orgId);
    uint32_t numberOfRowForSearch() const;
    uint32_t numberOfRowForSearchInner() const;
    std::shared_ptr<HVModelOrganizationMember> memberForSearchAtRow(uint32_t row) const;
    std::vector<int64_t> cursorCache(CursorCache<int64_t>& cache, int32_t first, int32_t size) override;

    // ---- local application of an administrator's changes (true: applied, false: download)
    void insertOrg(const std::shared_ptr<HVModelOrganizaion>& org, const Structs& structs, const Members& members);
    void modifyOrgEntity(const std::shared_ptr<HVModelOrganizaion>& org);
    void updateOrgEntris(const std::vector<std::shared_ptr<HVModelOrgAdmin>>& admins);
    bool createOrgStructResponse(const std::shared_ptr<HVModelOrganizationStruct>& node);
    bool modifyOrgStructResponse(const std::shared_ptr<HVModelOrganizationStruct>& node);
    bool deleteOrgStructsResponse(const Ids& structIds);
    bool createOrModifyOrgMemberResponse(const std::shared_ptr<HVModelOrganizationMember>& member, const Structs& entries);
    bool deleteOrgMembersResponse(const Ids& memberIds);
    bool deleteOrganizationResponse(const Number&) { return false; }
    bool batchCreateMembersResponse() { return false; }
    void updateMemberPhotoResId(const std::string& mobile, const std::string& photoRes);

private:
    struct Search {
        std::optional<std::string> key;  // none until the first search with a key
        std::optional<int64_t> orgId;
    };
    struct Download {
        bool downloading = false;
        int32_t step = kStepStatus;
        std::optional<int64_t> cursor;
        size_t rows = 0;  // branch and member rows of the pages so far (RunCaps)
        std::optional<int64_t> serverTime;
        std::vector<HVModelOrgModifyStatus> statuses;
        std::shared_ptr<HVOrganizationDownloadedTree> tree = std::make_shared<HVOrganizationDownloadedTree>();
        bool pageNotWritten = false;  // a page the store could not write: the download ends as failed
        // The download's own request: answers and errors of another are an earlier download's.
        std::shared_ptr<HVOrganizationRequest> request;

        Ids flaggedOrganizations(Number HVModelOrgModifyStatus::*flag) const;
    };
    // One page of an answer, as it came: its rows are read where they are written.
    struct Page;

    HVOrganizaionManager();
    void open();
    // When the opening made the file's tables (a new, emptied or deleted file, another version,
    // a fresh one in place of a damaged file), or the file holds no organisation although
    // "orgLastSyncTime" says a download was kept: clears that time and "firstImportSucced", so
    // that the next download takes the whole directory and the home branch's head images again.
    static void forgetDownloadedDirectory();
    bool holdsAnOrganization() const;
    HVOrganizationDatabase database() const;
    // The time the next download asks from: a good export's time while its write waits, else the
    // stored "orgLastSyncTime" (0 when unset).
    int64_t lastSyncTime() const;
    // Makes a good export's time the one the next download asks from and queues its write on
    // timeWrites_; a time the store refuses is named on standard error and forgotten once its
    // write ends, unless a later export's time replaced it meanwhile.
    void keepSyncTime(int64_t time);

    // The download steps after the start carry the request of the download they belong to, and
    // do nothing once that download no longer runs: an answer that waited for the store while its
    // download was cut must not go on with the next download's state.
    //
    // The state of the download `request` belongs to while that download runs, else null. Under mutex_.
    Download* running(const HVOrganizationRequest& request);
    // Download steps, each sending its query or passing on to the next.
    void getOrgInfoFromServer(HVOrganizationRequest& request);
    void getStructInfoFromServer(HVOrganizationRequest& request);
    void getMemberInfoFromServer(HVOrganizationRequest& request);
    // Each takes its list out of the answer.
    void onStatus(HVOrganizationRequest& request, nlohmann::json& result);
    void onOrganizations(HVOrganizationRequest& request, nlohmann::json& result);
    // Queues the write of a page's rows; false when an earlier page could not be written, when
    // a full page did not move the cursor (a service that repeats itself would otherwise be asked
    // for the same page for ever), or when the download no longer runs.
    bool onPage(HVOrganizationRequest& request, nlohmann::json rows, bool branches);
    // Writes one page to the download tables, on pageWrites_; nothing once its download no longer runs.
    void writePage(const Page& page);
    // Waits for the pages queued to be written; false when one of them could not be, or when the
    // download no longer runs.
    bool pagesWritten(const HVOrganizationRequest& request);
    // Exports the download once the pages queued are written (the last branch page may still be
    // queued when no member page follows); ends it as failed when one could not be written.
    void exportWrittenPages(const HVOrganizationRequest& request);
    // The download tables in place of the live ones, then the download's end.
    void exportTempDataToTable(const HVOrganizationRequest& request);
    // Counts a page's rows; true, with a line on standard error, once the download holds more than
    // RunCaps::directoryRowsPerDownload (it then ends as failed: the live tables stay as they were).
    bool pastRowCap(const HVOrganizationRequest& request, size_t pageRows);
    // Sends a query of the download with its request; ends the download as failed when it could
    // not be sent.
    void send(HVOrganizationRequest& request, const std::function<bool(HVOrganizationRequest&)>& query);
    // Ends the download, completed or failed, once: the caches are reset and the notification posted.
    void finishDownload(const HVOrganizationRequest& request, bool completed);
    void clearDirectory();

    // Runs the statements of one change; answers whether it committed.
    bool change(const std::function<bool(SQLiteDatabase& db)>& statements) const;
    // A change of display rows, levels or selection marks only: the kept member counts stay.
    bool changeMarks(const std::function<bool(SQLiteDatabase& db)>& statements) const;
    std::optional<int64_t> displayIdAtRow(uint32_t row) const;
    // The display rows read from the file again (the rows the marks held go once no change waits).
    void resetDisplayCache() const;
    // After a committed change of the tree or its members: the display rows and the browser's
    // windows, which hold rows and counts of the tree, are read again.
    void resetTreeCaches() const;
    // Rows of struct id and code read with `sql` (one bound id, or none).
    HVOrganizationUnwrittenMarks::Rows readRows(std::string_view sql, const Number& id) const;
    // The visible rows as the person sees them.
    HVOrganizationUnwrittenMarks::Rows shownRows() const;
    // Queues the change's statements; once written or refused, its marks go.
    void writeMarks(uint64_t change, std::function<bool(SQLiteDatabase& db)> statements);
    // Main loop, after a change's write: its marks go, and once none waits (or one was refused)
    // the display cache reads the file's rows again.
    void marksEnded(uint64_t change, bool written);
    // The walk up the tree from a node's parent; it ends at the root, at a node the tree does not
    // hold, or when it comes back to a node it passed.
    std::vector<int64_t> ancestors(Number parentId) const;
    struct MemberEntry {
        HVOrganizationUnwrittenMarks::Entry row;
        int64_t parentId = 0;
    };
    // The member's entries in the tree.
    std::vector<MemberEntry> entriesOf(const HVModelOrganizationMember& member) const;
    // Marks the rows, and every row below the branch with the code `subtreeOf`, and queues their write.
    void markSelected(const std::vector<HVOrganizationUnwrittenMarks::Entry>& entries, const std::optional<std::string>& subtreeOf,
                      bool selected);
    struct SelectedEntry {
        int64_t memberId = 0;
        bool memberStored = false;
    };
    // The member entries selected as the person sees them.
    std::vector<SelectedEntry> selectedEntries() const;
    // Their members stored, by id.
    std::vector<int64_t> distinctSelectedMembers() const;
    bool createOrgStructIn(SQLiteDatabase& db, const HVModelOrganizationStruct& node);
    void resetCachesAfterChange() const;

    std::shared_ptr<HVDatabaseQueue> dbQueue_;
    std::shared_ptr<HVOrganizationMemberCounts> memberCounts_;
    std::shared_ptr<CursorCache<int64_t>> cache_;
    std::shared_ptr<CursorCache<int64_t>> searchCache_;

    mutable std::mutex mutex_;  // the download, the display view, the search and the unstored time
    Download download_;
    std::any currentDisplayView_;
    Search search_;
    bool searchMode_ = false;
    std::optional<int64_t> unstoredSyncTime_;  // a good export's time whose write has not ended
    mutable HVOrganizationUnwrittenMarks marks_;  // a cache of what the file will hold
    // Last, so that they are stopped first: the pages and times queued are written while the rest
    // is still here.
    SerialQueue pageWrites_{"organisation.pages"};
    SerialQueue timeWrites_{"organisation.time"};
};

}  // namespace quenta
