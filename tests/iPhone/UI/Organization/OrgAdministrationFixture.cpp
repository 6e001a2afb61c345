/*
 * Builds the state that the organisation screen tests start from and moves time forward for them.
 * Construction generates the directory, signs in and downloads before the window appears, so a
 * screen finds its organisation in the local data when it is pushed. The helpers that push, press
 * or wait end in settle(), which lets a test read the state after the animations.
 */
#include "tests/iPhone/UI/Organization/OrgAdministrationFixture.h"

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Platform/UIKit/UIAlertView.h"
#include "tests/Core/Business/OrganisationRequestFixture.h"

namespace quenta::test {

using namespace std::chrono_literals;

OrgAdministrationFixture::OrgAdministrationFixture() {
    directory.generate(kMobile, "Tester", {1, 20, 60, 3});
    signIn();
    download();
    navigation = std::make_shared<UINavigationController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

// Takes the navigation out of the window while the members still exist; they are destroyed after
// this body has run.
OrgAdministrationFixture::~OrgAdministrationFixture() { window->setRootViewController(nullptr); }

std::shared_ptr<HVModelOrganizaion> OrgAdministrationFixture::organisation() {
    return HVOrganizaionManager::getInstance()->getOrganizaionByID(kOrg);
}

// A failed ASSERT returns from this helper alone, so the calling test would go on without the
// account.
void OrgAdministrationFixture::administer() {
    auto signIn = std::make_shared<HVOrganizationRequest>();
    auto heard = std::make_shared<RecordingOrgDelegate>();
    signIn->setDelegate(heard);
    signIn->AuthByOrgAccount(kOrg, "org7001", kAccountPassword);
    waitFor([&] { return heard->outcomes() > 0; }, "the organisation account's sign-in");
    ASSERT_TRUE(heard->errors.empty());
}

void OrgAdministrationFixture::push(const std::shared_ptr<UIViewController>& screen) {
    navigation->pushViewController(screen, false);
    settle();
}

void OrgAdministrationFixture::settle() {
    advance(1s);
    loop().runPending();
}

void OrgAdministrationFixture::waitUntil(const std::function<bool()>& condition, const char* what) {
    waitFor(condition, what);
    settle();
}

// Walks the whole frame record again on every call, so counts add up over a test. Heartbeats are
// left out.
std::vector<nlohmann::json> OrgAdministrationFixture::sent(uint32_t command) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& frame : service.receivedFrames()) {
        if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
    }
    return bodies;
}

// No alert and an alert with an empty message both give an empty string.
std::string OrgAdministrationFixture::alertMessage() const {
    const auto alert = driver.currentAlert();
    return alert ? alert->message() : std::string();
}

void OrgAdministrationFixture::press(int32_t button) {
    driver.pressAlertButton(button);
    settle();
}

}  // namespace quenta::test
