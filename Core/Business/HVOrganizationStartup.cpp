#include "Core/Business/HVOrganizationStartup.h"

#include <chrono>
#include <future>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

std::shared_ptr<HVOrganizationStartup> HVOrganizationStartup::getInstance() {
    static const auto instance = [] {
        auto made = std::make_shared<HVOrganizationStartup>();
        // A step still fetching head images ends before the next test: it posts its notification
        // into the main loop of the test that started it, never into one already let go.
        ProcessState::addReset(made.get(), [startup = made.get()] { startup->waitForOwnQueue(); });
        return made;
    }();
    return instance;
}

void HVOrganizationStartup::syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue> stepQueue) {
    {
        std::lock_guard lock(mutex_);
        stepQueue_ = std::move(stepQueue);
    }
    HVNotificationCenter::addObserver(
            this, [self = shared_from_this()](const Notification&) { self->organizationDownloadFinished(); },
            HVOrganizaionManager::kDownloaded);
    HVOrganizaionManager::getInstance()->getNewestOrgFromServer();
}

void HVOrganizationStartup::organizationDownloadFinished() {
    HVNotificationCenter::removeObserver(this, HVOrganizaionManager::kDownloaded);
    std::shared_ptr<DispatchQueue> given;
    {
        std::lock_guard lock(mutex_);
        given = stepQueue_.lock();
    }
    DispatchQueue& queue = given ? *given : ownQueue_;
    // Off the main thread: the mark is a write to the user's file, which waits while a catch-up
    // holds it.
    queue.async([self = shared_from_this()] { self->importHomeBranchPhotos(); });
}

void HVOrganizationStartup::importHomeBranchPhotos() {
    if (HVSettings::getInstance()->getPrivateSettings(kFirstImportKey) == "1") return;
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    if (home && home->structID) {
        const int64_t branch = *home->structID;
        const uint32_t count = HVOrganizationBuzManager::numberOfMembersInNode(branch);
        // On the waiting queue, never more than kPhotoDownloads at once: each may wait
        // kPhotoSeconds, which on the global queue would hold up every answer of the service.
        OperationQueue photos(kPhotoDownloads, Dispatch::waitingQueue());
        for (uint32_t index = 0; index < count; ++index) {
            photos.addOperation([index, branch](const OperationQueue::Operation&) { fetchPhoto(index, branch); });
        }
        photos.waitUntilAllOperationsAreFinished();
    }
    markFirstImportAndPost();
}

void HVOrganizationStartup::markFirstImportAndPost() {
    try {
        HVSettings::getInstance()->setPrivateSettings(kFirstImportKey, 1);
    } catch (const NamedException& e) {
        // The wait for the first import ends all the same; the next start tries the mark again.
        StderrReport::line("the first import of the directory could not be marked: " + e.reason());
    }
    HVNotificationCenter::postNotificationName(kHomeBranchDownloaded, shared_from_this());
}

void HVOrganizationStartup::waitForOwnQueue() {
    while (!ownQueue_.waitUntilIdle(std::chrono::seconds(1))) {
    }
}

void HVOrganizationStartup::fetchPhoto(uint32_t index, int64_t branch) {
    const auto entry = HVOrganizationBuzManager::memberAtIndex(index, branch);
    const Text photo = entry ? entry->iconResId() : Text();
    if (!photo || photo->empty() || CoreUtils::fileIsExist(CoreUtils::getHeaderFileNameWithResID(*photo))) return;
    auto arrived = std::make_shared<std::promise<void>>();
    auto callback = std::make_shared<MessageManagerDelegate>(
            arrived, [arrived](const Error&, const std::any&) { arrived->set_value(); },
            [arrived](const std::shared_ptr<ProtocolBase>&, const std::any&) { arrived->set_value(); }, std::any());
    auto waited = arrived->get_future();
    ResourceManager::getInstance()->getImgWithResID(*photo, ResourceManager::kTypeAvatar, std::move(callback));
    Dispatch::checkMayBlock("a head image awaited");
    waited.wait_for(std::chrono::seconds(kPhotoSeconds));
}

}  // namespace quenta
