/*
 * Opens the contact chooser, picks rows and fills in the new member form as a person would, then
 * compares the rows, the count label, the alerts and the store. Contacts a case needs are stored
 * before the chooser opens. Time on screen passes through advance, while a new member is written
 * to the store in the background, so cases that expect a write wait for it with
 * ScreenWrites::waitUntilWritten. The later cases hold or lock the store during a save, to
 * separate what the chooser shows at once from what is stored in the end.
 */
#include "iPhone/UI/Contacts/HVUIContacterChooseView.h"

#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Contacts/CreateNewMemberViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVUIContacterChooseViewTest : public test::PersonalContactsFixture {
protected:
    // Background work is settled first, so that a synchronisation started by a case does not run
    // on while the manager's instance is being reset.
    ~HVUIContacterChooseViewTest() override {
        settleBackgroundWork();
        HVServiceSyncManager::resetInstance();
    }

    // The chooser with the personal contacts first, then the groups.
    std::shared_ptr<HVUIContacterChooseViewController> openChooser() {
        auto chooser = std::make_shared<HVUIContacterChooseViewController>();
        // The order of this list fixes the order of viewArray: the personal source stands at index
        // 0, where personal() looks for it.
        chooser->addViewsWithDefaultType(
            {HVUIContacterChooseViewController::kPersonalSource, HVUIContacterChooseViewController::kGroupSource});
        push(chooser);
        chooser->view()->layoutIfNeeded();
        return chooser;
    }
    // The form the chooser presented, in its navigation controller.
    std::shared_ptr<UINavigationController> presentedForm() const {
        // Gives null when nothing is presented and also when something other than a navigation
        // controller is, so a false result serves as the check that the form has gone.
        return std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    }
    // The new member form the chooser presents, filled in.
    std::shared_ptr<CreateNewMemberViewController> filledNewMemberForm(HVUIContacterChooseViewController& chooser) {
        // Stops short of calling doneCreate, so a case can first hold or lock the store and then
        // save. The form is looked up after a second has passed, to give the presentation time to
        // finish. Null means that no form came up, which callers assert before they go on.
        chooser.createNewMember();
        advance(1s);
        const auto sheet = presentedForm();
        const auto form = sheet ? std::dynamic_pointer_cast<CreateNewMemberViewController>(sheet->topViewController()) : nullptr;
        if (!form) return nullptr;
        form->nameTextField()->setText("王五");
        form->phoneTextField()->setText("13800000009");
        return form;
    }
    static std::shared_ptr<HVUIContacterChooseView> personal(const HVUIContacterChooseViewController& chooser) {
        return std::dynamic_pointer_cast<HVUIContacterChooseView>(chooser.viewArray().at(0));
    }
    // Flattens the sections into one list in display order. A record without a value gives an
    // empty string and not a gap, so the length still equals the number of rows.
    static std::vector<std::string> numbers(const HVUIContacterChooseView& source) {
        std::vector<std::string> out;
        for (const auto& section : source.sectionArray())
            for (const auto& record : section.InSectionValues) out.push_back(record->contactWay()->value().value_or(""));
        return out;
    }
};

TEST_F(HVUIContacterChooseViewTest, EachMobileNumberIsARowChosenOnItsOwnAndCounted) {
    // 13800000002 is filed as 家庭电话 and still becomes a row, so the label 手机 is not what admits a
    // number. The landline 021-5555 and the mail address give no row.
    store("张三", {way(1, "13800000001", "手机"), way(3, "13800000002", "家庭电话"), way(2, "021-5555", "办公电话")});
    store("李四", {way(199, "li@example.com", "电子邮件")});
    const auto chooser = openChooser();
    ASSERT_EQ(chooser->contactSegment()->numberOfSegments(), 2);
    const auto source = personal(*chooser);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->nameOfSelectContacterView(), "个人通讯录");
    EXPECT_EQ(numbers(*source), (std::vector<std::string>{"13800000001", "13800000002"})) << "only mobile numbers, as rows";

    // A tap toggles its row. Row 1 goes on (1 chosen), row 0 goes on (2 chosen), then row 1 goes
    // off again, which leaves 13800000001 alone.
    ASSERT_TRUE(driver().selectRow(*source, {0, 1}));
    EXPECT_EQ(source->getSelectContacterCount(), 1);
    EXPECT_EQ(chooser->countLabel()->text(), "（已选1人）");
    ASSERT_TRUE(driver().selectRow(*source, {0, 0}));
    EXPECT_EQ(chooser->countLabel()->text(), "（已选2人）");
    ASSERT_TRUE(driver().selectRow(*source, {0, 1}));
    ASSERT_EQ(source->getSelectContacters().size(), 1u);
    EXPECT_EQ(source->getSelectContacters()[0]->contactWay()->value(), "13800000001");
}

TEST_F(HVUIContacterChooseViewTest, AContactWithoutMobileGivesAnEmptySourceWhoseSearchFindsNothing) {
    store("李四", {way(199, "li@example.com", "电子邮件")});
    const auto source = personal(*openChooser());
    EXPECT_TRUE(source->sectionArray().empty());
    EXPECT_FALSE(source->noContactView()->isHidden());
    EXPECT_FALSE(source->sectionIndex());
    auto& field = *source->searchPanel().searchBar()->searchField();
    driver().typeText(field, "li");
    // An empty result list could also mean that the search has not run yet, so time passes first
    // and resultReady is checked along with it.
    advance(1s);
    EXPECT_TRUE(source->searchPanel().results().empty());
    EXPECT_TRUE(source->searchPanel().resultReady());
    // Forty digits are more than the field takes, and its text ends at 30. size() counts bytes,
    // which equals characters here because the typed text is ASCII.
    driver().typeText(field, std::string(40, '1'));
    EXPECT_EQ(field.text().size(), 30u);
}

TEST_F(HVUIContacterChooseViewTest, TheNewMemberFormChecksWhatWasTypedAndKeepsIt) {
    const auto chooser = openChooser();
    chooser->createNewMember();
    advance(1s);
    const auto sheet = presentedForm();
    ASSERT_TRUE(sheet);
    const auto form = std::dynamic_pointer_cast<CreateNewMemberViewController>(sheet->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(chooser->contactSegment()->selectedSegmentIndex(), 0) << "the personal contacts are shown";

    // Each entry breaks a single rule and keeps the other field valid, so the alert can have just
    // one cause: a name of blanks, a missing number, or a number that is no mobile number.
    const struct {
        const char* name;
        const char* number;
        const char* alert;
    } refused[] = {{"   ", "13800000009", CreateNewMemberViewController::kNoName},
                   {"王五", "", CreateNewMemberViewController::kNoNumber},
                   {"王五", "12345", CreateNewMemberViewController::kBadNumber}};
    for (const auto& c : refused) {
        form->nameTextField()->setText(c.name);
        form->phoneTextField()->setText(c.number);
        form->doneCreate();
        ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u) << c.alert;
        EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), c.alert);
        // The alert has to be dismissed in each round, or the next round would find two visible
        // alerts where it expects one.
        ASSERT_TRUE(driver().pressAlertButton(0));
        advance(1s);
        EXPECT_EQ(presentedForm(), sheet) << "the form stays with what was typed";
    }
    const auto stored = HVContactBuzManager().getAllContact();  // none before the cache is loaded
    EXPECT_TRUE(!stored || stored->empty());
}

TEST_F(HVUIContacterChooseViewTest, ANewMemberIsStoredHandedBackChosenAndSynchronised) {
    // Zoe files under Z, the last letter, so a new member listed after her shows that the #
    // section comes behind the letters.
    store("Zoe", {way(1, "13800000001", "手机")});
    const auto chooser = openChooser();
    chooser->createNewMember();
    advance(1s);
    const auto sheet = presentedForm();
    ASSERT_TRUE(sheet);
    const auto form = std::dynamic_pointer_cast<CreateNewMemberViewController>(sheet->topViewController());
    // Blanks around a name are kept, although a name made of blanks alone is refused.
    form->nameTextField()->setText(" 王五 ");
    form->phoneTextField()->setText("13800000009");
    form->doneCreate();
    advance(1s);

    EXPECT_FALSE(presentedForm());
    // The form closes without waiting for the store, so the contact is looked up after the pending
    // writes are through.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    const auto stored = HVContactBuzManager().findContactWithMobile(std::string("13800000009"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->inActivedCard()->alias(), " 王五 ") << "the name as typed";
    const auto source = personal(*chooser);
    EXPECT_EQ(source->getSelectContacterCount(), 1);
    EXPECT_EQ(chooser->countLabel()->text(), "（已选1人）");
    EXPECT_EQ(numbers(*source), (std::vector<std::string>{"13800000001", "13800000009"})) << "a leading blank files under #";
    HVServiceSyncManager::getInstance()->waitForSyncQueue();
    EXPECT_TRUE(HVServiceSyncManager::getInstance()->contactSyncRequest());
}

// A catch-up may hold the user's main file for a while: the new member is chosen and the form
// closes at once, and the store keeps it once the other writer lets go.
TEST_F(HVUIContacterChooseViewTest, ANewMemberMadeWhileAnotherWriterHoldsTheStoreIsChosenAtOnceAndStoredOnceItLetsGo) {
    const auto chooser = openChooser();
    const auto form = filledNewMemberForm(*chooser);
    ASSERT_TRUE(form);
    test::EventLog log;
    // Made after the form is filled and before doneCreate, so the store is held during the whole
    // save.
    test::OtherStoreWriter writer(log.recorder());
    form->doneCreate();
    advance(1s);
    // Logged while the writer still holds the store. The writer adds its own line on letting go,
    // so the order of the two lines proves that the form closed without waiting for it.
    log("saved");
    EXPECT_FALSE(presentedForm());
    // The store is still held at this point, so the row comes from what the form handed back and
    // not from a stored contact.
    EXPECT_EQ(numbers(*personal(*chooser)), std::vector<std::string>{"13800000009"});
    EXPECT_EQ(chooser->countLabel()->text(), "（已选1人）");
    writer.letGo();

    EXPECT_EQ(log.events(), (std::vector<std::string>{"saved", "the other writer let go"}));
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    EXPECT_TRUE(HVContactBuzManager().findContactWithMobile(std::string("13800000009")));
}

// Another program keeps the user's file locked, so the store refuses the new member: the chooser,
// which showed it chosen at once, takes it away again and the person is told.
TEST_F(HVUIContacterChooseViewTest, ANewMemberTheStoreRefusesIsTakenOutOfTheChooserAndTheRefusalIsTold) {
    store("Zoe", {way(1, "13800000001", "手机")});
    const auto chooser = openChooser();
    const auto source = personal(*chooser);
    // Zoe is chosen beforehand to show that a refusal undoes the new choice alone: the count goes
    // from 1 to 2 and back to 1.
    ASSERT_TRUE(driver().selectRow(*source, {0, 0}));
    const auto form = filledNewMemberForm(*chooser);
    ASSERT_TRUE(form);
    test::OtherProgramLock lock;
    form->doneCreate();
    advance(1s);
    // 王五 files under W, ahead of Zoe under Z. The new row therefore moves Zoe's down, and her
    // choice has to follow the contact and not the row's position.
    EXPECT_EQ(numbers(*source), (std::vector<std::string>{"13800000009", "13800000001"})) << "shown at once";
    EXPECT_EQ(chooser->countLabel()->text(), "（已选2人）");

    // The lock stays until the write has been tried and refused; released earlier, it could let
    // the write succeed. The extra second lets the chooser take the row back and show the alert.
    // The store is read after the release, so the lock cannot be the reason why nothing is found.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    advance(1s);
    lock.release();
    EXPECT_EQ(numbers(*source), std::vector<std::string>{"13800000001"});
    EXPECT_EQ(chooser->countLabel()->text(), "（已选1人）");
    ASSERT_EQ(source->getSelectContacters().size(), 1u);
    EXPECT_EQ(source->getSelectContacters()[0]->contactWay()->value(), "13800000001") << "the earlier choice stays";
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), CreateNewMemberViewController::kNotStored);
    EXPECT_FALSE(HVContactBuzManager().findContactWithMobile(std::string("13800000009")));
}

// A reload takes the rows back from the table's pool: no cell is made for a row already shown, and
// a cell that showed the chosen contact shows the mark of the row it shows now.
TEST_F(HVUIContacterChooseViewTest, AReloadReusesTheRowsCellsAndEachShowsItsOwnContact) {
    store("张三", {way(1, "13800000001", "手机")});
    store("李四", {way(1, "13800000002", "手机")});
    const auto source = personal(*openChooser());
    ASSERT_TRUE(driver().selectRow(*source, {0, 0}));
    // Each row's name, number and choice mark.
    const auto rows = [&] {
        // reloadData leaves the cells to the next layout pass, so the layout is forced before the
        // visible cells are read.
        source->layoutIfNeeded();
        std::vector<std::vector<std::string>> shown;
        for (const auto& cell : source->visibleCells()) {
            std::vector<std::string> texts;
            for (const auto& label : test::findViews<UILabel>(cell))
                if (!label->isHidden() && !label->text().empty()) texts.push_back(label->text());
            // The mark is added last, after a varying number of label texts, so back() finds it
            // whatever the row shows.
            texts.push_back(cell->imageView()->image() == UIImage::imageNamed("multi_selected_total.png") ? "chosen" : "-");
            shown.push_back(texts);
        }
        return shown;
    };
    const auto first = rows();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].back(), "chosen");
    EXPECT_EQ(first[1].back(), "-");
    // Holding shared pointers keeps the cells alive, so a new cell cannot appear at the address of
    // a freed one and pass for it. Two rows need two cells; a cell made in place of a reused one
    // would raise the size.
    std::set<std::shared_ptr<UITableViewCell>> made;
    for (int reload = 1; reload <= 3; ++reload) {
        const auto visible = source->visibleCells();
        made.insert(visible.begin(), visible.end());
        source->reloadData();
        EXPECT_EQ(rows(), first) << "reload " << reload;
    }
    EXPECT_EQ(made.size(), 2u);
}

}  // namespace
}  // namespace quenta
