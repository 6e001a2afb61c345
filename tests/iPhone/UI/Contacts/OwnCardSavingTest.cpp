/*
 * Saves the own card, a contact and the head picture through their screens and checks the screen,
 * the store and the frames that reached the local service. An own card or picture save keeps the
 * waiting view up until an answer, a failure or a minute's silence ends it; a contact save closes
 * its form at once and synchronises afterwards. service.on replaces the answer to a frame code and
 * framesOf counts the frames of one. waitFor and settle let background work finish, while advance
 * moves the clock that the time limits run on.
 */
#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Contacts/UITableCellContacter.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Contacts/ContactWayRecords.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/ContactDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Counted to show that no picture is sent without a session.
constexpr uint32_t kUpload = 8101;

// The own card and contact forms, and the own card's head picture, signed in to the local service
// with its contact desk.
class OwnCardSavingTest : public test::SignedInScreenFixture {
protected:
    // The card is stored before a screen opens. Its way of code 42 is one the form has no row for,
    // which lets a case show that saving does not drop it.
    OwnCardSavingTest() {
        HVModelMySelfCard own;
        own.alias = "王小明";
        own.contactWayList = {test::wayOf(1, "手机", kMobile), test::wayOf(42, "其它方式", "旧值")};
        EXPECT_TRUE(HVMyselfCardDataManager().saveMySelfCard(own));
    }

    // The form works on a common card, so the own card is converted first. The flag and the card
    // are set before the push, so the form knows what it edits when it appears.
    std::shared_ptr<ContacterUpdateViewController> openOwnCardForm() {
        auto screen = std::make_shared<ContacterUpdateViewController>();
        screen->setIsMySelfCard(true);
        const auto own = HVMyselfCardDataManager().findMySelfCard();
        screen->setMySelfCard(HVModelMySelfCard::mySelfCardToCommonCard(own));
        push(screen);
        return screen;
    }
    // A contact 李四 with a mobile, stored; its id.
    static Number storeLiSi() {
        // The returned id can be empty if the insert fails, so callers assert it before they use
        // it.
        auto contact = std::make_shared<HVModelContact>();
        auto local = std::make_shared<HVModelContactCard>();
        local->setAlias("李四");
        local->setContactWayList({test::wayOf(1, "手机", "13700000001")});
        contact->setInActivedCard(local);
        return HVContactBuzManager().insertContact(contact);
    }
    // Without an alert the text is "(none)", so a failed comparison stays readable and no null
    // alert is touched.
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : std::string("(none)");
    }
    // Finished background work may have left calls for the main loop, so the loop runs second; in
    // the other order those calls would still be waiting.
    void settle() {
        settleBackgroundWork();
        loop().runPending();
    }

    service::ContactDesk contacts{service, desk};
};

TEST_F(OwnCardSavingTest, TheOwnCardGoesToTheServiceAndComesBackToAFreshStore) {
    const auto screen = openOwnCardForm();
    screen->firstNameTextField()->setText("王大明");
    driver().typeText(*screen->contacterCellArray()[0][0]->ctTextField(), kMobile);  // the login number again
    // No other field is entered after this one, so saving has to pick up 10001 while the field is
    // still being edited.
    driver().typeText(*screen->contacterCellArray()[2][0]->ctTextField(), "10001");  // still holds the keyboard
    screen->saveBarItem()->tap();
    EXPECT_FALSE(screen->waitingView()->isHidden());
    EXPECT_FALSE(screen->saveBarItem()->isEnabled());
    // The form closes on the service's answer, so the service already has the card when ownCardOf
    // is read below.
    waitFor([&] { return topController() != screen; }, "the form to close on the service's answer");
    EXPECT_TRUE(screen->waitingView()->isHidden());

    const nlohmann::json sent = contacts.ownCardOf(kMobile);
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent.value("name", ""), "王大明");
    std::vector<std::string> values;
    for (const auto& sentWay : sent.at("contactWays")) values.push_back(sentWay.value("value", ""));
    // The login number stays apart; a way of a code the form does not show is kept.
    EXPECT_EQ(values, (std::vector<std::string>{"10001", "旧值"}));

    // A store that starts afresh gets the card back from the service.
    HVModelMySelfCard blank;
    // With the name overwritten and the sync key set back to 0, 王大明 can come back from nowhere but
    // the service.
    blank.alias = "空";
    ASSERT_TRUE(HVMyselfCardDataManager().saveMySelfCard(blank));
    HVSettings::getInstance()->setPrivateSettings(HVSyncSelfCardRequest::kSyncMySelfCardKey, int64_t{0});
    HVSyncSelfCardRequest::getInstance()->syncMySelfCardReq();
    waitFor([] { return HVMyselfCardDataManager().findMySelfCard()->alias == "王大明"; }, "the card from the service");
    // A card taken in from the service must not count as a local change, or it would be sent back
    // again.
    EXPECT_FALSE(HVMyselfCardDataManager().findMySelfCardWillSync());
}

TEST_F(OwnCardSavingTest, AnOwnCardSaveIsRefusedWithoutANameOrASession) {
    const auto screen = openOwnCardForm();
    screen->firstNameTextField()->setText("");
    screen->saveBarItem()->tap();
    EXPECT_EQ(alertText(), "姓名不能为空！");
    driver().pressAlertButton(0);
    EXPECT_TRUE(screen->saveBarItem()->isEnabled());

    // The name is filled in again before the logout, so the missing session is the one reason left
    // for a refusal.
    screen->firstNameTextField()->setText("王大明");
    HVSettings::getInstance()->updateSysStatusLogout();
    screen->saveBarItem()->tap();
    EXPECT_EQ(alertText(), ContacterUpdateViewController::kOfflineText);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    // A write or a frame still under way would let the two checks below pass too early, so
    // background work is finished first.
    settle();
    EXPECT_EQ(HVMyselfCardDataManager().findMySelfCard()->alias, "王小明");
    EXPECT_EQ(framesOf(4104), 0u);
}

TEST_F(OwnCardSavingTest, TheWaitEndsOnARefusalOrAfterAMinuteWithoutAnswer) {
    const auto screen = openOwnCardForm();
    // The refusal brings its own text, and the alert has to show that text and not one of the
    // form's.
    service.on(4104, service::Script::answerState(7, "名片已锁定"));
    screen->saveBarItem()->tap();
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the refusal");
    EXPECT_EQ(alertText(), "名片已锁定");
    EXPECT_EQ(topController(), screen);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_TRUE(screen->saveBarItem()->isEnabled());
    EXPECT_TRUE(HVMyselfCardDataManager().findMySelfCardWillSync());  // still marked for the next synchronisation
    driver().pressAlertButton(0);

    // The service now takes the frame without answering, so the form's time limit is the only
    // thing left to end the wait.
    service.on(4104, service::Script::silent());
    screen->saveBarItem()->tap();
    // The sending is finished before the clock moves. The wait is still on after 59 seconds and
    // over after 60, which pins the limit to one minute.
    settle();
    advance(59s);
    EXPECT_FALSE(screen->waitingView()->isHidden());
    advance(1s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_TRUE(screen->saveBarItem()->isEnabled());
    EXPECT_EQ(alertText(), ContacterUpdateViewController::kNoAnswerText);
    EXPECT_EQ(topController(), screen);
}

TEST_F(OwnCardSavingTest, ARefreshTheFormDidNotAskForLeavesItOpen) {
    const auto screen = openOwnCardForm();
    // No save is under way when this notice comes. Closing on it would throw away what the person
    // is typing, so the form may act on a refresh only while it waits for its own save.
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardRefresh, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string()}});
    EXPECT_EQ(topController(), screen);
    EXPECT_EQ(driver().currentAlert(), nullptr);
}

TEST_F(OwnCardSavingTest, AContactIsStoredMarkedAndSynchronisedAndDeletingItSendsNothing) {
    const Number id = storeLiSi();
    ASSERT_TRUE(id);
    const auto stored = HVContactBuzManager().findContactWithID(id);

    auto screen = std::make_shared<ContacterUpdateViewController>();
    screen->setContacterData(stored);
    push(screen);
    screen->firstNameTextField()->setText("李四四");
    screen->saveBarItem()->tap();
    advance(1s);
    EXPECT_NE(topController(), screen);
    // The form has already closed when this frame is awaited: a contact's synchronisation runs
    // behind the screen, unlike the own card's.
    waitFor([&] { return framesOf(4101) > 0; }, "the contact synchronisation");
    const auto saved = HVContactBuzManager().findContactWithID(id);
    ASSERT_TRUE(saved && saved->inActivedCard());
    EXPECT_EQ(saved->inActivedCard()->alias(), "李四四");
    EXPECT_EQ(stored->inActivedCard()->alias(), "李四");  // the opener's record stays as it was

    // Counted after the save's synchronisation has arrived, so that the deletion can be held
    // against it.
    const size_t syncs = framesOf(4101);
    auto again = std::make_shared<ContacterUpdateViewController>();
    again->setContacterData(saved);
    push(again);
    const auto deleteRow = again->contactDelBtnTableView();
    // The delete row is in a table of its own inside the form's scroll view, so it is brought into
    // view before the tap.
    again->scrollView()->scrollRectToVisible(deleteRow->frame(), false);
    ASSERT_TRUE(driver().selectRow(*deleteRow, NSIndexPath{0, 0}));
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->buttonTitles(), (std::vector<std::string>{"删除联系人", "取消"}));
    // The index follows the titles checked above: 0 is 删除联系人 and 1 is 取消.
    driver().pressSheetButton(0);
    advance(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    EXPECT_FALSE(HVContactBuzManager().findContactWithID(id));
    // Gives a synchronisation time to go out; without this the equal count would prove nothing.
    settle();
    EXPECT_EQ(framesOf(4101), syncs);
}

// A catch-up may hold the user's main file for a while: saving and deleting a contact leave the
// form at once, and the store follows once the other writer lets go.
TEST_F(OwnCardSavingTest, SavingAndDeletingAContactWhileAnotherWriterHoldsTheStoreLeaveAtOnceAndLandOnceItLetsGo) {
    const Number id = storeLiSi();
    ASSERT_TRUE(id);
    // Looks the contact up afresh each time, so the second form starts from the saved name. Both
    // forms are opened while the other writer holds the store, so this read must work during that
    // time.
    const auto open = [&] {
        auto screen = std::make_shared<ContacterUpdateViewController>();
        screen->setContacterData(HVContactBuzManager().findContactWithID(id));
        push(screen);
        return screen;
    };

    test::EventLog log;
    auto writer = std::make_unique<test::OtherStoreWriter>(log.recorder());
    const auto saving = open();
    saving->firstNameTextField()->setText("李四四");
    saving->saveBarItem()->tap();
    advance(1s);
    EXPECT_NE(topController(), saving);
    // Logged after the form has left and before the writer lets go, so the order of the events
    // shows that leaving did not wait for the store.
    log("saved");
    writer->letGo();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"saved", "the other writer let go"}));
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    EXPECT_EQ(HVContactBuzManager().findContactWithID(id)->inActivedCard()->alias(), "李四四");

    test::EventLog deleting;
    // make_unique builds the new writer before the assignment destroys the old one, so the first
    // must have let go by now. The separate log keeps the events of the two halves apart.
    writer = std::make_unique<test::OtherStoreWriter>(deleting.recorder());
    const auto screen = open();
    const auto deleteRow = screen->contactDelBtnTableView();
    screen->scrollView()->scrollRectToVisible(deleteRow->frame(), false);
    ASSERT_TRUE(driver().selectRow(*deleteRow, NSIndexPath{0, 0}));
    driver().pressSheetButton(0);
    advance(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    deleting("deleted");
    writer->letGo();
    EXPECT_EQ(deleting.events(), (std::vector<std::string>{"deleted", "the other writer let go"}));
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    EXPECT_FALSE(HVContactBuzManager().findContactWithID(id));
}

TEST_F(OwnCardSavingTest, ANewHeadPictureReachesTheCardAndTheWaitEnds) {
    auto screen = std::make_shared<HVMySelfCardViewController>();
    push(screen);
    // An encoded image of 40 by 40, in contrast to the three loose bytes further down, which fail
    // as a picture.
    const Bytes picture = UIImage::imageWithBitmap(Bitmap(40, 40))->pngData();

    HVSettings::getInstance()->updateSysStatusLogout();
    screen->updateImage(picture);
    EXPECT_EQ(alertText(), OwnCardScreen::kOfflineText);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    driver().pressAlertButton(0);
    settle();
    EXPECT_EQ(framesOf(kUpload), 0u);

    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    screen->updateImage(picture);
    EXPECT_FALSE(screen->waitingView()->isHidden());
    waitFor([&] { return screen->waitingView()->isHidden(); }, "the photo synchronisation's answer");
    EXPECT_EQ(driver().currentAlert(), nullptr);
    // The waiting view may go before the store holds the new photo, so the photo's id is awaited
    // separately.
    waitFor([] { return HVMyselfCardDataManager().findMySelfCard()->headerPhotoResID.has_value(); }, "the new photo");
    settle();
    const auto own = HVMyselfCardDataManager().findMySelfCard();
    ASSERT_TRUE(own->headerPhotoResID);
    // Screen and store have to agree on the id, or the screen would go on working with the earlier
    // picture.
    EXPECT_EQ(screen->contactCard()->headerPhotoResID, own->headerPhotoResID);

    // No picture fails at once; no answer to the photo synchronisation ends the wait after a minute.
    screen->updateImage(Bytes{1, 2, 3});
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the failure");
    EXPECT_EQ(alertText(), OwnCardScreen::kUploadFailedText);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    driver().pressAlertButton(0);

    service.on(4105, service::Script::silent());
    screen->updateImage(picture);
    // The first picture already sent one such frame, so a count of two means that the new request
    // is out. The clock is moved only after that.
    waitFor([&] { return framesOf(4105) >= 2; }, "the photo synchronisation");
    settle();
    EXPECT_FALSE(screen->waitingView()->isHidden());
    advance(60s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(alertText(), OwnCardScreen::kNoAnswerText);
}

TEST_F(OwnCardSavingTest, AScreenClosedDuringTheHeadPictureWaitHearsNothingLater) {
    auto screen = std::make_shared<HVMySelfCardViewController>();
    push(screen);
    // Without an answer the wait is still open when the screen is popped.
    service.on(4105, service::Script::silent());
    screen->updateImage(UIImage::imageWithBitmap(Bitmap(40, 40))->pngData());
    navigation->popViewControllerAnimated(false);
    // A weak pointer does not keep the screen alive, so its expiry proves that neither the pending
    // request nor the wait holds on to it.
    const std::weak_ptr<UIViewController> gone = screen;
    screen.reset();
    advance(1s);
    EXPECT_TRUE(gone.expired());
    settle();
    // This goes well past the one-minute limit, so a timer that outlived the screen would have
    // raised its alert by now.
    advance(121s);
    EXPECT_EQ(driver().currentAlert(), nullptr);
}

}  // namespace
}  // namespace quenta
