#include "iPhone/UI/Frame/ApplicationServices.h"

#include "Core/Business/HVServiceInit.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"

namespace quenta::ApplicationServices {

void install() {
    HVServiceInit::install();
    HVAudioConferenceRequest::installServiceHooks();
    HVServiceSyncManager::install();
}

}  // namespace quenta::ApplicationServices
