#include "Core/Business/HVServiceInit.h"

#include <cstdlib>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVPushServices.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
std::mutex instanceMutex;
std::shared_ptr<HVServiceInit>& sharedInstance() {
    static std::shared_ptr<HVServiceInit> instance;
    return instance;
}
}  // namespace

HVServiceInit::HVServiceInit() {
    hooks_.syncMyOrganizationAndMemberPhotos = [] { HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos(); };
    hooks_.syncMySelfCardReq = [] { HVSyncSelfCardRequest::getInstance()->syncMySelfCardReq(); };
    hooks_.syncCardHeaderReq = [] { HVSyncSelfCardRequest::getInstance()->syncCardHeaderReq(); };
    hooks_.resetOrganizationStore = HVOrganizaionManager::reset;
    hooks_.resetOrganizationCache = HVOrganizationBuzManager::resetCache;
    hooks_.getOrganizationMemberByMobile = HVOrganizationBuzManager::getOrganizationMemberByMobile;
    hooks_.getOrgAdminByLoginName = HVOrganizationBuzManager::getOrgAdminByLoginName;
    hooks_.queryOrgEntityByOrgLoginName = [](const std::vector<std::string>& loginNames) {
        std::make_shared<HVOrganizationRequest>()->QueryOrgEntityByOrgLoginName(loginNames);
    };
    hooks_.homeBranchOrgId = []() -> std::optional<int64_t> {
        const auto home = HVOrganizationBuzManager::getHomeBranch();
        return home ? home->orgID : std::nullopt;
    };
    hooks_.updateMemberPhotoResId = [](const std::string& mobile, const std::string& photoResId) {
        HVOrganizaionManager::getInstance()->updateMemberPhotoResId(mobile, photoResId);
    };
    hooks_.getMessageByServerID = [](int64_t serverId, MessageKind kind) {
        return HVUserMessageBuzManager().getMessageByServerID(serverId, kind);
    };
    hooks_.removeMessage = [](const std::shared_ptr<HVModelMessage>& message) {
        return HVUserMessageBuzManager().removeMessage(message);
    };
    hooks_.updateMessage = [](const std::shared_ptr<HVModelMessage>& message) {
        HVUserMessageBuzManager().updateMessage(message);
        return true;
    };
    hooks_.deletePersonalMsgGroupByMobile = [](const std::string& mobile) {
        return HVUserMessageBuzManager().deletePersonalMsgGroupByMobile(mobile);
    };
}

std::shared_ptr<HVServiceInit> HVServiceInit::getInstance() {
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new HVServiceInit());
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
    }
    return instance;
}

void HVServiceInit::resetInstance() {
    std::shared_ptr<HVServiceInit> previous;
    {
        std::lock_guard lock(instanceMutex);
        previous.swap(sharedInstance());
    }
    // Its queued operations hold the object, so letting it go would not wait for them: wait here,
    // outside the lock, so that nothing of the previous object runs after the reset.
    if (previous) previous->ptclParseProcessingQueue_.waitUntilAllOperationsAreFinished();
}

void HVServiceInit::install() {
    HVSettingsDatabaseStorage::install();
    const auto services = getInstance();
    SessionManager::setServices(services);
    SessionMaintainer::getInstance()->messageManager()->setDispatcher(
        std::make_shared<MessageDispatcher>(services, std::make_shared<HVPushServices>()));
}

void HVServiceInit::setHooks(HVServiceHooks hooks) {
    std::lock_guard lock(mutex_);
    hooks_ = std::move(hooks);
}

HVServiceHooks HVServiceInit::hooks() const {
    std::lock_guard lock(mutex_);
    return hooks_;
}

void HVServiceInit::beforeLogin() {
    HVSettings::defaultSettings();
    const auto settings = HVSettings::getInstance();
    settings->loadGlobalSettings();
    SessionMaintainer::getInstance()->connect();
    if (settings->canAutoLogin()) settings->loadPrivateSettings();
}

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
            connection = disconnects_;
        }
        if (reset) resetPerUserState(hooks());
        std::lock_guard lock(mutex_);
        needResetDB_ = false;
        // Dropped during the reset: this sign-in is over, the next one does its work.
        if (disconnects_ != connection) return;
        hasAfterLogin_ = true;
    }
    HVSettings::getInstance()->loadPrivateSettings();
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        needSync_ = !canSync_;
        start = canSync_;
    }
    if (start) syncService();
}

void HVServiceInit::resetPerUserState(const HVServiceHooks& hooks) {
    HVDatabaseManager::getInstance()->resetDatabase();
    callHook(hooks.resetOrganizationStore);
    callHook(hooks.resetContactCache);
    HVUserMessageBuzManager::resetCache();
    HVMessageGroupBuzManager::resetCache();
    HVMediaLibraryBuzManager::getInstance().resetCache();
    HVMyselfCardDataManager::resetCache();
    callHook(hooks.resetOrganizationCache);
}

void HVServiceInit::afterDisconnect() {
    std::lock_guard lock(mutex_);
    hasAfterLogin_ = false;
    ++disconnects_;
}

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

void HVServiceInit::syncService() {
    addNetQueueWithBlock([self = shared_from_this()] { self->runStartupSync(); });
}

void HVServiceInit::runStartupSync() {
    const HVServiceHooks steps = hooks();
    HVNotificationCenter::postNotificationName(kSyncBegin);
    callHook(steps.syncMyOrganizationAndMemberPhotos);
    callHook(steps.syncMySelfCardReq);
    std::make_shared<HVSyncConversationGroupReq>()->startAsyn();
    SynchManager::getInstance().syncUserMsgWithLastSyncTime(
        std::strtoll(HVSettings::getInstance()->getPrivateSettings(kSyncMsgTimeKey).c_str(), nullptr, 10));
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) {
        callHook(steps.queryAudioConferenceList);
    }
}

void HVServiceInit::switchUser() {
    HVSettings::reset();
    const auto settings = HVSettings::getInstance();
    settings->setLoginMobileNumber("");
    settings->setPwdMD5(std::nullopt);
    {
        std::lock_guard lock(mutex_);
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

void HVServiceInit::activeApp() {
    if (HVSettings::getInstance()->canAutoLogin()) SessionMaintainer::getInstance()->connectAndLogin();
}

void HVServiceInit::addNetQueueWithBlock(std::function<void()> block) {
    ptclParseProcessingQueue_.addOperation([block = std::move(block)](const OperationQueue::Operation&) { block(); });
}

void HVServiceInit::addDBQueueWithBlock(std::function<void()> block) {
    Dispatch::globalQueue().async([self = shared_from_this(), block = std::move(block)] {
        std::lock_guard perUser(self->perUserMutex_);
        block();
    });
}

void HVServiceInit::clearAllOperationQueue() { ptclParseProcessingQueue_.cancelAll(); }

}  // namespace quenta
