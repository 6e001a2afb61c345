// A setting chosen on a screen ("以后不再提示", the pay account) is kept in the user's main file,
// which another writer (a catch-up) may hold for seconds. The tap never waits for it: it returns at
// once, the screen shows the change, every read answers the new value, and the file holds it once
// the other writer lets go. The hints that offer "以后不再提示" read on their alert and show their
// box, ticked or not.
#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Contacts/HVUISelectPayAccountController.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Activity/HVUIActivityRecordControllerTest.h"
#include "tests/support/ColourContrast.h"

namespace quenta::test {
namespace {

using Account = HVUISelectableAccount;

class NoPayAccountOwner : public HVSelectPayAccountDelegate {
public:
    void refreshPayAccount() override {}
};

class SettingsSavedOnATapTest : public HVUIActivityRecordControllerTest {
protected:
    // The tap (main-loop work), and what the screen shows after it.
    struct Road {
        std::function<void()> tap;
        std::function<std::string()> shown;
    };
    struct Case {
        const char* name;
        const char* key;
        std::string before;  // the setting's text before the tap, written with the file free
        std::function<Road()> open;
        std::string shown;
        std::string text;  // the setting's text the tap chose
        std::string shownRefused;  // what the screen shows once the file refused that text
    };
    static constexpr const char* kHintAgain = "not ticked, the hint again";

    // The "以后不再提示" box of the hint on top; null for none.
    static std::shared_ptr<UIButton> notAgainBox() {
        const auto alerts = UIAlertView::visibleAlerts();
        if (alerts.empty()) return nullptr;
        std::shared_ptr<UIButton> box;
        for (const auto& view : alerts.back()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<UIButton>(view)) box = button;
        }
        return box;
    }
    static bool hintShown() {
        for (const auto& alert : UIAlertView::visibleAlerts()) {
            if (alert->title() == "提示") return true;
        }
        return false;
    }
    // The hint's road: `ask` makes the screen show the hint; after the tap on its box the screen
    // shows the tick and, asked again, no hint.
    Road hintRoad(std::function<void()> ask) {
        RunLoopWork::runAsEvent(ask);
        EXPECT_TRUE(hintShown()) << "the hint before the tap";
        const auto box = notAgainBox();
        return {[this, box] {
                    ASSERT_TRUE(box);
                    tapInTheWindow(*box);
                },
                [box, ask] {
                    const std::string ticked = box->isSelected() ? "ticked" : "not ticked";
                    UIAlertView::dismissAll();
                    RunLoopWork::runAsEvent(ask);
                    return ticked + (hintShown() ? ", the hint again" : ", no hint again");
                }};
    }
    // A tap as the window's input gives it: a control a screen added to the alert on top takes it.
    void tapInTheWindow(const UIView& view) {
        const Point at = viewPointOnScreen(view.bounds().center(), view);
        for (const auto phase : {HostInput::TouchPhase::began, HostInput::TouchPhase::ended}) {
            RunLoopWork::runAsEvent([&] { input.touch(phase, at); });
        }
    }
    // The case's screen, opened with its setting's text before the tap in the file.
    Road openOn(const Case& c) {
        HVDatabaseManager::getInstance()->getSettingsDatabase().setVaue(c.before, c.key);
        HVSettings::getInstance()->loadPrivateSettings();
        return c.open();
    }
    void close() {
        UIAlertView::dismissAll();
        navigation->popToRootViewControllerAnimated(false);
    }
    // The user's main file refuses every new setting while `refuse` holds (reads go on).
    static void refuseSettingWrites(bool refuse) {
        HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([refuse](SQLiteDatabase& db) {
            db.executeUpdate(refuse ? "CREATE TRIGGER refuse_settings BEFORE INSERT ON halvo_settings "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                    : "DROP TRIGGER refuse_settings");
        });
    }
    static std::string storedText(const char* key) {
        return HVDatabaseManager::getInstance()->getSettingsDatabase().getValue(key).value_or("<none>");
    }

    // The five roads.
    std::vector<Case> cases() {
        const Account::List accounts{std::make_shared<Account>("我", kMobile, true), std::make_shared<Account>("某公司", "Org-7")};
        const std::string chosenAccounts = [&] {
            const Account::List chosen{std::make_shared<Account>("我", kMobile, false), std::make_shared<Account>("某公司", "Org-7", true)};
            return Base64::encode(Account::archive(chosen));
        }();
        return {
            {"the reminder's SMS cost hint", HVUIActivityRecordController::kHideHintsKey, "1",
             [&] {
                 const int64_t id = addActivity(31, HVModelActivity::kVote, group, kMobile, {"a"});
                 storedGroup()->mode = 3;
                 const auto screen = open(1, {kColleague, kOther}, id);
                 return hintRoad([screen] { screen->listButton()->sendActionsForControlEvents(UIControl::touchUpInside); });
             },
             "ticked, no hint again", std::to_string(1 | HVUIActivityRecordController::kSmsCostHint), kHintAgain},
            {"the anonymous survey's hint", HVUIStartSurveyController::kHideOvertHintKey, "0",
             [&] {
                 const auto screen = HVUIStartSurveyController::initWithQunId(group);
                 push(screen);
                 return hintRoad([screen] {
                     if (screen->survey()->overt == 0) screen->setOvert();
                     screen->setOvert();
                 });
             },
             "ticked, no hint again", "1", kHintAgain},
            {"the open vote's hint", HVUIActivityVoteTableView::kHideAnonymityHintKey, "0",
             [&] {
                 storedGroup()->mode = 0;
                 const auto vote = std::make_shared<HVUIActivityVoteTableView>(Rect{0, 0, 320, 400}, group);
                 const auto anonymous = std::dynamic_pointer_cast<UIButton>(vote->customToolbarButtom());
                 anonymous->sendActionsForControlEvents(UIControl::touchUpInside);
                 return hintRoad([vote, anonymous] {
                     if (vote->activity()->overt == 1) anonymous->sendActionsForControlEvents(UIControl::touchUpInside);
                     anonymous->sendActionsForControlEvents(UIControl::touchUpInside);
                 });
             },
             "ticked, no hint again", "1", kHintAgain},
            {"the group's SMS participation alert", HVUIGroupSettingsController::kShowFreeModeAlertKey, "1",
             [&] {
                 auto stored = std::make_shared<HVModelMessageGroup>(*storedGroup());
                 stored->selfIsManager = true;
                 stored->mode = 3;
                 const auto screen = std::make_shared<HVUIGroupSettingsController>();
                 screen->setMsgGroup(stored);
                 push(screen);
                 const auto toggle = screen->switchOf(HVUIGroupSettingsController::Section::freeMode);
                 return hintRoad([toggle] {
                     toggle->setOn(true);
                     toggle->sendActionsForControlEvents(UIControl::valueChanged);
                 });
             },
             "ticked, no hint again", "0", kHintAgain},
            {"the pay account chosen", Account::kSettingKey, Base64::encode(Account::archive(accounts)),
             [this, accounts] {
                 const auto chooser = std::make_shared<HVUISelectPayAccountController>();
                 const auto list = std::make_shared<Account::List>();
                 for (const auto& account : accounts) list->push_back(std::make_shared<Account>(*account));
                 chooser->setPayAccountArray(list);
                 chooser->setDelegate(owner);
                 push(chooser);
                 chooser->tableView()->layoutIfNeeded();
                 EXPECT_TRUE(driver().selectRow(*chooser->tableView(), {0, 1}));
                 return Road{[chooser] { RunLoopWork::runAsEvent([chooser] { chooser->popBack(); }); },
                             [this, list] {
                                 std::string shown;
                                 for (const auto& account : *list) shown += account->isDefault ? "chosen " : "- ";
                                 shown += topController() == navigation->viewControllers().front() ? "back" : "still open";
                                 const auto alerts = UIAlertView::visibleAlerts();
                                 return alerts.empty() ? shown : shown + ", " + alerts.back()->message();
                             }};
             },
             "- chosen back", chosenAccounts, std::string("chosen - back, ") + HVUISelectPayAccountController::kStoreFailedText},
        };
    }

    ViewTreeInput input;
    std::shared_ptr<NoPayAccountOwner> owner = std::make_shared<NoPayAccountOwner>();
};

TEST_F(SettingsSavedOnATapTest, ATapWhileAnotherWriterHoldsTheFileReturnsAtOnceShowsTheChoiceAndIsStoredOnceItLetsGo) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Road road = openOn(c);

        EventLog events;
        OtherStoreWriter writer(events.recorder());
        road.tap();
        events("tapped");
        EXPECT_EQ(road.shown(), c.shown);
        EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(c.key), c.text) << "read right after the tap";
        EXPECT_EQ(storedText(c.key), c.before) << "the file is still held";
        writer.letGo();

        EXPECT_EQ(events.events(), (std::vector<std::string>{"tapped", "the other writer let go"}));
        ASSERT_TRUE(ScreenWrites::waitUntilWritten(OtherStoreWriter::kGivesUp)) << "the setting written once the file is free";
        EXPECT_EQ(storedText(c.key), c.text);
        EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(c.key), c.text);
        close();
    }
}

// A write the file refuses gives every read the stored value back, and the screen shows it again:
// the tick taken off (so the hint comes again), the marks put back with the failure said.
TEST_F(SettingsSavedOnATapTest, ARefusedWriteGivesTheStoredValueBackAndTheScreenShowsItAgain) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Road road = openOn(c);

        refuseSettingWrites(true);
        road.tap();
        ASSERT_TRUE(ScreenWrites::waitUntilWritten(OtherStoreWriter::kGivesUp));
        loop().runPending();
        EXPECT_EQ(road.shown(), c.shownRefused);
        EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(c.key), c.before);
        EXPECT_EQ(storedText(c.key), c.before);
        refuseSettingWrites(false);
        close();
    }
}

// Each hint, laid out as the window's host lays the screen out before each wait: its text and the
// box's label read on the light alert, and the box shows its picture before and after the tick.
TEST_F(SettingsSavedOnATapTest, AHintReadsOnItsAlertAndShowsItsBoxTickedOrNot) {
    for (const Case& c : cases()) {
        if (c.shownRefused != kHintAgain) continue;
        SCOPED_TRACE(c.name);
        openOn(c);
        const auto alert = UIAlertView::visibleAlerts().back();
        std::vector<std::string> texts;
        for (const auto& view : alert->subviews()) {
            const auto label = std::dynamic_pointer_cast<UILabel>(view);
            if (!label) continue;
            texts.push_back(label->text());
            EXPECT_GE(contrast(label->textColor(), UIAlertView::kBoxColour), kReadableContrast) << label->text();
        }
        EXPECT_EQ(texts.size(), 2u) << "the hint's text and the box's label";
        EXPECT_EQ(texts.back(), "以后不再提示");

        const auto box = notAgainBox();
        ASSERT_TRUE(box);
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(ticked ? "ticked" : "not ticked");
            if (ticked) tapInTheWindow(*box);
            UIWindow::layoutScreenIfNeeded();
            ASSERT_EQ(box->isSelected(), ticked);
            const auto& picture = box->imageView();
            EXPECT_FALSE(picture->isHidden());
            EXPECT_EQ(picture->image(), box->imageForState(ticked ? UIControl::selected : UIControl::normal));
            EXPECT_FALSE(picture->frame().size.isEmpty()) << "the picture takes room in the box";
            EXPECT_EQ(picture->frame().intersection(box->bounds()), picture->frame()) << "within the box";
        }
        EXPECT_NE(box->imageForState(UIControl::selected), box->imageForState(UIControl::normal));
        ASSERT_TRUE(ScreenWrites::waitUntilWritten(OtherStoreWriter::kGivesUp));
        close();
    }
}

}  // namespace
}  // namespace quenta::test
