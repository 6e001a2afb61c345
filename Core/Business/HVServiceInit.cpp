/*
 * Takes a session from start-up through sign-in, synchronisation, disconnect and change of user.
 * beforeLogin loads settings and connects; afterLogin resets the per-user state if switchUser
 * asked for it, opens the stores, then either starts the synchronisation or leaves needSync_ for
 * setCanSync to find. Both ways end in syncService, which queues runStartupSync on the network
 * queue. mutex_ guards the flags and the registered services and is held only briefly;
 * perUserMutex_ is held through a whole reset or database block. Where both are needed,
 * perUserMutex_ is taken first.
 */
#include "Core/Business/HVServiceInit.h"

#include <cstdlib>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/OrganizationDirectoryServices.h"
#include "Core/Business/HVPushServices.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Business/SelfCardServices.h"
#include "Core/Business/StoredModelLookups.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/SynchManager.h"
#include "Core/Business/UserMessageServices.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
std::mutex serviceInitMutex;
// The pointer object itself lives until exit, so its address stays the same across resets and can
// serve as the key of the two registrations in getInstance.
std::shared_ptr<HVServiceInit>& sharedServiceInit() {
    static std::shared_ptr<HVServiceInit> instance;
    return instance;
}
}  // namespace

// The values follow the order of the tuple: directory, own card and messages exist at once, while
// contacts, system messages and conferences start null. Code that asks provided() for a service
// therefore tests the pointer first.
HVServiceInit::HVServiceInit()
    : provided_{std::make_shared<OrganizationDirectoryServices>(), std::make_shared<SelfCardServices>(),
                std::make_shared<UserMessageServices>(), nullptr, nullptr, nullptr} {}

std::shared_ptr<HVServiceInit> HVServiceInit::getInstance() {
    std::lock_guard lock(serviceInitMutex);
    auto& instance = sharedServiceInit();
    if (!instance) {
        // The constructor is private, so make_shared cannot reach it. Handing the raw pointer to a
        // shared_ptr still sets up shared_from_this, which syncService and addDBQueueWithBlock
        // need.
        instance.reset(new HVServiceInit());
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void HVServiceInit::resetInstance() {
    std::shared_ptr<HVServiceInit> previous;
    {
        std::lock_guard lock(serviceInitMutex);
        // After the swap getInstance builds a new object. Holding the lock during the wait below
        // would block forever if a queued operation called getInstance.
        previous.swap(sharedServiceInit());
    }
    // Its queued operations hold the object, so letting it go would not wait for them: wait here,
    // outside the lock, so that nothing of the previous object runs after the reset.
    if (previous) previous->ptclParseProcessingQueue_.waitUntilAllOperationsAreFinished();
}

void HVServiceInit::install() {
    HVSettingsDatabaseStorage::install();
    HVOrganizaionManager::install();
    HVModelLookups::install(std::make_shared<StoredModelLookups>());
    // The session and the push dispatcher get the same object, so the hasAfterLogin that the push
    // side asks reflects the afterLogin that the session ran.
    const auto services = getInstance();
    SessionManager::setServices(services);
    SessionMaintainer::getInstance()->messageManager()->setDispatcher(
        std::make_shared<MessageDispatcher>(services, std::make_shared<HVPushServices>()));
}

// The global settings are loaded before connect and before canAutoLogin is asked. afterLogin loads
// the private settings again, then from the signed-in user's store.
void HVServiceInit::beforeLogin() {
    HVSettings::defaultSettings();
    const auto settings = HVSettings::getInstance();
    settings->loadGlobalSettings();
    SessionMaintainer::getInstance()->connect();
    if (settings->canAutoLogin()) settings->loadPrivateSettings();
}

// True means that the per-user state belongs to the signed-in user. It turns true before
// afterLogin has opened the stores and loaded the private settings, so it does not promise that
// these steps are done.
bool HVServiceInit::hasAfterLogin() {
    std::lock_guard lock(mutex_);
    return hasAfterLogin_;
}

void HVServiceInit::afterLogin() {
    {
        // One sign-in's work at a time; a second call for the same sign-in finds the flag set.
        std::lock_guard perUser(perUserMutex_);
        bool reset = false;
        uint64_t connection = 0;
        {
            std::lock_guard lock(mutex_);
            if (hasAfterLogin_) return;
            reset = needResetDB_;
            // Remembers the disconnect count to compare after the reset. With 3 here and a
            // disconnect during the reset, the count is 4 afterwards: afterLogin returns and
            // hasAfterLogin_ stays false.
            connection = disconnects_;
        }
        // Runs without mutex_, because provided() locks it and a std::mutex cannot be locked twice
        // by one thread. It also lets afterDisconnect count a drop while the reset is still going
        // on.
        if (reset) resetPerUserState();
        std::lock_guard lock(mutex_);
        needResetDB_ = false;
        // Dropped during the reset: this sign-in is over, the next one does its work.
        if (disconnects_ != connection) return;
        hasAfterLogin_ = true;
    }
    // The user's main file is opened now, on the queue of blocking waits: making its indexes may
    // wait for another writer (a catch-up), and a screen must not be the first to open it.
    HVDatabaseManager::openOffTheMainThread();
    if (const auto directory = provided<DirectoryServices>()) directory->openStore();
    // Comes after the reset and the opening of the database, since private settings are kept in
    // the user's main file.
    HVSettings::getInstance()->loadPrivateSettings();
    if (const auto contacts = provided<ContactServices>()) contacts->signedIn();
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        // Exactly one of the two becomes true. With canSync_ false, needSync_ is set and a later
        // setCanSync(true) starts the work; with canSync_ true it starts here. Setting both under
        // one lock means a setCanSync at the same moment is either seen here or finds needSync_
        // set.
        needSync_ = !canSync_;
        start = canSync_;
    }
    if (start) syncService();
}

// The caller holds perUserMutex_ but not mutex_, which provided() takes.
void HVServiceInit::resetPerUserState() {
    const auto directory = provided<DirectoryServices>();
    const auto contacts = provided<ContactServices>();
    // The database goes first: a cache emptied before it could be filled again from the former
    // user's data.
    HVDatabaseManager::getInstance()->resetDatabase();
    if (directory) directory->resetOrganizationStore();
    if (contacts) contacts->resetContactCache();
    HVUserMessageBuzManager::resetCache();
    HVMessageGroupBuzManager::resetCache();
    HVMediaLibraryBuzManager::getInstance().resetCache();
    HVMyselfCardDataManager::resetCache();
    if (directory) directory->resetOrganizationCache();
}

void HVServiceInit::afterDisconnect() {
    {
        std::lock_guard lock(mutex_);
        hasAfterLogin_ = false;
        // The flag alone would not show a drop during a reset, as it is still false then; the
        // count does.
        ++disconnects_;
    }
    if (const auto directory = provided<DirectoryServices>()) directory->connectionLost();
    if (const auto contacts = provided<ContactServices>()) contacts->connectionLost();
}

// Passing false neither drops a waiting sign-in nor stops a synchronisation already queued. A
// repeated true finds needSync_ cleared and starts nothing.
void HVServiceInit::setCanSync(bool canSync) {
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        canSync_ = canSync;
        start = canSync && needSync_;
        if (start) needSync_ = false;
    }
    if (start) syncService();
}

bool HVServiceInit::canSync() const {
    std::lock_guard lock(mutex_);
    return canSync_;
}

// Looks at neither canSync_ nor needSync_, so each call queues one more run. The captured pointer
// keeps the object alive until the operation is gone.
void HVServiceInit::syncService() {
    addNetQueueWithBlock([self = shared_from_this()] { self->runStartupSync(); });
}

// Text that does not start with a number, or none, gives 0; a number too large for the type gives
// its largest value.
int64_t HVServiceInit::storedSyncMsgTime() {
    return std::strtoll(HVSettings::getInstance()->getPrivateSettings(kSyncMsgTimeKey).c_str(), nullptr, 10);
}

void HVServiceInit::runStartupSync() {
    const auto directory = provided<DirectoryServices>();
    const auto ownCard = provided<OwnCardServices>();
    const auto contacts = provided<ContactServices>();
    const auto conferences = provided<ConferenceServices>();
    HVNotificationCenter::postNotificationName(kSyncBegin);
    // Without a contact service the directory gets an empty weak pointer.
    if (directory) directory->syncMyOrganizationAndMemberPhotos(contacts ? contacts->synchronisationQueue() : std::weak_ptr<DispatchQueue>());
    if (ownCard) ownCard->syncMySelfCardReq();
    std::make_shared<HVSyncConversationGroupReq>()->startAsyn();
    SynchManager::getInstance().syncUserMsgWithLastSyncTime(storedSyncMsgTime());
    // Needs both the function enabled for this version and a registered conference service.
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) {
        if (conferences) conferences->queryAudioConferenceList();
    }
}

// The order matters: the settings lose the user first, the flags are set next, and the old
// connection is closed before beforeLogin opens the new one.
void HVServiceInit::switchUser() {
    HVSettings::reset();
    const auto settings = HVSettings::getInstance();
    settings->setLoginMobileNumber("");
    settings->setPwdMD5(std::nullopt);
    {
        std::lock_guard lock(mutex_);
        // Set before the new connection exists, so that its sign-in finds it. hasAfterLogin_ must
        // be cleared too, or afterLogin would return before looking at the reset.
        needResetDB_ = true;
        hasAfterLogin_ = false;
    }
    inActiveApp();
    beforeLogin();
}

void HVServiceInit::inActiveApp() {
    clearAllOperationQueue();
    SessionMaintainer::getInstance()->disConnect();
}

// Without automatic sign-in nothing happens here, not even a connection.
void HVServiceInit::activeApp() {
    if (HVSettings::getInstance()->canAutoLogin()) SessionMaintainer::getInstance()->connectAndLogin();
}

// The block does not receive its operation, and this object is not captured: a block that uses it
// must hold it itself, as syncService does.
void HVServiceInit::addNetQueueWithBlock(std::function<void()> block) {
    ptclParseProcessingQueue_.addOperation([block = std::move(block)](const OperationQueue::Operation&) { block(); });
}

// The global queue is concurrent, but the lock lets one block run at a time. A block must not call
// afterLogin or otherwise take this lock again, which would deadlock. clearAllOperationQueue does
// not reach these blocks.
void HVServiceInit::addDBQueueWithBlock(std::function<void()> block) {
    Dispatch::globalQueue().async([self = shared_from_this(), block = std::move(block)] {
        std::lock_guard perUser(self->perUserMutex_);
        block();
    });
}

void HVServiceInit::clearAllOperationQueue() { ptclParseProcessingQueue_.cancelAll(); }

}  // namespace quenta
