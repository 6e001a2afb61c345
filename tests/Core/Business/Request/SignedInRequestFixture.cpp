/*
 * Brings up a signed-in client against the local service, runs single requests to their outcome
 * and prepares groups known to both sides. Construction installs the services and resets stores
 * and caches before signing in, so the work that follows the sign-in meets a fresh state.
 * runToOutcome() waits on heard, which the delegate from recordingDelegate() fills. Waits between
 * the steps keep late work of one from disturbing the next.
 */
#include "tests/Core/Business/Request/SignedInRequestFixture.h"

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/SignedInSession.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

using namespace std::chrono_literals;

// The desks and the toast presenter are members, hence ready before this body signs in.
SignedInRequestFixture::SignedInRequestFixture() {
    ToastPresenter::install(toasts);
    HVServiceInit::install();
    HVDatabaseManager::resetInstance();
    HVMediaLibraryBuzManager::getInstance().resetCache();
    ResourceManager::setSession(std::make_shared<SignedInSession>(service.port()));
    ResourceManager::resetInstance();
    signIn();
    // The flag alone is not enough: work started after the sign-in may still be running, so it is
    // settled as well before the test begins.
    waitFor([] { return HVServiceInit::getInstance()->hasAfterLogin(); }, "the after-sign-in work");
    settleBackgroundWork();
}

// Runs before the members are destroyed, so the shared objects are reset or detached while the
// service desks and toasts still exist.
SignedInRequestFixture::~SignedInRequestFixture() {
    ResourceManager::resetInstance();
    ResourceManager::setSession(nullptr);
    HVServiceInit::resetInstance();
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
    ToastPresenter::install(nullptr);
}

std::shared_ptr<HVRequestDelegate> SignedInRequestFixture::recordingDelegate() {
    // Kept in a member because the request does not own its delegate. A second call replaces it,
    // and an earlier request then loses its listener.
    delegate_ = std::make_shared<HVRequestDelegate>();
    delegate_->onRequestResponse = [this](HVRequest& request) {
        heard.push_back({"response", request.stateCode(), request.stateDesc()});
    };
    delegate_->onRequestError = [this](HVRequest& request) {
        heard.push_back({"error", request.stateCode(), request.stateDesc()});
    };
    return delegate_;
}

std::vector<HeardOutcome> SignedInRequestFixture::runToOutcome(const std::shared_ptr<HVRequest>& request,
                                                       const std::function<void()>& start) {
    // Without this, an outcome left from an earlier run would end the wait below at once.
    heard.clear();
    request->setDelegate(recordingDelegate());
    if (start) {
        start();
    } else {
        request->startAsyn();
    }
    waitFor([this] { return !heard.empty(); }, "the request's outcome");
    settleBackgroundWork();
    // Returns a copy, so a later run that clears heard leaves this result intact.
    return heard;
}

int64_t SignedInRequestFixture::sharedGroup(const std::vector<std::string>& otherMembers) {
    std::vector<std::pair<std::string, std::string>> named;
    // For example, "123" is given the name "m123".
    for (const auto& mobile : otherMembers) named.emplace_back(mobile, "m" + mobile);
    return sharedGroupNamed(named);
}

int64_t SignedInRequestFixture::sharedGroupNamed(const std::vector<std::pair<std::string, std::string>>& otherMembersAndNames) {
    std::vector<nlohmann::json> members;
    for (const auto& [mobile, name] : otherMembersAndNames) members.push_back({{"loginName", mobile}, {"name", name}});
    const int64_t id = groups.createGroup(kMobile, "Shared", members);
    // The service pushes the new group too: once that has been applied, nothing late can overwrite
    // what the test changes next.
    waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id) != nullptr; }, "the pushed group");
    settleBackgroundWork();
    // Synchronises only after the push has settled, so the two do not write the same group at
    // once.
    auto sync = std::make_shared<HVSyncConversationGroupReq>();
    sync->startSync(30s);
    settleBackgroundWork();
    return id;
}

}  // namespace quenta::test
