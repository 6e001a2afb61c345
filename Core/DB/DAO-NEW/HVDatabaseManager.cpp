#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/MobileNumber.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/StoreWaitCheck.h"

namespace quenta {

namespace {
// The works of inTransactionCatchException running on this thread: the write queue's, where a
// transaction begun inside another one joins it.
thread_local int openTransactionWork = 0;

// Guards the shared pointer only; never held while a file opens, so a store's queue task may ask
// for the shared manager while another thread opens one.
std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}
// Serialises the opening of a new shared manager, which takes the new file's queue lock.
std::mutex& creationMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<HVDatabaseManager>& sharedInstance() {
    static std::shared_ptr<HVDatabaseManager> instance;
    return instance;
}
// Whether openOffTheMainThread() queued an opening that has not ended; under sharedMutex.
bool& openingQueued() {
    static bool queued = false;
    return queued;
}
std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}
HVDatabaseManager::LoginMobileSource& loginMobileSource() {
    static HVDatabaseManager::LoginMobileSource source;
    return source;
}
HVDatabaseManager::OrganizationQueueSource& organizationQueueSource() {
    static HVDatabaseManager::OrganizationQueueSource source;
    return source;
}
std::shared_ptr<HVDatabaseManager> currentInstance() {
    std::lock_guard lock(sharedMutex());
    return sharedInstance();
}
std::string currentLoginMobile() {
    HVDatabaseManager::LoginMobileSource source;
    {
        std::lock_guard lock(sourceMutex());
        source = loginMobileSource();
    }
    return source ? source() : std::string();
}
}  // namespace

std::shared_ptr<HVDatabaseManager> HVDatabaseManager::getInstance() {
    if (auto existing = currentInstance()) return existing;
    StoreWaitCheck::check(kMainFileName, "its opening");
    std::lock_guard creating(creationMutex());
    if (auto existing = currentInstance()) return existing;
    auto made = std::make_shared<HVDatabaseManager>();  // opens the file outside sharedMutex
    std::lock_guard lock(sharedMutex());
    sharedInstance() = made;
    ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &sharedInstance(), [] { resetInstance(); });
    ProcessState::addReset(&sharedInstance(), [] { resetInstance(); });
    return made;
}

bool HVDatabaseManager::isOpen() { return currentInstance() != nullptr; }

void HVDatabaseManager::openOffTheMainThread() {
    bool open = false;
    {
        std::lock_guard lock(sharedMutex());
        if (openingQueued()) return;  // kOpened follows its end
        open = sharedInstance() != nullptr;
        openingQueued() = !open;
    }
    if (open) return HVNotificationCenter::postNotificationName(kOpened);
    Dispatch::waitingQueue().async([] {
        getInstance();
        {
            std::lock_guard lock(sharedMutex());
            openingQueued() = false;
        }
        HVNotificationCenter::postNotificationName(kOpened);
    });
}

void HVDatabaseManager::resetInstance() {
    std::shared_ptr<HVDatabaseManager> previous;  // closed outside the lock when nobody holds it
    std::lock_guard lock(sharedMutex());
    previous.swap(sharedInstance());
}

void HVDatabaseManager::setLoginMobileSource(LoginMobileSource source) {
    std::lock_guard lock(sourceMutex());
    loginMobileSource() = std::move(source);
}

void HVDatabaseManager::setOrganizationQueueSource(OrganizationQueueSource source) {
    std::lock_guard lock(sourceMutex());
    organizationQueueSource() = std::move(source);
}

HVOrganizationDatabase HVDatabaseManager::getOrganizationDatabase() const {
    OrganizationQueueSource source;
    {
        std::lock_guard lock(sourceMutex());
        source = organizationQueueSource();
    }
    return HVOrganizationDatabase(source ? source() : nullptr, currentLoginMobile);
}

std::optional<std::filesystem::path> HVDatabaseManager::currentUserFolder() {
    const std::string mobile = currentLoginMobile();
    if (!MobileNumber::isValid(mobile)) return std::nullopt;
    std::filesystem::path folder = DataLocations::documents() / mobile;
    PrivateFolder::make(folder);  // a folder that cannot be made shows as a file that cannot be opened
    return folder;
}

std::shared_ptr<HVDatabaseQueue> HVDatabaseManager::openCurrentUserFile() {
    const std::optional<std::filesystem::path> folder = currentUserFolder();
    if (!folder) return nullptr;
    HVDbHelper helper(kMainFileName, HVDbSchema::kVersion, *folder);
    std::shared_ptr<HVDatabaseQueue> queue = helper.getDataBase();
    if (queue) HVMessageStoreIndexes::createIndexes(*queue);
    if (queue) HVContacterDatabase::createIndexes(*queue);
    return queue;
}

HVDatabaseManager::HVDatabaseManager() : innerDatabase_(openCurrentUserFile()) {}

void HVDatabaseManager::resetDatabase() {
    std::shared_ptr<HVDatabaseQueue> queue = openCurrentUserFile();
    std::lock_guard lock(mutex_);
    innerDatabase_ = std::move(queue);
}

std::shared_ptr<HVDatabaseQueue> HVDatabaseManager::innerDatabase() const {
    std::lock_guard lock(mutex_);
    return innerDatabase_;
}

bool HVDatabaseManager::inTransactionCatchException(const std::function<void()>& work) {
    const std::shared_ptr<HVDatabaseQueue> queue = innerDatabase();
    if (!queue) return false;
    const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        const bool joined = openTransactionWork > 0;
        ++openTransactionWork;
        struct Leave {
            ~Leave() { --openTransactionWork; }
        } leave;
        try {
            work();
        } catch (const NamedException&) {
            // A refused row undoes only its own part. A file that cannot be written fails the
            // transaction joined as well: it would otherwise keep what was written around the loss.
            if (joined && db.storeFailedSinceSavePoint()) throw;
            rollback = true;
        }
    });
    return !rolledBack;
}

// Stores of groups, members, group and personal messages, media libraries and conferences.
HVAudioConferenceDatabase HVDatabaseManager::getAudioConferenceDatabase() const {
    return HVAudioConferenceDatabase(innerDatabase(), currentLoginMobile);
}

void HVDatabaseManager::inTransaction(const std::function<void()>& work) {
    if (!inTransactionCatchException(work)) {
        throw NamedException("HVDatabaseManager exception", "inTransaction reraise shouuldRollback");
    }
}

}  // namespace quenta
