/*
 * Drives the permission gate against the scripted service and checks what the user sees and what
 * the asking screen is told. A check sends a verify request; a grant pushes the destination or,
 * without one, calls the success callback, while state 13 opens the account sign-in, whose success
 * carries the check on. GateTest turns the delegate's callbacks into strings in events, so the
 * cases compare their order as well as their codes. Cases that neither call administer() nor
 * script an answer get state 13.
 */
#include <gtest/gtest.h>

#include "Core/Protocol/ProtocolAuthByOrgAccount.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/iPhone/UI/Organization/OrgAdministrationFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using service::OrganisationDesk;
constexpr uint32_t kVerify = ProtocolVerifyMyOrgPermission::kCode;
constexpr uint32_t kSignIn = ProtocolAuthByOrgAccount::kCode;

// A screen that owns a gate and records what the gate tells it.
class GateTest : public OrgAdministrationFixture {
protected:
    GateTest() {
        // The source has to be on the navigation stack first: the gate opens the sign-in and the
        // destination above it.
        push(source);
        gate->setSource(source, heard);
        heard->waitingViewStart = [this] { events.push_back("start"); };
        heard->waitingViewStop = [this] { events.push_back("stop"); };
        heard->verifySuccessCallBack = [this] { events.push_back("granted"); };
        heard->verifyFaildCallBack = [this](int32_t code) { events.push_back("refused " + std::to_string(code)); };
    }
    void check(std::shared_ptr<UIViewController> destination = nullptr) {
        gate->verifyWithOrgId(kOrg, HVUIOrgVerifyManager::kSetting, std::move(destination));
    }
    std::shared_ptr<HVUIOrgLoginCheckController> signInScreen() const {
        return std::dynamic_pointer_cast<HVUIOrgLoginCheckController>(top());
    }
    void signInWith(const std::string& password) {
        const auto screen = signInScreen();
        // ASSERT leaves just this helper, not the calling case, so the case goes on after a
        // failure here.
        ASSERT_TRUE(screen);
        driver.typeText(*screen->password(), password);
        // Counted before the tap because sent() also holds earlier sign-ins; the hidden waiting
        // view then shows that the answer, not merely the request, has come.
        const size_t before = sent(kSignIn).size();
        screen->navigationItem().rightBarButtonItem()->tap();
        waitUntil([&] { return sent(kSignIn).size() > before && screen->waitingView()->isHidden(); }, "the sign-in's answer");
    }

    std::shared_ptr<UIViewController> source = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> destination = std::make_shared<UIViewController>();
    std::shared_ptr<HVUIOrgVerifyManager> gate = HVUIOrgVerifyManager::create();
    std::shared_ptr<HVUIOrgVerifyManagerDelegate> heard = std::make_shared<HVUIOrgVerifyManagerDelegate>();
    std::vector<std::string> events;
};

TEST_F(GateTest, AGrantPushesTheDestinationOrTellsTheSourceAndOneCheckRunsAtATime) {
    // Gives the user the permission; without it the service would answer 13, as the next case
    // shows.
    administer();
    check(destination);
    check(destination);
    EXPECT_TRUE(gate->requesting());
    waitUntil([&] { return !gate->requesting(); }, "the grant");
    EXPECT_EQ(top(), destination);
    EXPECT_EQ(sent(kVerify).size(), 1u) << "the second tap sends nothing";
    EXPECT_EQ(sent(kVerify)[0]["permissionCode"], HVUIOrgVerifyManager::kSetting);
    // No "granted" here: pushing the destination takes the place of the success callback.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));

    // Brings the source back to the top, so the second check, without a destination, can show that
    // the gate stays on it.
    navigation->popViewControllerAnimated(false);
    check();
    waitUntil([&] { return !gate->requesting(); }, "the grant");
    EXPECT_EQ(top(), source);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "start", "stop", "granted"}));
}

TEST_F(GateTest, StateThirteenOpensTheAccountSignInWhichThenContinuesTheCheck) {
    check(destination);
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen");
    // The source hears of the refusal although the check lives on behind the sign-in.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "refused 13"}));
    EXPECT_EQ(driver.currentAlert(), nullptr) << "no alert for state 13";
    const auto screen = signInScreen();
    EXPECT_EQ(screen->loginName()->text(), "org7001");
    EXPECT_FALSE(screen->loginName()->isEnabled());

    // The gate still counts as busy while the sign-in is open, so this call must leave the request
    // count at one.
    check(destination);
    EXPECT_EQ(sent(kVerify).size(), 1u) << "a check waiting for the sign-in takes no other";

    signInWith("");
    EXPECT_EQ(alertMessage(), OrganisationDesk::kBadPasswordText) << "an empty password goes to the service";
    EXPECT_EQ(sent(kSignIn).back()["orgLoginName"], "org7001");
    EXPECT_EQ(signInScreen(), screen) << "a refused sign-in leaves the screen open";
    // Dismisses the refusal's alert before the next attempt on the same screen.
    press(0);

    signInWith(kAccountPassword);
    EXPECT_EQ(top(), destination);
    // With the sign-in left underneath, the stack would hold four.
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the sign-in screen left the stack";
    EXPECT_FALSE(gate->requesting());
}

TEST_F(GateTest, SigningInWithoutADestinationPopsTheSignInAndTellsTheSource) {
    check();
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen");
    signInWith(kAccountPassword);
    EXPECT_EQ(top(), source);
    EXPECT_EQ(events.back(), "granted");
}

TEST_F(GateTest, ReturnInThePasswordFieldSignsInAsTheBarsButtonDoes) {
    check();
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen");
    settle();
    const auto screen = signInScreen();
    driver.typeText(*screen->password(), kAccountPassword);
    screen->password()->returnKeyPressed();
    ASSERT_FALSE(screen->waitingView()->isHidden()) << "Return pressed 登录: the sign-in waits for the service";
    // A list that is no longer empty is enough here, since this case signs in once.
    waitUntil([&] { return !sent(kSignIn).empty() && screen->waitingView()->isHidden(); }, "the sign-in's answer");
    EXPECT_EQ(sent(kSignIn).size(), 1u);
    EXPECT_EQ(top(), source);
    EXPECT_EQ(events.back(), "granted");
}

TEST_F(GateTest, LeavingTheSignInGivesUpTheCheckAndTheNextOneIsSent) {
    check(destination);
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen");
    // Leaving reports -1 as a second refusal after 13 and frees the gate, so the following check
    // reaches the service as request two.
    signInScreen()->navigationItem().leftBarButtonItem()->tap();
    settle();
    EXPECT_EQ(top(), source);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "refused 13", "refused -1"}));
    EXPECT_FALSE(gate->requesting());

    check(destination);
    waitFor([&] { return sent(kVerify).size() == 2; }, "the next check");
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen again");
}

TEST_F(GateTest, ARefusalShowsTheServiceTextAndATimeOutIsNeverTakenForAnEarlierStateThirteen) {
    service.on(kVerify, service::Script::answerState(9, "没有该权限"));
    check(destination);
    waitUntil([&] { return !gate->requesting(); }, "the refusal");
    EXPECT_EQ(alertMessage(), "没有该权限");
    EXPECT_EQ(events.back(), "refused 9");
    EXPECT_EQ(top(), source);
    press(0);

    // Makes 13 the latest answer before the silent check, so a state kept from it would wrongly
    // open the sign-in again.
    service.on(kVerify, service::Script::answerState(13, OrganisationDesk::kNeedsAdministratorText));
    check(destination);
    waitUntil([&] { return signInScreen() != nullptr; }, "the sign-in screen");
    signInScreen()->navigationItem().leftBarButtonItem()->tap();
    settle();

    service.on(kVerify, service::Script::silent());
    check(destination);
    // The request has to be out before the clock moves, or the 61 seconds would not count against
    // it.
    waitFor([&] { return sent(kVerify).size() == 3; }, "the third check");
    advance(61s);
    waitUntil([&] { return !gate->requesting(); }, "the time-out");
    EXPECT_EQ(alertMessage(), "timeout");
    EXPECT_EQ(signInScreen(), nullptr) << "a check that got no answer opens no sign-in";
    // No answer is reported as code 0, distinct from the 13 before it and the -1 of a sign-in
    // given up.
    EXPECT_EQ(events.back(), "refused 0");
}

TEST_F(GateTest, AnOrganisationGoneFromTheDirectoryEndsTheCheckWithAMessage) {
    // The check is still refused with 13, but without the organisation's row the gate ends with
    // its own message instead of opening the sign-in.
    OrganisationFile::execute("delete from organization where org_id = " + std::to_string(kOrg));
    check(destination);
    waitUntil([&] { return !gate->requesting(); }, "the refusal");
    EXPECT_EQ(signInScreen(), nullptr);
    EXPECT_EQ(alertMessage(), HVUIOrgVerifyManager::kNoOrganisationText);
    EXPECT_EQ(events.back(), "refused 13");
}

}  // namespace
}  // namespace quenta::test
