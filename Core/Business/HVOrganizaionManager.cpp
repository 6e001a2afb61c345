/*
 * Manages the life of the shared directory store: opening it once, handing it out, pointing the
 * directory's readers at its file and letting it go when the user changes. A store is fully opened
 * before it is published, and the lock on the shared pointer is held only for short looks, while a
 * second lock covers the slow opening. The rest are plain reads of the tree through the file's
 * queue, and the two wrappers that run a change of it.
 */
#include "Core/Business/HVOrganizaionManager.h"

#include "Core/Business/HVOrganizationStartup.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/Foundation/StderrReport.h"
#include "Platform/Foundation/StoreWaitCheck.h"

namespace quenta {

namespace {
// How long a test's end waits for the download's first step and the marks' writes.
constexpr std::chrono::seconds kSettle{30};

// Held while the store opens, which may wait for another writer: only getInstance() takes it.
std::mutex& openingMutex() {
    static std::mutex mutex;
    return mutex;
}
// Guards the shared store and whether its opening is queued; never held across a wait.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<HVOrganizaionManager>& sharedInstance() {
    static std::shared_ptr<HVOrganizaionManager> instance;
    return instance;
}
bool& openingQueued() {
    static bool queued = false;
    return queued;
}
// Hands out a shared pointer of its own, so the store stays alive for the caller even if reset()
// lets the shared one go meanwhile.
std::shared_ptr<HVOrganizaionManager> currentInstance() {
    std::lock_guard lock(instanceMutex());
    return sharedInstance();
}

// Only the selected rows, found through their index: the whole directory is not rewritten.
bool clearSelections(SQLiteDatabase& db) { return db.executeUpdate("UPDATE organizationTree SET selected = 0 WHERE selected = 1"); }
}  // namespace

HVOrganizaionManager::HVOrganizaionManager() = default;

std::shared_ptr<HVOrganizaionManager> HVOrganizaionManager::getInstance() {
    if (auto open = currentInstance()) return open;
    // Reached only when no store was open, so calls on an open store pass without this check.
    StoreWaitCheck::check(kFileName, "the directory's store opened");
    std::lock_guard opening(openingMutex());
    // Another thread may have finished the opening while this one waited for the mutex; without
    // this second look the file would be opened twice.
    if (auto open = currentInstance()) return open;
    std::shared_ptr<HVOrganizaionManager> made(new HVOrganizaionManager());
    // Done before the store is shared, so no other thread sees it without its queue and caches. It
    // cannot move into the constructor, because open() calls shared_from_this(), which needs an
    // owning shared_ptr to exist already.
    made->open();
    {
        std::lock_guard lock(instanceMutex());
        sharedInstance() = made;
    }
    install();
    // Between two tests a download's first step and the selection's clearing end before the
    // file is let go.
    ProcessState::addReset(&sharedInstance(), [] {
        if (const auto previous = currentInstance()) previous->pageWrites_.waitUntilIdle(kSettle);
        reset();
        // Must follow reset(), which is what queues the clearing being waited for.
        ScreenWrites::waitUntilWritten(kSettle);
    });
    ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &sharedInstance(), [] {
        std::shared_ptr<HVOrganizaionManager> previous;  // let go outside the lock
        std::lock_guard lock(instanceMutex());
        previous.swap(sharedInstance());
    });
    return made;
}

std::shared_ptr<HVOrganizaionManager> HVOrganizaionManager::ifOpen() {
    if (auto open = currentInstance()) return open;
    openInBackground();
    return nullptr;
}

void HVOrganizaionManager::openInBackground() {
    if (HVSettings::getInstance()->loginMobileNumber().empty()) return;
    {
        std::lock_guard lock(instanceMutex());
        if (sharedInstance() || openingQueued()) return;
        openingQueued() = true;
    }
    Dispatch::waitingQueue().async([] {
        getInstance();
        {
            // Cleared only after getInstance() has published the store, so a caller sees either
            // the queued flag or the open store and does not queue a second opening.
            std::lock_guard lock(instanceMutex());
            openingQueued() = false;
        }
        HVNotificationCenter::postNotificationName(kOpened);
    });
}

void HVOrganizaionManager::downloadNewest() {
    if (const auto open = currentInstance()) {
        open->getNewestOrgFromServer();
    } else {
        Dispatch::waitingQueue().async([] { getInstance()->getNewestOrgFromServer(); });
    }
}

void HVOrganizaionManager::install() {
    // The main loop's readers find no file until the store is open (its opening is then started
    // for them); the others wait for it.
    HVDatabaseManager::setOrganizationQueueSource([]() -> std::shared_ptr<HVDatabaseQueue> {
        // The function captures nothing: each call checks the sign-in and looks up the store
        // current at that moment, so it stays right after a change of user.
        if (HVSettings::getInstance()->loginMobileNumber().empty()) return nullptr;
        if (RunLoop::isMainThread()) {
            const auto open = ifOpen();
            return open ? open->dbQueue() : nullptr;
        }
        return getInstance()->dbQueue();
    });
}

void HVOrganizaionManager::reset() {
    std::shared_ptr<HVOrganizaionManager> previous;
    {
        std::lock_guard lock(instanceMutex());
        // Swapped out under the lock but released at the end of the function, so the store's
        // destructor, which may have queued work to end, does not run with the lock held.
        previous.swap(sharedInstance());
    }
    // After the marks the screens queued, which the cleared selection must not be left to.
    if (previous && previous->dbQueue_) {
        // Holds the file's queue and not the store, so the write can still run after the store
        // object is gone.
        ScreenWrites::queue([file = previous->dbQueue_] { file->updateDatabase([](SQLiteDatabase& db) { clearSelections(db); }); });
    }
}

void HVOrganizaionManager::connectionLost() {
    std::shared_ptr<HVOrganizaionManager> current;
    {
        std::lock_guard lock(instanceMutex());
        current = sharedInstance();
    }
    if (!current) return;
    // The request is copied out and the lock released before finishDownload() runs. Passing it
    // along ties the end to that one download and not to one started in between.
    std::shared_ptr<HVOrganizationRequest> request;
    {
        std::lock_guard lock(current->mutex_);
        request = current->download_.request;
    }
    if (request) current->finishDownload(*request, false);
}

void HVOrganizaionManager::resetSelected() {
    const auto store = getInstance();
    // The same change number goes to the marks and to the write, so that when the write ends
    // exactly this change's marks are removed.
    const uint64_t change = store->marks_.begin();
    store->marks_.clearSelections(change);
    store->writeMarks(change, clearSelections);
}

// Without a folder or a file the queue stays null; the counts then answer 0 and the id lists are
// empty.
void HVOrganizaionManager::open() {
    if (const auto folder = HVSettings::getInstance()->getCurrDBPath()) {
        HVDbHelper file(kFileName, HVDbSchema::kVersion, *folder);
        dbQueue_ = file.getDataBase();
        // The null test comes first because holdsAnOrganization() uses the queue unchecked.
        // Example: a file that has its tables but no organisation, with a stored time of 1700, is
        // forgotten; with a stored time of 0 there is nothing to clear.
        if (dbQueue_ && (file.madeTables() || (!holdsAnOrganization() && lastSyncTime() != 0))) {
            forgetDownloadedDirectory();
        }
    }
    if (dbQueue_) {
        HVOrganizationIndexes::createIndexes(*dbQueue_);
        memberCounts_ = std::make_shared<HVOrganizationMemberCounts>(dbQueue_);
    }
    // No organisation id means every row of the tree, so both caches are sized for the whole
    // directory; with no file that is 0.
    const auto rows = static_cast<int32_t>(numofStructInOrganizaion(std::nullopt));
    cache_ = CursorCache<int64_t>::initWithCapacity(rows);
    searchCache_ = CursorCache<int64_t>::initWithCapacity(rows);
    const auto self = std::shared_ptr<HVOrganizaionManager>(shared_from_this());
    // The caches fetch their ids through this object's cursorCache().
    cache_->setDelegate(self);
    searchCache_->setDelegate(self);
}

void HVOrganizaionManager::forgetDownloadedDirectory() {
    const auto settings = HVSettings::getInstance();
    // A setting that cannot be written is only reported, so the store still opens. A failure on
    // the first setting skips the second.
    try {
        settings->setPrivateSettings(kOrgLastSyncTimeKey, 0);
        settings->setPrivateSettings(HVOrganizationStartup::kFirstImportKey, 0);
    } catch (const NamedException& e) {
        StderrReport::line("the directory's download time could not be cleared: " + e.reason());
    }
}

bool HVOrganizaionManager::holdsAnOrganization() const {
    bool holds = false;
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        // EXISTS stops at the first row found and gives a single 0 or 1, which is cheaper than
        // counting the table.
        SQLiteResultSet rows = db.executeQuery("select exists (select 1 from organization)");
        holds = rows.next() && rows.longForColumn(0) != 0;
    });
    return holds;
}

HVOrganizaionManager::~HVOrganizaionManager() = default;

// Built anew for each call. The login number is passed as a function, so it is looked up when
// needed and not fixed here.
HVOrganizationDatabase HVOrganizaionManager::database() const {
    return HVOrganizationDatabase(dbQueue_, [] { return HVSettings::getInstance()->loginMobileNumber(); }, memberCounts_);
}

void HVOrganizaionManager::setCurrentDisplayView(std::any view) {
    std::lock_guard lock(mutex_);
    currentDisplayView_ = std::move(view);
}

std::any HVOrganizaionManager::currentDisplayView() const {
    std::lock_guard lock(mutex_);
    return currentDisplayView_;
}

// There is no condition on the type, so member entries are counted along with branches.
uint32_t HVOrganizaionManager::numofStructInOrganizaion(const Number& orgId) const {
    int64_t count = 0;
    if (!dbQueue_) return 0;
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = orgId ? db.executeQuery("select count(*) from organizationTree where org_id = ?", orgId)
                                     : db.executeQuery("select count(*) from organizationTree");
        if (rows.next()) count = rows.longForColumn(0);
    });
    return static_cast<uint32_t>(count);
}

std::shared_ptr<HVModelOrgAdmin> HVOrganizaionManager::getOrgAdminByLoginName(const std::string& loginName) const {
    return database().getOrgAdminByLoginName(loginName);
}

std::shared_ptr<HVModelOrganizaion> HVOrganizaionManager::getOrganizaionByID(const Number& orgId) const {
    return database().getOrganizaionByID(orgId);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizaionManager::getOrganizationStructByID(const Number& structId) const {
    auto node = database().getOrganizationStructByID(structId);
    // Lays the selection and fold changes still waiting to be written over the stored row, so the
    // caller sees what the person last tapped.
    if (node) marks_.apply(*node);
    return node;
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizaionManager::getOrganizationMemberByID(const Number& memberId) const {
    return database().getOrganizationMemberByID(memberId);
}

// Gives the rows as the file holds them; waiting marks are not laid over them here.
HVOrganizaionManager::Structs HVOrganizaionManager::getOrganizationStructListByMemberID(const Number& memberId) const {
    return database().getOrganizationStructListByMemberID(memberId);
}

std::vector<std::shared_ptr<HVModelOrganizaion>> HVOrganizaionManager::getAllOrg() const { return database().getAllOrg(); }

namespace {
// Reads the first column of each row. Call it inside the queue's callback, while the database is
// still at hand for the result set.
HVOrganizaionManager::Ids idsOf(SQLiteResultSet rows) {
    HVOrganizaionManager::Ids ids;
    while (rows.next()) ids.push_back(rows.longForColumn(0));
    return ids;
}
}  // namespace

HVOrganizaionManager::Ids HVOrganizaionManager::getAllStructs(const Number& orgId) const {
    Ids ids;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            ids = idsOf(db.executeQuery("SELECT struct_id FROM organizationTree WHERE org_id = ? AND type = 0  ORDER BY code ASC", orgId));
        });
    }
    return ids;
}

HVOrganizaionManager::Ids HVOrganizaionManager::idArrayOfAvalibleParentStruct(const HVModelOrganizationStruct& branch) const {
    Ids ids;
    const std::string code = branch.code.value_or("");
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            // The range leaves out the codes below the branch, and the inequality the branch
            // itself. Example: for "n0001_5" the child "n0001_5-n0002_8" is left out, while the
            // sibling "n0001_57" stays, since its code does not go on with "-".
            ids = idsOf(db.executeQuery("SELECT struct_id FROM organizationTree WHERE org_id = ? AND type = 0 AND "
                                        "code != ? AND NOT (code >= ? AND code < ?) ORDER BY code ASC",
                                        branch.orgID, code, HVOrganizationDisplayTable::subtreeLow(code),
                                        HVOrganizationDisplayTable::subtreeHigh(code)));
        });
    }
    return ids;
}

bool HVOrganizaionManager::change(const std::function<bool(SQLiteDatabase& db)>& statements) const {
    return HVStoreWrite::unit(dbQueue_, statements);
}

// Only for statements that leave the number of members under a branch alone; others belong in
// change(), or the kept counts would no longer match the tree. Without a file there are no counts,
// and the answer is false.
bool HVOrganizaionManager::changeMarks(const std::function<bool(SQLiteDatabase& db)>& statements) const {
    if (!memberCounts_) return false;
    bool committed = false;
    memberCounts_->keepAcross([&] { committed = change(statements); });
    return committed;
}

}  // namespace quenta
