#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// The directory step of the start-up synchronisation: the download of the directory and, after
// the first download that ends for a user, the small head images of the members of the user's
// home branch, fetched concurrently; then "firstImportSucced" is set and
// "HVNOTIFY_ORGANIZATION_HOMEBRANCH_DOWNLOAD" posted (at once when there is no home branch). The
// step runs on the serial queue it is given (the synchronisation queue, which the contact
// synchronisation starts share, so the two never overlap), else on one of its own; the images
// are fetched on the waiting queue, at most
// kPhotoDownloads at once, each waiting at most kPhotoSeconds. The global queue, which delivers
// the answers, never waits for them.
class HVOrganizationStartup : public std::enable_shared_from_this<HVOrganizationStartup> {
public:
    static constexpr const char* kHomeBranchDownloaded = "HVNOTIFY_ORGANIZATION_HOMEBRANCH_DOWNLOAD";
    static constexpr const char* kFirstImportKey = "firstImportSucced";
    // How long one head image may take.
    static constexpr int kPhotoSeconds = 10;
    // Head images fetched at once.
    static constexpr size_t kPhotoDownloads = Dispatch::kWaitingThreads;

    static std::shared_ptr<HVOrganizationStartup> getInstance();

    // Observes the end of the next download and starts one. The photo step after it runs on
    // `stepQueue` when that still exists then.
    void syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue> stepQueue = {});
    // On the main thread, once per observed download: hands the rest of the step to its queue.
    void organizationDownloadFinished();

private:
    // On the step's queue, after the first download that ends for the user: the head images of
    // the home branch's members, then the mark and the notification.
    void importHomeBranchPhotos();
    // Sets "firstImportSucced" and posts kHomeBranchDownloaded; a mark the store cannot take is
    // named on standard error and the notification posted all the same, so that the wait for
    // the first import ends.
    void markFirstImportAndPost();
    // On a worker: the photo of the home branch's member entry at the index, when it has one
    // that is not stored yet.
    static void fetchPhoto(uint32_t index, int64_t branch);
    // Until the head-image step on this object's own queue has ended.
    void waitForOwnQueue();

    std::mutex mutex_;  // the step queue, given on one thread and used on the main thread
    std::weak_ptr<DispatchQueue> stepQueue_;
    SerialQueue ownQueue_{"sync.organisation"};  // the head-image step without a given queue
};

}  // namespace quenta
