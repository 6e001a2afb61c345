/*
 * Drives the contact edit form in its four modes by typing, tapping and deleting as a user would.
 * The ways being edited live in textFieldDataArray and their cells in contacterCellArray, both
 * indexed by section and row, and the cases check that these and the table's row count stay in
 * step. Every section has to end with an empty row to type into, which is why counts are one
 * higher than the ways supplied. Edits stay inside the form until a save, so several cases compare
 * the opener's card afterwards.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "iPhone/UI/Contacts/ContacterCommSelectViewController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/UITableCellContacter.h"
#include "tests/iPhone/UI/Contacts/ContactWayRecords.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<HVModelContactCard> card(const std::string& alias, HVModelContactCard::WayList ways) {
    auto made = std::make_shared<HVModelContactCard>();
    made->setAlias(alias);
    made->setContactWayList(std::move(ways));
    return made;
}

class ContacterUpdateViewControllerTest : public test::ContactsScreenFixture {
protected:
    // A stranger's card is a contact that is not stored yet.
    enum class Mode { newContact, contact, strangerCard, ownCard };

    // A new contact gets no data, and a card passed with that mode is ignored. Without a given
    // card, the own card has a name and no ways, while the other two modes get one mobile number.
    std::shared_ptr<ContacterUpdateViewController> open(Mode mode, std::shared_ptr<HVModelContactCard> given = nullptr) {
        auto screen = std::make_shared<ContacterUpdateViewController>();
        if (mode == Mode::ownCard) {
            screen->setIsMySelfCard(true);
            screen->setMySelfCard(given ? given : card("王小明", {}));
        } else if (mode == Mode::contact || mode == Mode::strangerCard) {
            auto contact = std::make_shared<HVModelContact>();
            // The id is the only difference between a stored contact and a stranger's card here,
            // so it alone decides the title and the delete row.
            if (mode == Mode::contact) contact->setContactID(int64_t{77});
            contact->setInActivedCard(given ? given : card("李四", {test::wayOf(1, "手机", "13700000001")}));
            screen->setContacterData(contact);
        }
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    static std::shared_ptr<UITableCellContacter> row(ContacterUpdateViewController& screen, int section, int index) {
        // at() checks both indexes, so a missing section or row ends the case with an exception
        // instead of reading past the end.
        return screen.contacterCellArray().at(section).at(index);
    }
    // The form's tables do not scroll: the form does, to bring the row into view first.
    void scrollToRow(ContacterUpdateViewController& screen, UITableView& table, NSIndexPath path) {
        // The row's rectangle is in the table's coordinates and has to be converted, because it is
        // the surrounding scroll view that moves. When no conversion is possible, nothing is
        // scrolled.
        const auto rect = table.convertRectToView(table.rectForRowAtIndexPath(path), screen.scrollView().get());
        if (rect) screen.scrollView()->scrollRectToVisible(*rect, false);
    }
    bool tapRow(ContacterUpdateViewController& screen, UITableView& table, NSIndexPath path) {
        scrollToRow(screen, table, path);
        return driver().selectRow(table, path);
    }
    // A tap on a way row's label selects the row; the rest of the row is its field.
    void tapWayLabel(ContacterUpdateViewController& screen, int section, int index) {
        scrollToRow(screen, *screen.contactCommTableView(), NSIndexPath{section, index});
        driver().tap(*row(screen, section, index)->ctLabel());
    }
    bool deleteRow(ContacterUpdateViewController& screen, NSIndexPath path) {
        scrollToRow(screen, *screen.contactCommTableView(), path);
        return driver().tapDeleteControl(*screen.contactCommTableView(), path);
    }
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : std::string("(none)");
    }
};

TEST_F(ContacterUpdateViewControllerTest, EachModeHasItsTitleBlocksAndSaveState) {
    struct Case {
        Mode mode;
        std::string title;
        bool saveEnabled;
        bool fixedNumberBlock;
        bool deleteRow;
    };
    // Must come before the forms are opened: the own card below carries this same number, and the
    // match is what produces the block for the fixed number.
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    // A stranger's card has the title of a new contact but starts with Save enabled, since it
    // already has content. Only the stored contact offers deletion.
    for (const Case& c : {Case{Mode::newContact, "新建联系人", false, false, false},
                          Case{Mode::contact, "编辑联系人", true, false, true},
                          Case{Mode::strangerCard, "新建联系人", true, false, false},
                          Case{Mode::ownCard, "编辑Quenta名片", true, true, false}}) {
        const auto screen = open(c.mode, c.mode == Mode::ownCard ? card("王小明", {test::wayOf(1, "手机", kMobile)}) : nullptr);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(screen->saveBarItem()->isEnabled(), c.saveEnabled) << c.title;
        EXPECT_EQ(bool(screen->contactCommDefaultTableView()), c.fixedNumberBlock) << c.title;
        EXPECT_EQ(bool(screen->contactDelBtnTableView()), c.deleteRow) << c.title;
        for (int section = 0; section < ContacterUpdateViewController::kSectionCount; ++section) {
            const auto& ways = screen->textFieldDataArray()[section];
            ASSERT_FALSE(ways.empty()) << c.title;
            // The last way may have no value or an empty one; value_or treats both as the empty
            // row.
            EXPECT_EQ(ways.back()->value().value_or(""), "") << c.title << " section " << section;
        }
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    // The own card's login number stands in its own block, not among the editable phones.
    const auto own = open(Mode::ownCard, card("王小明", {test::wayOf(1, "手机", kMobile), test::wayOf(2, "固定电话", "01088886666")}));
    ASSERT_EQ(own->defaultCommArray().size(), 1u);
    // Two ways were given and two are listed, but not the same two: the login number has moved to
    // its own block, and an empty row follows the landline.
    ASSERT_EQ(own->textFieldDataArray()[0].size(), 2u);
    EXPECT_EQ(own->textFieldDataArray()[0][0]->value(), "01088886666");
}

TEST_F(ContacterUpdateViewControllerTest, TypingIntoTheEmptyRowGrowsANewOneAndKeepsTheKeyboardThere) {
    const auto screen = open(Mode::newContact);
    const auto phone = row(*screen, 0, 0);
    // A single blank is enough to add the next row but not to enable Save, so the two decisions
    // judge the text differently.
    driver().typeText(*phone->ctTextField(), " ");
    EXPECT_FALSE(screen->saveBarItem()->isEnabled());  // blanks do not count
    EXPECT_EQ(screen->textFieldDataArray()[0].size(), 2u);
    driver().typeText(*phone->ctTextField(), "13");
    EXPECT_TRUE(screen->saveBarItem()->isEnabled());
    ASSERT_EQ(screen->contacterCellArray()[0].size(), 2u);  // one new row, whatever was typed after
    // The row is inserted while the user is typing, so neither the keyboard nor the recorded focus
    // may move to it.
    EXPECT_TRUE(phone->ctTextField()->isFirstResponder());
    EXPECT_EQ(screen->focusTextFieldRowIndex(), 0);
    EXPECT_EQ(row(*screen, 0, 1)->tableCellIndex(), 1);
    EXPECT_EQ(screen->contactCommTableView()->numberOfRowsInSection(0), 2);
    // Deleting the text again keeps both rows.
    for (int i = 0; i < 3; ++i) driver().backspace(*phone->ctTextField());
    EXPECT_EQ(screen->contacterCellArray()[0].size(), 2u);
    // The three backspaces removed the blank, the 1 and the 3, so nothing worth saving is left.
    EXPECT_FALSE(screen->saveBarItem()->isEnabled());
    // The form's own fields enable Save as well.
    screen->remarkTextField()->becomeFirstResponder();
    driver().typeText(*screen->remarkTextField(), "备");
    EXPECT_TRUE(screen->saveBarItem()->isEnabled());
}

TEST_F(ContacterUpdateViewControllerTest, ARowsTagKeyboardAndLimitFollowItsWay) {
    struct Case {
        std::shared_ptr<HVModelContactWay> way;
        int section;
        int row;
        int tag;
        UITextField::KeyboardType keyboard;
        std::string placeholder;
    };
    // Row numbers count within a section, so the two phones are rows 0 and 1 while mail and QQ
    // start again at 0. The phones share a section but not a tag: the mobile number gets 8 and the
    // number pad, the landline 9 and the e-mail keyboard.
    const std::vector<Case> cases = {
        {test::wayOf(1, "手机", "13700000001"), 0, 0, 8, UITextField::KeyboardType::numberPad, "电话"},
        {test::wayOf(4, "办公电话", "01088886666"), 0, 1, 9, UITextField::KeyboardType::emailAddress, ""},
        {test::wayOf(199, "邮箱", "a@b.cn"), 1, 0, 10, UITextField::KeyboardType::emailAddress, "电子邮件"},
        {test::wayOf(201, "QQ", "10001"), 2, 0, 9, UITextField::KeyboardType::emailAddress, "号码／账号"},
    };
    HVModelContactCard::WayList ways;
    // All four ways go into one card; the form itself sorts them into its sections.
    for (const Case& c : cases) ways.push_back(c.way);
    const auto screen = open(Mode::contact, card("李四", ways));
    for (const Case& c : cases) {
        const auto field = row(*screen, c.section, c.row)->ctTextField();
        EXPECT_EQ(field->tag(), c.tag) << *c.way->value();
        EXPECT_EQ(field->keyboardType, c.keyboard) << *c.way->value();
        EXPECT_EQ(field->placeholder, c.placeholder) << *c.way->value();
    }
    // A new empty phone row has no value yet, so it is no mobile number.
    EXPECT_EQ(row(*screen, 0, 2)->ctTextField()->tag(), UITableCellContacter::kTagOther);

    // A row keeps the keyboard while its text is longer than its tag allows.
    const auto mobile = row(*screen, 0, 0)->ctTextField();
    // The limit for this tag is 32: with 33 digits the field refuses to give up the keyboard, and
    // with 32 it lets go.
    mobile->setText(std::string(33, '1'));
    mobile->becomeFirstResponder();
    EXPECT_FALSE(mobile->resignFirstResponder());
    mobile->setText(std::string(32, '1'));
    EXPECT_TRUE(mobile->resignFirstResponder());

    // The form's fields count a Chinese character 2 and name the limit.
    struct Limit {
        std::shared_ptr<UITextField> field;
        std::string fits;
        std::string tooLong;
        int limit;
    };
    // Sixteen of these characters count as 32 and just fit, while seventeen count as 34. In UTF-8
    // sixteen take 48 bytes, so a limit applied to bytes would wrongly refuse them.
    std::string han16, han17;
    for (int i = 0; i < 16; ++i) han16 += "汉";
    han17 = han16 + "汉";
    // The remark is tested with Latin letters, which count 1 each, so 2048 fit and one more does
    // not.
    for (const Limit& l : {Limit{screen->firstNameTextField(), han16, han17, 32},
                           Limit{screen->remarkTextField(), std::string(2048, 'a'), std::string(2049, 'a'), 2048}}) {
        l.field->setText(l.tooLong);
        l.field->becomeFirstResponder();
        EXPECT_FALSE(l.field->resignFirstResponder());
        EXPECT_EQ(alertText(), "输入的字符串过长\n不能超过" + std::to_string(l.limit) + "个字符");
        // The alert is closed before the next attempt, so that the following round reads its own
        // message and not this one.
        driver().pressAlertButton(0);
        l.field->setText(l.fits);
        EXPECT_TRUE(l.field->resignFirstResponder());
    }
}

TEST_F(ContacterUpdateViewControllerTest, TheLabelPickerSetsTheRowsTypeAndLabel) {
    const auto screen = open(Mode::contact);
    tapWayLabel(*screen, 0, 0);
    advance(1s);
    const auto picker = std::dynamic_pointer_cast<ContacterCommSelectViewController>(top());
    ASSERT_TRUE(picker);
    // Section 0 holds the phones, so the picker must offer the labels of that section.
    EXPECT_EQ(picker->commTypeArray(), ContacterUpdateViewController::commTypeNames(0));
    picker->tableView()->layoutIfNeeded();
    // Row 3 stands for type 4, so a picker row is not itself a type code. The choice has to reach
    // the way's type, its name and the label on the row.
    driver().selectRow(*picker->tableView(), NSIndexPath{0, 3});
    advance(1s);
    EXPECT_EQ(top(), screen);
    const auto& changed = screen->textFieldDataArray()[0][0];
    EXPECT_EQ(changed->type(), 4);
    EXPECT_EQ(changed->name(), "办公电话");
    EXPECT_EQ(row(*screen, 0, 0)->ctLabel()->text(), "办公电话");

    // E-mail rows keep their label.
    tapWayLabel(*screen, 1, 0);
    advance(1s);
    // The form is still on top, so the tap on the mail row's label opened no picker.
    EXPECT_EQ(top(), screen);
}

TEST_F(ContacterUpdateViewControllerTest, TheBirthdaySheetConfirmsOrClears) {
    auto given = card("李四", {test::wayOf(1, "手机", "13700000001")});
    given->setBirthday(int64_t{946684800000});
    const auto screen = open(Mode::contact, given);
    EXPECT_FALSE(screen->birthdayLabel()->text().empty());

    ASSERT_TRUE(tapRow(*screen, *screen->contactMoreInfoTableView(), NSIndexPath{1, 1}));
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->buttonTitles(), (std::vector<std::string>{"确定", "清除", "取消"}));
    ASSERT_TRUE(screen->birthdayPicker());
    // The picker starts at the card's birthday; converting its date back has to give exactly the
    // stored number.
    EXPECT_EQ(CoreUtils::getLongFormatWithDate(screen->birthdayPicker()->date()), 946684800000);
    // A date other than the starting one, so that confirming cannot pass by merely keeping the old
    // birthday.
    const Date picked = CoreUtils::getDateFormatWithLong(1000000000000);
    screen->birthdayPicker()->setDate(picked);
    // Buttons are numbered in the order of the titles above: 0 confirms and 1 clears.
    driver().pressSheetButton(0);
    ASSERT_TRUE(screen->birthdayTag());
    EXPECT_EQ(*screen->birthdayTag(), picked);
    EXPECT_EQ(screen->birthdayLabel()->text(), Utils::getStringWithNormalDate(picked));

    ASSERT_TRUE(tapRow(*screen, *screen->contactMoreInfoTableView(), NSIndexPath{1, 1}));
    driver().pressSheetButton(1);
    EXPECT_FALSE(screen->birthdayTag());
    EXPECT_EQ(screen->birthdayLabel()->text(), "");
    // Clearing has to reach the form's working card as well as the date and the label on screen,
    // leaving the birthday unset.
    EXPECT_FALSE(screen->workingCard()->birthday());
    // The opener's card is not touched: only a save writes.
    EXPECT_EQ(given->birthday(), 946684800000);
}

TEST_F(ContacterUpdateViewControllerTest, DeletingRowsRenumbersThemAndKeepsAnEmptyLastRow) {
    const auto screen = open(Mode::contact, card("李四", {test::wayOf(1, "手机", "13700000001"), test::wayOf(2, "固定电话", "01088886666")}));
    // Two ways and the empty row.
    ASSERT_EQ(screen->contacterCellArray()[0].size(), 3u);
    // The ways table stays in editing mode: every row shows its delete control, and a tap on a row
    // still picks its label.
    const auto& ways = *screen->contactCommTableView();
    EXPECT_TRUE(ways.isEditing());
    // A table in editing mode ignores taps on its rows unless this is set, and the label picker is
    // opened by such a tap.
    EXPECT_TRUE(ways.allowsSelectionDuringEditing);
    for (int index = 0; index < 3; ++index) {
        const auto control = row(*screen, 0, index)->editingControl();
        EXPECT_TRUE(control && !control->isHidden()) << "row " << index;
    }
    ASSERT_TRUE(deleteRow(*screen, NSIndexPath{0, 0}));
    ASSERT_EQ(screen->textFieldDataArray()[0].size(), 2u);
    // The landline moves up from row 1 to row 0, and the cells' own indexes have to follow, or a
    // later edit would be applied to the wrong way.
    EXPECT_EQ(screen->textFieldDataArray()[0][0]->value(), "01088886666");
    EXPECT_EQ(row(*screen, 0, 0)->tableCellIndex(), 0);
    EXPECT_EQ(row(*screen, 0, 1)->tableCellIndex(), 1);
    // Deleting the empty last row brings a new one: a section is never left without a row to type in.
    ASSERT_TRUE(deleteRow(*screen, NSIndexPath{0, 1}));
    // The count is back at two: the landline and a fresh empty row in place of the deleted one.
    ASSERT_EQ(screen->textFieldDataArray()[0].size(), 2u);
    EXPECT_EQ(screen->textFieldDataArray()[0][1]->value().value_or(""), "");
    // This section has nothing but its empty row, so deleting it would leave the section with none
    // if no replacement were added.
    ASSERT_TRUE(deleteRow(*screen, NSIndexPath{2, 0}));
    EXPECT_EQ(screen->contacterCellArray()[2].size(), 1u);
    // The table is asked as well as the array, because the two must agree after rows are removed
    // and inserted.
    EXPECT_EQ(screen->contactCommTableView()->numberOfRowsInSection(2), 1);
}

TEST_F(ContacterUpdateViewControllerTest, CancelLeavesTheOpenersRecordsAsTheyWere) {
    auto given = card("王小明", {test::wayOf(1, "手机", "13700000001")});
    given->setBirthday(int64_t{946684800000});
    // In this mode the form receives the card object itself, not wrapped in a contact, so the
    // opener and the form start from the same object.
    const auto screen = open(Mode::ownCard, given);
    tapWayLabel(*screen, 0, 0);
    advance(1s);
    const auto picker = std::dynamic_pointer_cast<ContacterCommSelectViewController>(top());
    ASSERT_TRUE(picker);
    picker->tableView()->layoutIfNeeded();
    driver().selectRow(*picker->tableView(), NSIndexPath{0, 4});
    advance(1s);
    ASSERT_TRUE(tapRow(*screen, *screen->contactMoreInfoTableView(), NSIndexPath{1, 1}));
    driver().pressSheetButton(1);
    // The left bar button leaves the form without saving, after both a label has been picked and
    // the birthday cleared.
    screen->navigationItem().leftBarButtonItem()->tap();
    advance(1s);
    EXPECT_EQ(top(), root);
    EXPECT_EQ(given->birthday(), 946684800000);
    // The way is checked besides the card: a working copy that still shared its way objects would
    // keep the birthday intact but let the picked label through.
    EXPECT_EQ(given->contactWayList()[0]->type(), 1);
    EXPECT_EQ(given->contactWayList()[0]->name(), "手机");
}

}  // namespace
}  // namespace quenta
