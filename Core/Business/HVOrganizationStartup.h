#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// The directory step of the start-up synchronisation: the download of the directory and, after
// the first download that ends for a user, the small head images of the members of the user's
// home branch, fetched concurrently; then "firstImportSucced" is set and
// "HVNOTIFY_ORGANIZATION_HOMEBRANCH_DOWNLOAD" posted (at once when there is no home branch). The
// step runs on a serial queue of its own; the images are fetched on the global queue, each waiting
// at most kPhotoSeconds.
class HVOrganizationStartup : public std::enable_shared_from_this<HVOrganizationStartup> {
public:
    static constexpr const char* kHomeBranchDownloaded = "HVNOTIFY_ORGANIZATION_HOMEBRANCH_DOWNLOAD";
    static constexpr const char* kFirstImportKey = "firstImportSucced";
    // How long one head image may take.
    static constexpr int kPhotoSeconds = 10;

    static std::shared_ptr<HVOrganizationStartup> getInstance();

    // Observes the end of the next download and starts one.
    void syncMyOrganizationAndMemberPhotos();
    // On the main thread, once per observed download.
    void organizationDownloadFinished();

private:
    // On a worker: the photo of the home branch's member entry at the index, when it has one
    // that is not stored yet.
    static void fetchPhoto(uint32_t index, int64_t branch);

    SerialQueue syncQueue_{"sync.organisation"};  // the head-image step, one at a time
};

}  // namespace quenta
