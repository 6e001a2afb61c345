/*
 * Drives a text field, a text view and the shared keyboard through the test driver and checks the
 * text, selection, caret and delegate calls that result. Keys typed by the driver pass the
 * delegate's verdict before the text changes, so most tests compare the text with what the
 * delegate was asked. Ranges count UTF-16 units, not bytes or characters. The notification center,
 * the keyboard and the main screen are shared by the whole process, so the tests that add
 * observers or switch the keyboard's kind undo it before they return.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// Records what a text field tells its delegate and refuses changes that would pass a limit.
class RecordingFieldDelegate : public UITextFieldDelegate {
public:
    // Records the question before deciding, so a refused edit is also the last entry in `asked`.
    // The verdict looks at the length the text would have: with "ab你" and a limit of 3, adding "好"
    // gives 3 − 0 + 1 = 4 and is refused. The lengths are unsigned, so the range has to lie inside
    // the text.
    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override {
        asked.push_back({range, std::string(replacement)});
        return EditableText::utf16Length(field.text()) - range.length + EditableText::utf16Length(replacement) <= limit;
    }
    // Kept apart from `asked` because a backspace with nothing to delete is reported here without
    // any change being proposed.
    void textFieldWillDeleteBackward(UITextField&, TextRange range) override { backspaces.push_back(range); }
    void textFieldDidBeginEditing(UITextField&) override { calls.push_back("begin"); }
    void textFieldDidEndEditing(UITextField&) override { calls.push_back("end"); }
    bool textFieldShouldClear(UITextField&) override { return allowsClear; }

    struct Asked {
        TextRange range;
        std::string replacement;
        bool operator==(const Asked&) const = default;
    };
    // In UTF-16 units; the default is far above what the tests type, so only a test that lowers it
    // sees refusals.
    size_t limit = 1000;
    bool allowsClear = true;
    std::vector<Asked> asked;
    std::vector<TextRange> backspaces;
    std::vector<std::string> calls;
};

// Puts one field with a recording delegate into a key window of its own for each test. The members
// are initialised before the constructor body runs, so the window and field exist when they are
// joined there.
class UITextInputTest : public test::ScreenTest {
protected:
    UITextInputTest() {
        window->makeKeyAndVisible();
        window->addSubview(field);
        field->setDelegate(fieldDelegate);
        // Counts the edits the field announces. Tests that type first take the count as a baseline
        // and compare differences.
        field->addTarget(this, [this](UIControl&) { ++editingChanges; }, UIControl::editingChanged);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(makeRect(10, 10, 200, 30));
    std::shared_ptr<RecordingFieldDelegate> fieldDelegate = std::make_shared<RecordingFieldDelegate>();
    int editingChanges = 0;
};

TEST_F(UITextInputTest, TypingAsksTheDelegateForEachKeyAndItCanRefuseAnEdit) {
    // Each of the four characters is one unit, so the first three bring the text to 3 and the
    // fourth would make it 4.
    fieldDelegate->limit = 3;
    driver().typeText(*field, "ab你好");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "ab你");
    EXPECT_EQ(editingChanges, 3);  // the refused key changed nothing
    // The range starts at 3, though "ab你" takes five bytes in UTF-8: a position taken from the
    // byte length would fail here.
    EXPECT_EQ(fieldDelegate->asked.back(), (RecordingFieldDelegate::Asked{{3, 0}, "好"}));
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    EXPECT_EQ(fieldDelegate->calls, std::vector<std::string>{"begin"});
}

TEST_F(UITextInputTest, TheClearButtonEmptiesTheFieldUnlessTheDelegateRefuses) {
    driver().typeText(*field, "ab");
    // Typing "ab" has already raised the counter, so the clear is measured from here.
    const int changesBefore = editingChanges;
    fieldDelegate->allowsClear = false;
    field->clearButtonPressed();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(editingChanges, changesBefore);
    fieldDelegate->allowsClear = true;
    field->clearButtonPressed();
    EXPECT_EQ(field->text(), "");
    // Emptying two characters counts as one change, not one for each character.
    EXPECT_EQ(editingChanges, changesBefore + 1);
}

TEST_F(UITextInputTest, BackspaceOnAnEmptyFieldReachesTheDelegateAndDeletesNothing) {
    driver().backspace(*field);
    // The empty range at 0 is how the delegate learns of a backspace that has nothing to remove.
    // No edit is proposed, so `asked` stays empty.
    EXPECT_EQ(fieldDelegate->backspaces, (std::vector<TextRange>{TextRange{0, 0}}));
    EXPECT_TRUE(fieldDelegate->asked.empty());
    EXPECT_EQ(editingChanges, 0);
}

TEST_F(UITextInputTest, BackspaceRemovesTheSelectionOrTheWholeCharacterBeforeTheCaret) {
    field->setText("a😀b");  // the face takes two UTF-16 units
    struct Case {
        // `after` is the text left by one backspace and `deleted` the range announced to the
        // delegate, which can be wider than the selection it started from.
        const char* name;
        TextRange selection;
        std::string after;
        TextRange deleted;
    };
    // The units are a = 0, the face = 1 and 2, b = 3. A caret at 3 removes {1, 2}. A caret at 2
    // stands between the halves of the face, and the deletion widens to the same {1, 2}, since
    // half a pair would leave invalid text.
    const Case cases[] = {
        {"caret after the face", {3, 0}, "ab", {1, 2}},
        {"caret inside the face", {2, 0}, "ab", {1, 2}},
        {"selection", {0, 3}, "b", {0, 3}},
        {"caret at the start", {0, 0}, "a😀b", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have deleted something, so the text is set again before the
        // selection is placed in it.
        field->setText("a😀b");
        field->setSelectedRange(c.selection);
        driver().backspace(*field);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(fieldDelegate->backspaces.back(), c.deleted);
    }
}

TEST_F(UITextInputTest, InvalidUTF8AndOutOfRangeSelectionsAreReadSafely) {
    // The "b" is a literal of its own because a hex escape takes in every hex digit that follows:
    // written together, \xC3b would be read as one escape.
    field->setText(std::string("a\xFF\xC3", 3) + "b");  // two stray bytes count one unit each
    // The text has four units, so a selection starting at 2 can cover only two; the length is cut
    // from 50 to 2.
    field->setSelectedRange({2, 50});
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 2}));
    // Replaces units 2 and 3, the second stray byte and the "b", and leaves the first stray byte
    // as it was.
    field->insertText("Z");
    EXPECT_EQ(field->text(), std::string("a\xFF", 2) + "Z");
}

TEST_F(UITextInputTest, TheKeyboardShowsForTheFirstTextInputAndHidesWhenTheLastResigns) {
    std::vector<std::string> posted;
    // Stays empty until a notification arrives, so a missing one can't pass for a zero rectangle.
    std::optional<Rect> endFrameInChild;
    auto container = std::make_shared<UIView>(makeRect(0, 100, 320, 380));
    auto child = std::make_shared<UIView>(makeRect(10, 20, 100, 100));
    window->addSubview(container);
    container->addSubview(child);
    child->setTransform(AffineTransform::scale(2, 2));  // child's bounds: 100 × 100 shown 200 × 200 around (60, 70)
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
                             UIKeyboardDidHideNotification}) {
        // Captures the local list and rectangle by reference, so these observers must be gone
        // before the test returns.
        center.addObserver(this, name, [&, child](const Notification& note) {
            posted.push_back(note.name());
            const auto frame = std::any_cast<Rect>(note.userInfo().at(UIKeyboardFrameEndUserInfoKey));
            EXPECT_EQ(std::any_cast<double>(note.userInfo().at(UIKeyboardAnimationDurationUserInfoKey)), 0.25);
            // With no source view the frame is taken in window coordinates. The child's centre
            // lies at (60, 100 + 70) = (60, 170) there, and its scale of 2 halves the keyboard's
            // 320 × 216 to 160 × 108.
            endFrameInChild = child->convertRectFromView(frame, nullptr);
        });
    }
    auto textView = std::make_shared<UITextView>(makeRect(0, 50, 320, 100));
    window->addSubview(textView);

    EXPECT_TRUE(driver().tap(*field));
    EXPECT_EQ(posted, std::vector<std::string>{UIKeyboardWillShowNotification});
    // The keyboard covers (0, 264)–(320, 480) of the screen; in the child: x (0 − 60) / 2 + 50,
    // y (264 − 170) / 2 + 50.
    EXPECT_EQ(endFrameInChild, makeRect(20, 97, 160, 108));
    // The announced duration is 0.25 seconds, so the did-show notification is due exactly now.
    advance(std::chrono::milliseconds(250));
    EXPECT_EQ(posted.back(), UIKeyboardDidShowNotification);

    // Typing moves the focus to the text view, which ends editing in the field. The keyboard
    // passes from one input to the other, so a second will-show follows without a hide between.
    driver().typeText(*textView, "x");  // takes over: shown again, never hidden
    EXPECT_EQ(fieldDelegate->calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(posted.back(), UIKeyboardWillShowNotification);
    advance(std::chrono::milliseconds(250));
    textView->resignFirstResponder();
    // Longer than the 0.25 seconds of the hiding animation, so the did-hide notification is in the
    // list as well.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(posted, (std::vector<std::string>{UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                                UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                                UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}));
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    // Drops all four observers at once, as they were registered under the same owner. Left in
    // place, a later notification would write to locals that no longer exist.
    center.removeObserver(this);
}

TEST_F(UITextInputTest, AHardwareKeyboardIsAnnouncedLikeTheOnScreenOneButCoversNothing) {
    // Both kinds announce a frame of the same size; only its top differs. On screen it starts at
    // 480 − 216 = 264, while for the hardware keyboard it starts at 480, where nothing of the
    // screen is left to cover.
    const struct {
        UIKeyboard::Kind kind;
        Rect announced;  // on the 320 × 480 screen
        double covered;
    } cases[] = {
        {UIKeyboard::Kind::onScreen, makeRect(0, 264, 320, 216), 216},
        {UIKeyboard::Kind::hardware, makeRect(0, 480, 320, 216), 0},  // just below the bottom edge
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.kind));
        // Set before the tap, because the frame sent with the notifications depends on the kind.
        UIKeyboard::shared().setKind(each.kind);
        std::vector<std::pair<std::string, Rect>> posted;
        for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardWillHideNotification}) {
            NotificationCenter::defaultCenter().addObserver(this, name, [&](const Notification& note) {
                // The frame is dereferenced without a check, so each of these notifications must
                // carry one.
                posted.emplace_back(note.name(), *UIKeyboard::endFrame(note));
            });
        }
        EXPECT_TRUE(driver().tap(*field));
        // Giving up the focus hides the keyboard, so the next case starts with a fresh will-show.
        field->resignFirstResponder();
        advance(std::chrono::seconds(1));
        // The hide notification carries the same frame as the show: where the keyboard stood, not
        // where it goes.
        EXPECT_EQ(posted, (std::vector<std::pair<std::string, Rect>>{{UIKeyboardWillShowNotification, each.announced},
                                                                     {UIKeyboardWillHideNotification, each.announced}}));
        // Read after the keyboard has gone, so the height follows from the kind of keyboard and
        // not from whether it is up at the moment.
        EXPECT_EQ(UIKeyboard::coveredHeight(), each.covered);
        // `posted` belongs to this turn of the loop, and the next turn registers again under the
        // same owner; an observer left over would write to a dead list.
        NotificationCenter::defaultCenter().removeObserver(this);
    }
    // The last case leaves the shared keyboard set to hardware, which would change the frames
    // other tests see.
    UIKeyboard::shared().reset();
    EXPECT_EQ(UIKeyboard::shared().kind(), UIKeyboard::Kind::onScreen) << "the tests' keyboard is the on-screen one";
}

TEST_F(UITextInputTest, TextViewContentHeightFollowsTheWrappedTextOnEitherScreen) {
    for (const Size screen : {UIScreen::kSmallScreenSize, UIScreen::kTallScreenSize}) {
        UIScreen::mainScreen().setBounds({{}, screen});
        auto textView = std::make_shared<UITextView>(makeRect(0, 0, 216, 40));
        textView->setFont(UIFont::systemFontOfSize(15));
        const double line = DeterministicTextMeasurer().lineHeight(textView->font());  // 18
        // The height is 18 + 16 = 34, less than the view's 40, so the content size isn't raised to
        // fill the frame.
        EXPECT_EQ(textView->contentSize().height, line + 16);  // empty: room for the caret
        // 200 points of wrapping width hold 26 narrow characters of 7.5 points.
        textView->setText(std::string(26, 'a'));
        EXPECT_EQ(textView->contentSize().height, line + 16);
        // 27 × 7.5 = 202.5 passes the 200 points where 26 × 7.5 = 195 still fit, so one more
        // character adds a second line: 2 × 18 + 16 = 52.
        textView->setText(std::string(27, 'a'));
        EXPECT_EQ(textView->contentSize().height, 2 * line + 16);
        EXPECT_EQ(textView->contentSize().width, 216);
        // The mode is in pixels, two for each point in both directions, on either screen.
        EXPECT_EQ(UIScreen::mainScreen().currentModeSize(), (Size{screen.width * 2, screen.height * 2}));
    }
}

// A place token is one long word: when it does not fit after the text before it, the drawing moves
// it to the next line, and the caret after it goes there too.
TEST_F(UITextInputTest, TheTextViewsCaretFollowsTheWordWrappedText) {
    auto textView = std::make_shared<UITextView>(makeRect(0, 0, 216, 100));  // 200 wide inside
    textView->setFont(UIFont::systemFontOfSize(15));                         // 7.5 / 15 wide, 18 high
    // "我们已经到了" (90) and "{北京站" (52.5) fill 142.5; "|39.90,116.40}" (14 × 7.5) goes on.
    textView->setText("我们已经到了{北京站|39.90,116.40}");
    // Six units of text before the token and 18 of the token: the brace, three characters, the
    // bar, 5 + 1 + 6 for the numbers with their comma, and the closing brace.
    textView->setSelectedRange({6 + 18, 0});
    // The inset is 8 on each side, (216 − 200) / 2. The second line holds 14 narrow characters
    // before the caret, 14 × 7.5 = 105, and begins one line height of 18 further down.
    EXPECT_EQ(textView->caretRect(), makeRect(8 + 105, 8 + 18, 2, 18)) << "after the token, on the second line";
    textView->setSelectedRange({6, 0});
    // Six wide characters of 15 make 90. The caret before the token stays at the end of the first
    // line and isn't carried to the next one.
    EXPECT_EQ(textView->caretRect(), makeRect(8 + 90, 8, 2, 18)) << "before the token";
    EXPECT_EQ(textView->contentSize().height, 2 * 18 + 16) << "drawn on two lines";
}

TEST_F(UITextInputTest, TextViewDelegateHearsChangesAndCanRefuseThem) {
    struct Delegate : UITextViewDelegate {
        // The driver sends each key as its own replacement, so "!" arrives alone and can be
        // refused without touching its neighbours.
        bool shouldChangeTextInRange(UITextView&, TextRange, std::string_view replacement) override {
            return replacement != "!";
        }
        // Stores the text as it is after the change; a refused key adds no entry, which is why "a"
        // is followed directly by "ab".
        void textViewDidChange(UITextView& view) override { seen.push_back(view.text()); }
        std::vector<std::string> seen;
    };
    auto delegate = std::make_shared<Delegate>();
    auto textView = std::make_shared<UITextView>(makeRect(0, 50, 320, 100));
    window->addSubview(textView);
    textView->setDelegate(delegate);
    driver().typeText(*textView, "a!b");
    EXPECT_EQ(delegate->seen, (std::vector<std::string>{"a", "ab"}));
    // Ends the editing as well: a view that can't be edited also gives up the focus.
    textView->setEditable(false);
    EXPECT_FALSE(textView->isFirstResponder());
    // Calls the view directly, without the driver, to show that the view itself turns the text
    // away.
    textView->insertText("c");
    EXPECT_EQ(textView->text(), "ab");
}

TEST_F(UITextInputTest, TextViewSubclassHearsEveryBackspaceBeforeItDeletes) {
    struct BackspaceAwareView : UITextView {
        using UITextView::UITextView;
        // Runs before anything is removed, so `text()` still holds the old content. Three presses
        // on "ab" record "ab", "a" and "", the last with nothing left to delete.
        void willDeleteBackward() override { textsSeen.push_back(text()); }
        std::vector<std::string> textsSeen;
    };
    auto textView = std::make_shared<BackspaceAwareView>(makeRect(0, 50, 320, 100));
    window->addSubview(textView);
    driver().typeText(*textView, "ab");
    for (int press = 0; press < 3; ++press) driver().backspace(*textView);
    EXPECT_EQ(textView->textsSeen, (std::vector<std::string>{"ab", "a", ""}));
    textView->setEditable(false);
    // A view that can't be edited returns before it reaches the hook, so the count stays at three.
    textView->deleteBackward();
    EXPECT_EQ(textView->textsSeen.size(), 3u);
}

TEST_F(UITextInputTest, TheEditingKeysMoveTheCaretByWholeCharactersAndExtendTheSelection) {
    using Move = EditableText::CaretMove;
    struct Case {
        TextRange before;
        Move move;
        bool extend;
        TextRange after;
    };
    // "a😀b": the emoji is two units, never split.
    const std::vector<Case> cases{
        {{0, 0}, Move::left, false, {0, 0}},  {{0, 0}, Move::right, false, {1, 0}},
        {{1, 0}, Move::right, false, {3, 0}}, {{3, 0}, Move::left, false, {1, 0}},
        {{4, 0}, Move::right, false, {4, 0}}, {{2, 0}, Move::start, false, {0, 0}},
        {{0, 0}, Move::end, false, {4, 0}},   {{1, 2}, Move::left, false, {1, 0}},
        {{1, 2}, Move::right, false, {3, 0}}, {{1, 0}, Move::right, true, {1, 2}},
        {{3, 0}, Move::left, true, {1, 2}},   {{1, 0}, Move::end, true, {1, 3}},
    };
    field->setText("a😀b");
    for (const auto& c : cases) {
        // Each case starts from a newly set selection, so no anchor from an earlier extension
        // carries over.
        field->setSelectedRange(c.before);
        // Without extending, a move over a selection only collapses it to the edge on that side:
        // {1, 2} goes to 1 or 3, not one character further. With extending, the other end stays
        // put, so left from 3 selects the whole face as {1, 2}.
        field->moveCaret(c.move, c.extend);
        EXPECT_EQ(field->selectedRange(), c.after) << c.before.location << "+" << c.before.length << " move " << int(c.move);
    }
    // An extended selection shrinks back towards its anchor.
    field->setSelectedRange({4, 0});
    // The anchor stays at 4 while the other end moves: 4 to 3 gives {3, 1}, over the face to 1
    // gives {1, 3}, and back to the right gives {3, 1} again.
    field->moveCaret(Move::left, true);
    field->moveCaret(Move::left, true);
    field->moveCaret(Move::right, true);
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 1}));
}

TEST_F(UITextInputTest, DeleteRemovesTheSelectionOrTheCharacterAfterTheCaretThroughTheDelegate) {
    driver().typeText(*field, "a😀b");
    field->moveCaret(EditableText::CaretMove::end, false);
    field->deleteForward();
    EXPECT_EQ(field->text(), "a😀b") << "nothing after the caret";
    field->setSelectedRange({1, 0});
    // The caret stands before the face, so both its units go in one deletion, proposed to the
    // delegate as {1, 2} with an empty replacement.
    field->deleteForward();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(fieldDelegate->asked.back(), (RecordingFieldDelegate::Asked{{1, 2}, ""}));
    fieldDelegate->limit = 0;  // refuses every change but emptying
    field->setSelectedRange({0, 1});
    // Removing the "a" would leave 2 − 1 + 0 = 1 unit, above the limit of 0, so the selected text
    // stays.
    field->deleteForward();
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(UITextInputTest, AComposedTextIsShownMarkedAndReplacedByTheCommittedText) {
    driver().typeText(*field, "ab");
    // Typing has already asked twice and changed twice; both counts are kept to show that
    // composing adds nothing to them.
    const size_t asked = fieldDelegate->asked.size();
    const int changes = editingChanges;
    field->setMarkedText("ni");
    // Replaces the earlier "ni" instead of following it: the marked part begins at 2 and now has 5
    // units, with the caret behind it at 7.
    field->setMarkedText("nihao");
    EXPECT_EQ(field->text(), "abnihao");
    EXPECT_EQ(field->markedRange(), (TextRange{2, 5}));
    EXPECT_EQ(field->selectedRange(), (TextRange{7, 0}));
    EXPECT_EQ(fieldDelegate->asked.size(), asked) << "a composition is no edit yet";
    EXPECT_EQ(editingChanges, changes);

    // Committing is the one step put to the delegate. The proposed range {2, 5} is the whole
    // composition, so the text has 7 − 5 + 2 = 4 units afterwards and one change is announced.
    field->insertText("你好");
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_EQ(field->markedRange(), std::nullopt);
    EXPECT_EQ(fieldDelegate->asked.back(), (RecordingFieldDelegate::Asked{{2, 5}, "你好"}));
    EXPECT_EQ(editingChanges, changes + 1);

    // A composition given up, and one whose commit the delegate refuses, leave no trace.
    field->setMarkedText("x");
    // An empty marked text ends the composition and takes the "x" out again.
    field->setMarkedText("");
    fieldDelegate->limit = 4;
    field->setMarkedText("zai");
    // The text counts the marked letters, so the commit would make 7 − 3 + 2 = 6 units, above 4.
    // The refusal also removes "zai"; otherwise uncommitted letters would stay in the field.
    field->insertText("再见");
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_EQ(field->markedRange(), std::nullopt);
}

TEST_F(UITextInputTest, TheCaretStandsAtTheInsertionPointAndALongPasswordScrollsToIt) {
    // 200 × 30 at 17 pt: a narrow character is 8.5 wide, a line 20 high, centred 5 from the top.
    driver().typeText(*field, "abcd");
    // Four characters of 8.5 put the caret at 34; (30 − 20) / 2 = 5 is its distance from the top.
    EXPECT_EQ(field->caretRect(), makeRect(34, 5, 2, 20));
    field->moveCaret(EditableText::CaretMove::left, false);
    EXPECT_EQ(field->caretRect().minX(), 25.5);

    field->secureTextEntry = true;
    field->setText("");
    driver().typeText(*field, std::string(30, 'p'));  // 30 bullets, wider than the field
    // The caret is 2 wide, so 198 is the last position where all of it fits into the field's 200.
    EXPECT_EQ(field->caretRect(), makeRect(198, 5, 2, 20)) << "scrolled to keep the caret at the right edge";
    // The scroll follows the caret both ways: at the start of the text it returns to 0.
    field->moveCaret(EditableText::CaretMove::start, false);
    EXPECT_EQ(field->caretRect().minX(), 0);
}

TEST_F(UITextInputTest, AFocusedFieldKeepsTheFocusWhileAnAlertComesAndGoes) {
    driver().typeText(*field, "abc");
    field->moveCaret(EditableText::CaretMove::left, false);
    // There are no other buttons, so the cancel button has index 0, the one pressed below.
    auto alert = std::make_shared<UIAlertView>("", "message", std::weak_ptr<UIAlertViewDelegate>(), std::string("知道了"), std::vector<std::string>{});
    alert->show();
    EXPECT_TRUE(driver().pressAlertButton(0));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
    // The "x" lands before the "c", so the caret was kept where it stood and not put at the end.
    driver().typeText(*field, "x");
    EXPECT_EQ(field->text(), "abxc");
}

}  // namespace
}  // namespace quenta
