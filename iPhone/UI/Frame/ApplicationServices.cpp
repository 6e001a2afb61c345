/*
 * Runs the install step of each service in a fixed sequence; the toast presenter is the one object
 * created here, handed over as a shared pointer to its interface.
 */
#include "iPhone/UI/Frame/ApplicationServices.h"

#include "Core/Business/HVServiceInit.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "iPhone/UI/Frame/ScreenFaces.h"
#include "iPhone/UI/Frame/WindowToastPresenter.h"

namespace quenta::ApplicationServices {

void install() {
    HVServiceInit::install();
    HVAudioConferenceRequest::install();
    HVServiceSyncManager::install();
    ToastPresenter::install(std::make_shared<WindowToastPresenter>());
    ScreenFaces::install();
}

}  // namespace quenta::ApplicationServices
