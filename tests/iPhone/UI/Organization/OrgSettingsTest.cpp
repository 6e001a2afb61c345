/*
 * Drives the settings, password and editing screens of an organisation against the local service,
 * and checks both what the user sees and which requests went out. A test pushes a screen, starts
 * an action, waits until the answer shows and then reads the bodies the service recorded. The
 * switch and the editing form need the organisation account: after administer() their changes go
 * out and are answered as such, without it the test meets the sign-in screen or a refusal. Where a
 * particular reply is needed, service.on() scripts it for one command.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Protocol/ProtocolDismissOrg.h"
#include "Core/Protocol/ProtocolModifyOrg.h"
#include "Core/Protocol/ProtocolModifyOrgData.h"
#include "Core/Protocol/ProtocolModifyOrgPassword.h"
#include "Core/Protocol/ProtocolQueryOrgData.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/HVUIOrgSettingsController.h"
#include "tests/iPhone/UI/Organization/OrgAdministrationFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using service::OrganisationDesk;
constexpr uint32_t kQueryData = ProtocolQueryOrgData::kCode;
constexpr uint32_t kModifyData = ProtocolModifyOrgData::kCode;

class OrgSettingsTest : public OrgAdministrationFixture {
protected:
    // Returns after the wait panel has gone, so the caller reads the switch with the service's
    // value already applied. The query sent here counts in later sent(kQueryData) checks.
    std::shared_ptr<HVUIOrgSettingsController> openSettings() {
        auto settings = std::make_shared<HVUIOrgSettingsController>();
        settings->setOrg(organisation());
        push(settings);
        waitUntil([&] { return settings->waitingView()->isHidden(); }, "the settings items");
        return settings;
    }
    // Opens the screen, starts one of its permission checks and follows its wait panel to the answer.
    template <class Screen>
    void expectWaitPanelDuringCheck(const std::shared_ptr<Screen>& screen, const std::function<void()>& startCheck) {
        screen->setOrg(organisation());
        push(screen);
        // The screen's own loading uses the same panel. Without this wait, a panel left from
        // loading could pass for the one of the permission check.
        waitUntil([&] { return screen->waitingView()->isHidden(); }, "the screen's own loading");
        startCheck();
        // The loop has not turned since startCheck(), so the panel must be raised within that call
        // and not by a later callback.
        EXPECT_FALSE(screen->waitingView()->isHidden()) << "while the check is out";
        waitUntil([&] { return !screen->verifyManager()->requesting(); }, "the check's answer");
        EXPECT_TRUE(screen->waitingView()->isHidden()) << "after the answer";
    }
    void flip(HVUIOrgSettingsController& settings) {
        // Setting the switch from code does not fire its action, so valueChanged is sent by hand,
        // as a user's touch would do.
        settings.permissionSwitchView()->setOn(!settings.permissionSwitchView()->isOn());
        settings.permissionSwitchView()->sendActionsForControlEvents(UIControl::valueChanged);
    }
};

// Opens the screen three times: with the service's own reply, with a scripted "1", and with a
// reply that carries just visibleFlag. The last one shows that a missing orgMgrSwitch reads as off
// and that the "1" seen before is not carried over to a new screen.
TEST_F(OrgSettingsTest, TheSwitchShowsTheServiceValueAndAReplyWithoutItLeavesItOff) {
    const auto settings = openSettings();
    ASSERT_EQ(sent(kQueryData).size(), 1u);
    EXPECT_EQ(sent(kQueryData)[0]["dataItemNames"], nlohmann::json({"orgMgrSwitch", "visibleFlag"}));
    EXPECT_FALSE(settings->permissionSwitchView()->isOn());
    navigation->popViewControllerAnimated(false);

    service.on(kQueryData, service::Script::answer(nlohmann::json::parse(
            R"({"stateCode":0,"stateDesc":"","dataItemList":[{"itemName":"orgMgrSwitch","itemValue":"1"}]})")));
    EXPECT_TRUE(openSettings()->permissionSwitchView()->isOn());
    service.on(kQueryData, service::Script::answer(nlohmann::json::parse(
            R"({"stateCode":0,"stateDesc":"","dataItemList":[{"itemName":"visibleFlag","itemValue":"1"}]})")));
    EXPECT_FALSE(openSettings()->permissionSwitchView()->isOn());
}

// Follows one change from off to on. The flip starts a permission check, the check leads to the
// sign-in, and the switch goes back to off meanwhile. The asked value "1" must therefore be kept
// apart from the switch, or the request after the sign-in would carry the old value.
TEST_F(OrgSettingsTest, ASwitchChangeNeedingTheAccountIsSentWithTheAskedValueAfterTheSignIn) {
    const auto settings = openSettings();
    flip(*settings);
    // Locked while the check is out, so a second flip cannot start another change.
    EXPECT_FALSE(settings->permissionSwitchView()->isEnabled());
    waitUntil([&] { return std::dynamic_pointer_cast<HVUIOrgLoginCheckController>(top()) != nullptr; }, "the sign-in");
    EXPECT_FALSE(settings->permissionSwitchView()->isOn()) << "flipped back at once";
    EXPECT_TRUE(settings->permissionSwitchView()->isEnabled());
    EXPECT_TRUE(sent(kModifyData).empty());

    const auto signIn = std::static_pointer_cast<HVUIOrgLoginCheckController>(top());
    driver.typeText(*signIn->password(), kAccountPassword);
    signIn->navigationItem().rightBarButtonItem()->tap();
    // The request being sent is not enough, because its answer is still on the way then. The
    // hidden panel marks the end of the change.
    waitUntil([&] { return !sent(kModifyData).empty() && settings->waitingView()->isHidden(); }, "the change");
    EXPECT_EQ(top(), settings);
    EXPECT_EQ(sent(kModifyData)[0]["dataItemList"], nlohmann::json::parse(R"([{"itemName":"orgMgrSwitch","itemValue":"1"}])"));
    EXPECT_TRUE(settings->permissionSwitchView()->isOn());
    EXPECT_TRUE(settings->permissionSwitchView()->isEnabled());
}

// The counterpart of the completed sign-in: going back with the left button drops the asked value,
// so no change is sent and the switch can be used again.
TEST_F(OrgSettingsTest, LeavingTheSignInKeepsTheOldValue) {
    const auto settings = openSettings();
    flip(*settings);
    waitUntil([&] { return std::dynamic_pointer_cast<HVUIOrgLoginCheckController>(top()) != nullptr; }, "the sign-in");
    top()->navigationItem().leftBarButtonItem()->tap();
    settle();
    EXPECT_EQ(top(), settings);
    EXPECT_FALSE(settings->permissionSwitchView()->isOn());
    EXPECT_TRUE(settings->permissionSwitchView()->isEnabled());
    EXPECT_TRUE(sent(kModifyData).empty());
}

TEST_F(OrgSettingsTest, AFailedChangePutsTheSwitchBackAndReadsTheServiceValueAgain) {
    administer();
    const auto settings = openSettings();
    // State 8 with this text stands in for the service's answer; the alert must show the same
    // text.
    service.on(kModifyData, service::Script::answerState(8, "修改失败"));
    flip(*settings);
    // The opening sent the first query and the failed change sends the second. Waiting for the
    // hidden panel as well makes sure that the second answer has been applied.
    waitUntil([&] { return sent(kQueryData).size() == 2 && settings->waitingView()->isHidden(); }, "the read-back");
    EXPECT_EQ(alertMessage(), "修改失败");
    EXPECT_FALSE(settings->permissionSwitchView()->isOn());
    EXPECT_TRUE(settings->permissionSwitchView()->isEnabled());
    // The read-back asks for the switch alone, while the opening asks for two items.
    EXPECT_EQ(sent(kQueryData)[1]["dataItemNames"], nlohmann::json({"orgMgrSwitch"}));
    EXPECT_EQ(settings->operation(), HVUIOrgSettingsController::Operation::none);
}

// Nothing is popped between the three screens, so the later ones are pushed above whatever an
// earlier check opened. The expectations look at the screen passed in and not at the top of the
// stack.
TEST_F(OrgSettingsTest, EachAdministrationScreenShowsItsWaitPanelWhileItsPermissionCheckIsOut) {
    administer();
    const auto base = std::make_shared<HVUIOrgBaseInfoController>();
    expectWaitPanelDuringCheck(base, [&] { base->selectRow(HVUIOrgBaseInfoController::kStructureRow); });
    const auto info = std::make_shared<HVUIOrgInfoController>();
    expectWaitPanelDuringCheck(info, [&] { info->orgEdit(); });
    const auto settings = std::make_shared<HVUIOrgSettingsController>();
    expectWaitPanelDuringCheck(settings, [&] { settings->selectRow(HVUIOrgSettingsController::kPasswordRow); });
}

// The stack is root, base information, settings. Going back one screen would end on the base
// information of a deleted organisation, so arriving at root shows that both screens were left.
TEST_F(OrgSettingsTest, DismissalAsksFirstAndReturnsBelowTheBaseInformation) {
    administer();
    auto base = std::make_shared<HVUIOrgBaseInfoController>();
    base->setOrg(organisation());
    push(base);
    const auto settings = openSettings();

    settings->selectRow(HVUIOrgSettingsController::kDismissRow);
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the question");
    EXPECT_EQ(driver.currentAlert()->title(), "确定要删除组织\"组织1\"?");
    // press() also settles, so a request started by this button would have had time to reach the
    // service before the count is read.
    press(1);  // "否"
    EXPECT_TRUE(sent(ProtocolDismissOrg::kCode).empty());

    settings->selectRow(HVUIOrgSettingsController::kDismissRow);
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the question");
    press(0);  // "是"
    waitUntil([&] { return top() == root; }, "the return below the base information");
    EXPECT_EQ(sent(ProtocolDismissOrg::kCode).size(), 1u);
}

// The password change: its checks, the 15th character, and the protected forms sent.
class OrgPasswordTest : public OrgAdministrationFixture {
protected:
    // The screen member already exists here, although it is declared further down: default member
    // initializers run before the constructor's body.
    OrgPasswordTest() {
        screen->setOrg(organisation());
        push(screen);
    }
    // Sets the texts directly, which goes round the limit on typed characters. That is how an
    // entry of 15 characters can reach check() at all.
    void fill(const std::string& old, const std::string& input, const std::string& again) {
        screen->password()->setText(old);
        screen->passwordInput()->setText(input);
        screen->passwordVerification()->setText(again);
    }
    // Hides the fixture's ScreenState of the same name in this class and its tests.
    std::shared_ptr<HVUIOrgModifyPassword> screen = std::make_shared<HVUIOrgModifyPassword>();
};

// The failing rows break one rule each, so the text returned belongs to that rule. The length
// limits are tried on both sides: 5 fails and 6 passes, 14 passes and 15 fails.
TEST_F(OrgPasswordTest, TheEntriesAreCheckedInOrderAndSixToFourteenCharactersPass) {
    const struct {
        const char* old;
        std::string input;
        std::string again;
        std::optional<std::string> problem;
    } cases[] = {
            {"", "abcdef", "abcdef", "原密码不能为空"},
            {"o", "abcde", "abcde", "新密码长度不符合要求"},
            {"o", std::string(15, 'a'), std::string(15, 'a'), "新密码长度不符合要求"},
            {"o", "abcdef", "abcdeg", "两次输入的新密码不一致"},
            {"o", "abcdef", "abcdef", std::nullopt},
            {"o", std::string(14, 'a'), std::string(14, 'a'), std::nullopt},
    };
    for (const auto& entry : cases) {
        fill(entry.old, entry.input, entry.again);
        EXPECT_EQ(screen->check(), entry.problem) << entry.input;
    }
    // The last row left 14 characters in the field. Without clearing it there would be no room for
    // the typed ones and the comparison with 'b' would fail.
    screen->passwordInput()->setText("");
    driver.typeText(*screen->passwordInput(), std::string(20, 'b'));
    EXPECT_EQ(screen->passwordInput()->text(), std::string(14, 'b')) << "the 15th character is refused";
}

// Tries a wrong old password first, which the service refuses while the screen and its entries
// stay, and then the right one, which closes the screen. The organisation account is not signed in
// beforehand.
TEST_F(OrgPasswordTest, TheChangeTravelsProtectedAndTheServiceTakesIt) {
    fill("wrong", "n3wpass", "n3wpass");
    screen->navigationItem().rightBarButtonItem()->tap();
    waitUntil([&] { return screen->waitingView()->isHidden() && driver.currentAlert(); }, "the refusal");
    EXPECT_EQ(alertMessage(), OrganisationDesk::kBadPasswordText);
    EXPECT_EQ(screen->password()->text(), "wrong") << "the entries stay";
    press(0);

    fill(kAccountPassword, "n3wpass", "n3wpass");
    screen->navigationItem().rightBarButtonItem()->tap();
    waitUntil([&] { return top() == root; }, "the change");
    // The refused try was sent with the same command, so the accepted one is the last body.
    const auto body = sent(ProtocolModifyOrgPassword::kCode).back();
    const Bytes key = HVSettings::getInstance()->sessionKey();
    // Repeats the two steps expected of the screen: getPasswordMD5, then getPasswordAESForModify
    // with the session key. Because the same helpers are used, this shows that they are applied in
    // this order with this key, and nothing about the helpers themselves.
    EXPECT_EQ(body["newPassword"], *EncryptUtils::getPasswordAESForModify(*EncryptUtils::getPasswordMD5("n3wpass"), key));
    EXPECT_EQ(body["orgLoginName"], "org7001");
    // Searches the whole serialized body, so the plain password would be found in whichever field
    // it appeared.
    EXPECT_EQ(body.dump().find("n3wpass"), std::string::npos) << "never in the clear";
}

// The editing form of an organisation.
class OrgEditFormTest : public OrgAdministrationFixture {
protected:
    // A null organisation is a valid argument: the form then shows a notice and has no button to
    // submit with.
    std::shared_ptr<HVUIOrgRegisterController> openForm(std::shared_ptr<HVModelOrganizaion> org) {
        auto form = std::make_shared<HVUIOrgRegisterController>();
        form->setOrg(std::move(org));
        push(form);
        return form;
    }
};

// The check and the request treat spaces differently. For check(), "  \n" counts as empty and " n
// " passes, but the name goes out as " n " with its spaces.
TEST_F(OrgEditFormTest, RequiredFieldsAreCheckedTrimmedAndOneChangeIsSentAsTyped) {
    administer();
    auto info = std::make_shared<HVUIOrgInfoController>();
    info->setOrg(organisation());
    push(info);
    const auto form = openForm(info->org());
    const struct {
        const char* name;
        const char* contact;
        const char* phone;
        const char* mail;
        std::optional<std::string> problem;
    } cases[] = {
            {"  \n", "c", "1", "m", "组织名称不能为空！"},
            {"n", "", "1", "m", "联系人不能为空！"},
            {"n", "c", " ", "m", "联系电话不能为空！"},
            {"n", "c", "1", "", "邮件地址不能为空！"},
            {" n ", "c", "1", "m", std::nullopt},
    };
    // The last row passes, and its values stay in the fields: they are what submitEdit() sends
    // below.
    for (const auto& entry : cases) {
        form->orgNameField()->setText(entry.name);
        form->orgContacterField()->setText(entry.contact);
        form->orgContactMobileField()->setText(entry.phone);
        form->orgMailField()->setText(entry.mail);
        EXPECT_EQ(form->check(), entry.problem) << entry.name;
    }
    // The website is not a required field, so the form must still go out with it empty.
    form->orgWebsiteField()->setText("");
    // Submitted twice without turning the loop, as a double tap would do. The second call finds
    // the first request still open, and one body arrives.
    form->submitEdit();
    form->submitEdit();
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the answer");
    EXPECT_EQ(alertMessage(), "操作成功");
    const auto bodies = sent(ProtocolModifyOrg::kCode);
    ASSERT_EQ(bodies.size(), 1u) << "a second press before the answer sends nothing";
    EXPECT_EQ(bodies[0]["orgEntity"]["name"], " n ") << "sent as typed";
    EXPECT_EQ(info->org()->name, " n ") << "the information shows the service's values";
    press(0);
    EXPECT_EQ(top(), info);
}

// There is no administer() here. All four required fields are filled so that the form's own check
// passes and the refusal comes from the service.
TEST_F(OrgEditFormTest, ARefusedChangeKeepsTheInputAndWithoutAnOrganisationNothingIsSent) {
    const auto form = openForm(organisation());
    form->orgNameField()->setText("新名字");
    form->orgContacterField()->setText("联系人");
    form->orgContactMobileField()->setText("010-1");
    form->orgMailField()->setText("a@b.c");
    form->submitEdit();
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the refusal");
    EXPECT_EQ(alertMessage(), OrganisationDesk::kNeedsAdministratorText) << "the service checks who changes it";
    // The form has to leave its requesting state after a refusal, or the user could not submit the
    // corrected input.
    EXPECT_FALSE(form->isRequesting());
    EXPECT_EQ(form->orgNameField()->text(), "新名字");
    press(0);

    const auto blank = openForm(nullptr);
    ASSERT_TRUE(blank->notice());
    EXPECT_EQ(blank->navigationItem().rightBarButtonItem(), nullptr);
    // Calls the method directly, since this form has no button for it. The count of 1 afterwards
    // is the refused request from above.
    blank->submitEdit();
    settle();
    EXPECT_EQ(sent(ProtocolModifyOrg::kCode).size(), 1u);
}

}  // namespace
}  // namespace quenta::test
