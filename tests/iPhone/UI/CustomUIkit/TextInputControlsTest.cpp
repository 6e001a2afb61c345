/*
 * Checks how backspaces and row touches travel through the custom text and table controls, and how
 * a table's scroll offset follows its height. The tests type and tap through the driver on views
 * in the fixture's key window, while a listener or closure records what the controls report. The
 * tests of keyboard hiding start with a field that already has the focus, so the keyboard is open
 * before a row is touched. The offset test needs no window and only changes frames.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class TextInputControlsTest : public test::ScreenTest {
protected:
    // The window is made key up front so that views added later can take the focus and open the
    // keyboard.
    TextInputControlsTest() { window->makeKeyAndVisible(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

struct BackspaceListener : JXBackspaceFriendlyTextViewDelegate {
    void customTextView(JXBackspaceFriendlyTextView& view, TextRange range) override {
        // Copying the text during the call is what proves the order: if the deletion came first,
        // the stored text would already be shorter.
        heard.push_back({range, view.text()});
    }
    std::vector<std::pair<TextRange, std::string>> heard;  // the range and the text before the deletion
};

TEST_F(TextInputControlsTest, EveryBackspaceReachesTheDelegateWithTheSelectionBeforeItGoes) {
    auto view = std::make_shared<JXBackspaceFriendlyTextView>(Rect{0, 100, 320, 40});
    auto listener = std::make_shared<BackspaceListener>();
    view->setDelegate(listener);
    window->addSubview(view);

    driver().backspace(*view);  // nothing to delete
    driver().typeText(*view, "你好吗呢");
    // A range is a start and a length, counted in characters: {1, 3} covers 好吗呢 and leaves out 你.
    view->setSelectedRange(TextRange{1, 3});
    driver().backspace(*view);
    driver().backspace(*view);
    // Three backspaces give three reports. The first finds no text and is still reported, as {0,
    // 0}. The second removes the three selected characters and leaves 你 with the caret at {1, 0},
    // which is what the third one reports before it removes 你.
    EXPECT_EQ(listener->heard,
              (std::vector<std::pair<TextRange, std::string>>{{{0, 0}, ""}, {{1, 3}, "你好吗呢"}, {{1, 0}, "你"}}));
    EXPECT_EQ(view->text(), "");
}

TEST_F(TextInputControlsTest, BackspacesAreNotReportedOnceTheViewHasLostTheFocus) {
    auto view = std::make_shared<JXBackspaceFriendlyTextView>(Rect{0, 100, 320, 40});
    auto listener = std::make_shared<BackspaceListener>();
    view->setDelegate(listener);
    window->addSubview(view);
    driver().typeText(*view, "ab");
    view->resignFirstResponder();
    // The deletion itself still happens, turning "ab" into "a"; only the report depends on the
    // focus.
    view->deleteBackward();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(view->text(), "a");
}

// A table of three rows with an editable field above it.
class AutoHideTableTest : public TextInputControlsTest {
protected:
    AutoHideTableTest() {
        rows->numberOfRowsInSection = [](UITableView&, int) { return 3; };
        rows->cellForRowAtIndexPath = [](UITableView&, NSIndexPath) {
            return std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        };
        delegate->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { selected = indexPath.row; };
        table->setDataSource(rows);
        table->setTableDelegate(delegate);
        window->addSubview(field);
        window->addSubview(table);
        table->reloadData();
        // Typing gives the field the focus and so opens the keyboard, the state from which the
        // derived tests start.
        driver().typeText(*field, "x");
    }

    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(Rect{0, 20, 320, 30});
    std::shared_ptr<AutoHideKeyboardTableView> table = std::make_shared<AutoHideKeyboardTableView>(Rect{0, 60, 320, 300});
    std::shared_ptr<UITableViewDataSource> rows = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> delegate = std::make_shared<AutoHideKeyboardTableViewDelegate>();
    // The start value of -1 matches no row, so a selection that never arrives cannot pass for row
    // 0.
    int selected = -1;
};

TEST_F(AutoHideTableTest, ATouchOnTheTableClosesTheKeyboardAfterTheTableHandledIt) {
    int closes = 0;
    delegate->closeKeyboard = [&] {
        ++closes;
        field->resignFirstResponder();
    };
    // Without this check, the test for a closed keyboard at the end would also pass if it had
    // never opened.
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    ASSERT_TRUE(driver().selectRow(*table, NSIndexPath{0, 1}));
    // One touch must do both: select the row and ask once for the keyboard to close. Closing may
    // not swallow the selection.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(AutoHideTableTest, ADelegateWithoutCloseKeyboardGetsNothing) {
    // The fixture leaves closeKeyboard unset, so the table has to cope with an empty function and
    // leave the focus alone.
    ASSERT_TRUE(driver().selectRow(*table, NSIndexPath{0, 1}));
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextInputControlsTest, OffsetTableKeepsItsBottomInViewAndNeverScrollsAboveTheTop) {
    // In each case the expected offset is the content height less the new height, but at least 0:
    // 1000 - 184 = 816, 300 - 184 = 116, 300 - 400 = -100 which becomes 0, and 1000 - 400 = 600.
    const struct {
        double contentHeight, offset, oldHeight, newHeight, expectedOffset;
    } cases[] = {
        {1000, 600, 400, 184, 816},  // the keyboard opens over a long list
        {300, 0, 400, 184, 116},     // a short list: its blank 100 points stay
        {300, 116, 184, 400, 0},     // the keyboard closes
        {1000, 816, 184, 400, 600},
    };
    for (const auto& change : cases) {
        // The expected offsets all differ, so the trace tells which case failed.
        SCOPED_TRACE(change.expectedOffset);
        AutoHideKeyboardTableViewOffset table(Rect{0, 0, 320, change.oldHeight});
        // Content size and offset have to be in place before the new frame is set, because the
        // frame change is what moves the offset.
        table.setContentSize(Size{320, change.contentHeight});
        table.setContentOffset(Point{0, change.offset});
        table.setFrame(Rect{0, 0, 320, change.newHeight});
        EXPECT_EQ(table.frame().size.height, change.newHeight);
        EXPECT_EQ(table.contentOffset().y, change.expectedOffset);
    }
}

}  // namespace
}  // namespace quenta
