/*
 * Checks three input controls: a text field that reports the keyboard, a search field with a
 * results table, and a token drawn as a pill. The search field hands its text to a data source,
 * whose search fills a list that the row count and cell callbacks then read. Results and the dark
 * screen are added to a view further up, not to the field, so many checks look at superviews and
 * at frames worked out from the field's place. Delegates answer as each test tells them, to show
 * which actions they can stop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/KBCustomTextField.h"
#include "iPhone/UI/CustomUIkit/RQPickerTextFieldCell.h"
#include "iPhone/UI/CustomUIkit/RQSearchTextField.h"
#include "iPhone/UI/CustomUIkit/RQSearchTextFieldDelegate.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Writes down each call together with whether the field had the focus at that moment, so one list
// shows both the order of the calls and the state during them.
struct KeyboardListener : KBCustomTextFieldDelegate {
    void keyboardShow(KBCustomTextField& field) override { heard.push_back(field.isFirstResponder() ? "show, focused" : "show"); }
    void keyboardHide(KBCustomTextField& field) override { heard.push_back(field.isFirstResponder() ? "hide, focused" : "hide"); }
    std::vector<std::string> heard;
};

// Turns down editing, which lets a test try to focus a field and fail.
struct RefusingFieldDelegate : UITextFieldDelegate {
    bool textFieldShouldBeginEditing(UITextField&) override { return false; }
};

class TextFieldsTest : public test::ScreenTest {
protected:
    TextFieldsTest() { window->makeKeyAndVisible(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
};

TEST_F(TextFieldsTest, KeyboardFieldTellsItsDelegateWhenTheKeyboardOpensAndCloses) {
    auto field = std::make_shared<KBCustomTextField>(makeRect(10, 10, 200, 30));
    auto listener = std::make_shared<KeyboardListener>();
    field->setKbDelegate(listener);
    window->addSubview(field);

    EXPECT_FALSE(field->resignFirstResponder());  // not focused: nothing to close
    ASSERT_TRUE(driver().tap(*field));
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    // The keyboard delegate is still told while the field has the focus, which is why the list
    // below reads "hide, focused".
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    // Refused by the field's own delegate: the keyboard delegate still hears the attempt.
    auto refusing = std::make_shared<RefusingFieldDelegate>();
    field->setDelegate(refusing);
    EXPECT_FALSE(field->becomeFirstResponder());
    // The earlier resign on an unfocused field left no entry. The last "show" comes without focus,
    // since the field's own delegate refused it.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"show, focused", "hide, focused", "show"}));
}

// Records the searches and the chosen rows; answers the questions as told.
struct SearchListener : RQSearchTextFieldDelegate {
    bool shouldChangeCharactersInRange(UITextField&, TextRange, std::string_view) override { return allowsChange; }
    bool textFieldShouldReturn(UITextField&) override { return allowsReturn; }
    bool textFieldShouldClear(UITextField&) override { return allowsClear; }
    void textField(RQSearchTextField&, const std::shared_ptr<UITableViewCell>& object) override { chosen.push_back(object); }
    bool allowsChange = true;
    bool allowsReturn = true;
    bool allowsClear = true;
    std::vector<std::shared_ptr<UITableViewCell>> chosen;
};

// A search field 30 high at y 5 in a bar at y 40 of a scroll view filling the window. The data
// source finds the names that hold the searched text.
class SearchTextFieldTest : public TextFieldsTest {
protected:
    SearchTextFieldTest() {
        window->addSubview(scroll);
        scroll->addSubview(bar);
        bar->addSubview(field);
        // The search empties found before filling it again, so rows of an earlier text never mix
        // with new ones. It also logs the text it was given, which shows what the field passed on
        // and how often.
        source->search = [this](const std::string& text) {
            searches.push_back(text);
            found.clear();
            for (const auto& name : names) {
                if (name.find(text) != std::string::npos) found.push_back(name);
            }
        };
        source->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(found.size()); };
        // Reads found by row, so it relies on the search having run and on the count callback
        // reporting the same list.
        source->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Result");
            // One name stands for a row that can be tapped but not chosen.
            if (found[indexPath.row] == "unselectable") cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
            return cell;
        };
        field->setDataSource(source);
        field->setDelegate(listener);
    }

    // The table belongs to the field all the time; it counts as shown only while it sits in the
    // scroll view.
    bool resultsShown() const { return field->tableView()->superview() == scroll; }

    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIView> bar = std::make_shared<UIView>(makeRect(0, 40, 320, 44));
    std::shared_ptr<RQSearchTextField> field = std::make_shared<RQSearchTextField>(makeRect(10, 5, 300, 30));
    std::shared_ptr<RQMessageControllerDataSource> source = std::make_shared<RQMessageControllerDataSource>();
    std::shared_ptr<SearchListener> listener = std::make_shared<SearchListener>();
    std::vector<std::string> names{"alice", "alan", "bob", "unselectable"};
    std::vector<std::string> found;
    std::vector<std::string> searches;
};

TEST_F(SearchTextFieldTest, SettingTheTextSearchesAndShowsTheResultsJustUnderTheField) {
    // The spaces around the text are cut off before the search, so the data source gets "al".
    field->setText("  al ");
    EXPECT_EQ(searches, std::vector<std::string>{"al"});
    ASSERT_TRUE(resultsShown());
    // Under the field (40 + 5 + 30 - 1), across the scroll view, down to the keyboard less 180.
    EXPECT_EQ(field->tableView()->frame(), makeRect(0, 74, 320, 480 - 216 - (30 + 180) + 1));
    // Both alice and alan contain "al"; the other two names do not.
    EXPECT_EQ(field->tableView()->numberOfRowsInSection(0), 2);

    // No name contains "zed", so the search does run but the table is taken away again.
    field->setText("zed");
    EXPECT_FALSE(resultsShown());
    field->setText("");  // an empty text does not search
    // The two searches are "al" and "zed"; the empty text added none.
    EXPECT_EQ(searches.size(), 2u);
}

TEST_F(SearchTextFieldTest, ReturnSearchesWhenNotSearchingAutomaticallyAndIsDoneOtherwise) {
    field->setSearchesAutomatically(false);
    EXPECT_EQ(field->returnKeyType, UITextField::ReturnKeyType::search);
    EXPECT_TRUE(field->enablesReturnKeyAutomatically);
    // Neither typing nor setting the text searches in this mode. Only the return key does, and it
    // then shows the results as well.
    driver().typeText(*field, "bo");
    field->setText("bo");
    EXPECT_TRUE(searches.empty());
    field->returnKeyPressed();
    EXPECT_EQ(searches, std::vector<std::string>{"bo"});
    EXPECT_TRUE(resultsShown());

    // A refusal from the delegate comes before the field's own handling, so in the done mode the
    // field keeps its focus.
    listener->allowsReturn = false;  // the user's delegate stops it
    field->setSearchesAutomatically(true);
    field->returnKeyPressed();
    EXPECT_TRUE(field->isFirstResponder());

    listener->allowsReturn = true;
    EXPECT_EQ(field->returnKeyType, UITextField::ReturnKeyType::done);
    field->returnKeyPressed();  // done: leaves the field and empties it
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(resultsShown());
}

TEST_F(SearchTextFieldTest, EditingFreezesTheScrollViewAndDarkensItUntilTheFieldIsLeft) {
    field->showsDarkScreen = true;
    field->setText("bob");
    // The results are hidden first so that the check after the tap proves that entering the field
    // brings them back.
    field->showSearchResults(false);
    ASSERT_TRUE(driver().tap(*field));
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_FALSE(scroll->scrollsToTop());
    EXPECT_TRUE(resultsShown());  // it has text and results
    const auto screen = field->screenView();
    EXPECT_EQ(screen->superview(), scroll);
    EXPECT_EQ(screen->alpha(), 1);
    // The dark screen starts at the same y as the results but does not leave out the 216 points of
    // the keyboard: its height is 480 - 210 + 1 = 271, against 55 for the results table.
    EXPECT_EQ(screen->frame(), makeRect(0, 74, 320, 480 - (30 + 180) + 1));

    ASSERT_TRUE(driver().tap(*screen));  // a tap on the dark screen is done
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_TRUE(scroll->scrollsToTop());
    EXPECT_FALSE(resultsShown());
    // The alpha is 0 at once, but the view stays in place until 300 ms have passed. The checks at
    // 299 ms and 1 ms later pin that moment down.
    EXPECT_EQ(screen->alpha(), 0);
    advance(299ms);
    EXPECT_EQ(screen->superview(), scroll);
    advance(1ms);
    EXPECT_EQ(screen->superview(), nullptr);
}

TEST_F(SearchTextFieldTest, TypedChangesAndClearingFollowTheDelegateAndAreKeptWithoutOne) {
    // The typed letter is dropped when the delegate refuses it, so the text is still empty; the
    // same letter is kept once it agrees.
    listener->allowsChange = false;
    driver().typeText(*field, "a");
    EXPECT_EQ(field->text(), "");
    listener->allowsChange = true;
    driver().typeText(*field, "a");
    EXPECT_EQ(field->text(), "a");
    listener->allowsClear = false;
    // The clear button asks the delegate too, and a refusal leaves the text as it was.
    field->clearButtonPressed();
    EXPECT_EQ(field->text(), "a");
    listener->allowsClear = true;
    field->clearButtonPressed();
    EXPECT_EQ(field->text(), "");

    // This field has neither delegate nor data source, and typing into it still works.
    auto plain = std::make_shared<RQSearchTextField>(makeRect(10, 100, 300, 30));
    window->addSubview(plain);
    driver().typeText(*plain, "ab");
    EXPECT_EQ(plain->text(), "ab");
}

TEST_F(SearchTextFieldTest, AChosenRowReachesTheDelegateUnlessItsCellCannotBeSelected) {
    field->setText("a");  // alice, alan, unselectable
    ASSERT_TRUE(resultsShown());
    // The path is section, then row. Row 1 is alan and row 2 is the name whose cell has no
    // selection style; the matches keep the order of the names.
    ASSERT_TRUE(driver().selectRow(*field->tableView(), NSIndexPath{0, 1}));
    ASSERT_TRUE(driver().selectRow(*field->tableView(), NSIndexPath{0, 2}));
    // Both selections went through in the driver, but only alan's cell was passed on.
    ASSERT_EQ(listener->chosen.size(), 1u);
    EXPECT_EQ(listener->chosen[0]->reuseIdentifier(), "Result");

    // A delegate of the plain text field type can be set as well. Choosing a row then has no one
    // to tell, and the former listener must not hear of it either.
    auto plainDelegate = std::make_shared<UITextFieldDelegate>();  // has no row call
    field->setDelegate(plainDelegate);
    EXPECT_TRUE(driver().selectRow(*field->tableView(), NSIndexPath{0, 0}));
    EXPECT_EQ(listener->chosen.size(), 1u);
}

TEST_F(TextFieldsTest, ResultsGoIntoTheFirstTallAncestorWithoutAScrollViewElseTheSuperview) {
    auto tall = std::make_shared<UIView>(makeRect(0, 20, 320, 400));
    auto strip = std::make_shared<UIView>(makeRect(0, 10, 320, 44));
    auto field = std::make_shared<RQSearchTextField>(makeRect(0, 7, 300, 30));
    strip->addSubview(field);
    // The strip is only 44 high, but with nothing above it there is no other choice than the
    // direct superview.
    EXPECT_EQ(field->superviewForSearchResults(), strip);
    tall->addSubview(strip);
    window->addSubview(tall);
    // Now a taller view is above the strip, and it is preferred although it is not a scroll view.
    EXPECT_EQ(field->superviewForSearchResults(), tall);
    // The y is counted within the tall view: 10 + 7 + 30 - 1 = 46, without that view's own offset
    // of 20. The height is 271 as for the dark screen, since false leaves the keyboard out.
    EXPECT_EQ(field->rectForSearchResults(false), makeRect(0, 10 + 7 + 30 - 1, 320, 480 - (30 + 180) + 1));
}

TEST_F(TextFieldsTest, ASearchFieldWithoutDataSourceOrSuperviewIsAPlainField) {
    auto field = std::make_shared<RQSearchTextField>(makeRect(0, 0, 300, 30));
    EXPECT_EQ(field->superviewForSearchResults(), nullptr);
    // With no view to hold the results there is nothing to measure, so the rectangle is empty.
    EXPECT_EQ(field->rectForSearchResults(true), Rect{});
    field->setText("x");
    field->search();
    // Asking for the results outright must not fail or attach the table anywhere.
    field->showSearchResults(true);
    EXPECT_EQ(field->tableView()->superview(), nullptr);
    field->doneAction();
    EXPECT_EQ(field->text(), "x");  // only a field with a data source is emptied
}

TEST_F(TextFieldsTest, TokenSizesToItsLabelAndDrawsAPillThatDeepensWhenSelected) {
    auto token = RQPickerTextFieldCell::create(makeRect(0, 0, 60, 24));
    token->setLabel("ab");
    // For "ab" that is 30 by 23: two letters of 7 plus 16 across, and one line of 17 plus 6 down.
    EXPECT_EQ(token->sizeThatFits({}), (Size{2 * 7 + 16, 17 + 6}));  // 14 pt: narrow 7, line 17
    token->layoutIfNeeded();
    // The label keeps 8 points free on the left and right and 3 above and below, so a 60 by 24
    // token leaves 44 by 18.
    EXPECT_EQ(token->labelView()->frame(), makeRect(8, 3, 44, 18));
    // A hundred letters would need far more room, so the width stops at the limit.
    token->setLabel(std::string(100, 'w'));
    EXPECT_EQ(token->sizeThatFits({}).width, RQPickerTextFieldCell::kMaximumWidth);

    // Draws the token as it is at the time of the call, so the same function serves before and
    // after selecting. The corner has to be fully transparent, since the rounded end does not
    // reach it. The colour is read at half the width and 2 points from the top, above the label,
    // so no letter can disturb it.
    const auto middlePixel = [&] {
        GraphicsContext context({60, 24}, 1);
        token->renderInContext(context);
        EXPECT_EQ(context.bitmap().pixel(0, 0)[3], 0);  // outside the pill
        const uint8_t* p = context.bitmap().pixel(30, 2);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const auto plain = middlePixel();
    // A difference of up to 6 is allowed in each channel.
    EXPECT_NEAR(plain[0], 218, 6);
    EXPECT_NEAR(plain[2], 248, 6);
    token->setSelected(true);
    EXPECT_TRUE(token->labelView()->isHighlighted());
    EXPECT_EQ(token->labelView()->textColor(), UIColor::white(1));
    const auto selected = middlePixel();
    // Red drops from about 218 to 77 while blue stays high, which is the deeper colour of the
    // selected pill.
    EXPECT_NEAR(selected[0], 77, 6);
    EXPECT_NEAR(selected[2], 255, 6);
}

}  // namespace
}  // namespace quenta
