/*
 * Runs one permission check at a time and continues according to the answer. The organisation ID
 * and the destination are kept from verifyWithOrgId until reset(), across the sign-in screen if
 * one is needed, so that a later success can still finish the original step. Source and delegate
 * are held weakly and locked at each use, so either may disappear during a check.
 */
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"

namespace quenta {

namespace {
bool signInOnTop(const UINavigationController& navigation) {
    return !navigation.viewControllers().empty() &&
           std::dynamic_pointer_cast<HVUIOrgLoginCheckController>(navigation.viewControllers().back()) != nullptr;
}
}  // namespace

// The constructor is private, so std::make_shared cannot be used. The gate owns its handlers, so
// they point back to it weakly; otherwise the two would keep each other alive.
std::shared_ptr<HVUIOrgVerifyManager> HVUIOrgVerifyManager::create() {
    std::shared_ptr<HVUIOrgVerifyManager> gate(new HVUIOrgVerifyManager());
    const std::weak_ptr<HVUIOrgVerifyManager> weak = gate;
    gate->handlers_ = std::make_shared<OrgRequestHandlers>(
            [weak](HVOrganizationRequest&, const nlohmann::json&) {
                const auto self = weak.lock();
                if (!self) return;
                if (const auto heard = self->delegate(); heard && heard->waitingViewStop) heard->waitingViewStop();
                self->verifySuccessCallBack();
            },
            [weak](HVOrganizationRequest& request, const std::string& text) {
                if (const auto self = weak.lock()) self->refused(request, text);
            });
    gate->request_ = gate->handlers_->makeRequest();
    return gate;
}

void HVUIOrgVerifyManager::setSource(std::weak_ptr<UIViewController> source, std::weak_ptr<HVUIOrgVerifyManagerDelegate> delegate) {
    source_ = std::move(source);
    delegate_ = std::move(delegate);
}

// A call made during a running check changes nothing, and its destination is dropped. The
// destination may be null; the source then hears of the success instead.
void HVUIOrgVerifyManager::verifyWithOrgId(const Number& orgId, const std::string& permissionCode,
                                           std::shared_ptr<UIViewController> destination) {
    if (requesting_) return;
    orgId_ = orgId;
    destination_ = std::move(destination);
    if (const auto heard = delegate(); heard && heard->waitingViewStart) heard->waitingViewStart();
    requesting_ = true;
    // Without a session nothing goes out and no answer would ever end the wait.
    if (!request_->VerifyMyOrgPermission(orgId, permissionCode)) {
        if (const auto heard = delegate(); heard && heard->waitingViewStop) heard->waitingViewStop();
        failWith(0, Outcome::kNetworkErrorText);
    }
}

void HVUIOrgVerifyManager::verifySuccessCallBack() {
    const auto source = source_.lock();
    const auto navigation = source ? source->navigationController() : nullptr;
    if (destination_) {
        if (navigation) {
            // The sign-in screen goes without animation, so the user sees a single transition, the
            // push of the destination. In the branch below nothing is pushed, so there the pop
            // itself is animated.
            if (signInOnTop(*navigation)) navigation->popViewControllerAnimated(false);
            navigation->pushViewController(destination_, true);
        }
    } else {
        if (navigation && signInOnTop(*navigation)) navigation->popViewControllerAnimated(true);
        if (const auto heard = delegate(); heard && heard->verifySuccessCallBack) heard->verifySuccessCallBack();
    }
    // Comes last because the destination is needed up to the push.
    reset();
}

// Called when the sign-in screen is left without success: the pending step is dropped before the
// source hears of it.
void HVUIOrgVerifyManager::verifyFaildCallBack() {
    reset();
    if (const auto heard = delegate(); heard && heard->verifyFaildCallBack) heard->verifyFaildCallBack(kLeftSignIn);
}

void HVUIOrgVerifyManager::reset() {
    orgId_.reset();
    destination_.reset();
    requesting_ = false;
}

// State 13 is the one refusal that can still turn into a success; the others end the check at once
// with the service's text.
void HVUIOrgVerifyManager::refused(HVOrganizationRequest& request, const std::string& text) {
    if (const auto heard = delegate(); heard && heard->waitingViewStop) heard->waitingViewStop();
    const int32_t state = request.stateCode();
    if (state != kStateNeedsAccount) {
        failWith(state, text);
        return;
    }
    // The organisation may have left the directory since the screen opened.
    const auto org = HVOrganizaionManager::getInstance()->getOrganizaionByID(orgId_);
    const auto source = source_.lock();
    const auto navigation = source ? source->navigationController() : nullptr;
    if (!org || !navigation) {
        failWith(state, kNoOrganisationText);
        return;
    }
    auto signIn = std::make_shared<HVUIOrgLoginCheckController>();
    signIn->setOrg(org);
    signIn->setManager(weak_from_this());
    signIn->setHidesBottomBarWhenPushed(true);
    // There is no reset() here: the check stays pending while the sign-in screen is open, so
    // requesting() remains true although the source hears state 13. When sign-in cannot open, the
    // source hears 13 as well, but after the reset.
    navigation->pushViewController(signIn, true);
    if (const auto heard = delegate(); heard && heard->verifyFaildCallBack) heard->verifyFaildCallBack(state);
}

// The reset comes before the callback, so the source can start a new check from inside it.
void HVUIOrgVerifyManager::failWith(int32_t stateCode, const std::string& text) {
    ModalAlert::say(text);
    reset();
    if (const auto heard = delegate(); heard && heard->verifyFaildCallBack) heard->verifyFaildCallBack(stateCode);
}

}  // namespace quenta
