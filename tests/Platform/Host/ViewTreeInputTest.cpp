/*
 * Drives a ViewTreeInput with touches, typed text and editing keys, then checks which view, alert,
 * sheet, menu or picker reacted. The fixture owns the input and a key window, and the tests hang
 * their views in that window, so touches are given in its points. Most tests call the input
 * directly; two put a HostWindow in front of it and send Qt events, which also covers the scaling
 * of window pixels and the answers to input method queries. Small delegate classes record button
 * indices in order, so an extra or a missing press shows up in one comparison.
 */
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QMouseEvent>

#include "Platform/Host/HostWindow.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

using Phase = HostInput::TouchPhase;

// Keeps the indices in the order they arrive, so comparing the whole vector proves both that the
// expected button was pressed and that no other was.
class PressedButtons : public UIAlertViewDelegate {
public:
    void alertView(UIAlertView&, int32_t index) override { pressed.push_back(index); }
    std::vector<int32_t> pressed;
};

class ViewTreeInputTest : public QtScreenTest {
protected:
    ViewTreeInputTest() { window->makeKeyAndVisible(); }
    // Alerts and sheets are dismissed through static calls and not through the window, so one left
    // up by a failed check could take the touches of the next test.
    ~ViewTreeInputTest() override {
        UIAlertView::dismissAll();
        UIActionSheet::dismissAll();
    }
    // Sends a touch that ends where it began, with no move between, which is what a touchUpInside
    // target needs in order to fire.
    void tap(Point at) {
        input.touch(Phase::began, at);
        input.touch(Phase::ended, at);
    }

    // Built without being handed the window: it has to find the views by itself when a touch or
    // key arrives, which is why the constructor makes the window key and visible.
    ViewTreeInput input;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(ViewTreeInputTest, TouchesReachTheControlUnderThemAndAnAlertTakesThemWhileShown) {
    const auto button = std::make_shared<UIButton>(makeRect(20, 20, 100, 40));
    int taps = 0;
    button->addTarget(this, [&](UIControl&) { ++taps; }, UIControl::touchUpInside);
    window->addSubview(button);
    // The button covers x from 20 to 120 and y from 20 to 60, so (50, 40) is inside it and (200,
    // 300) is not; only the first tap counts.
    tap({50, 40});
    tap({200, 300});  // beside it
    EXPECT_EQ(taps, 1);

    const auto delegate = std::make_shared<PressedButtons>();
    const auto alert = std::make_shared<UIAlertView>("", "继续？", delegate, "取消", std::vector<std::string>{"确定"});
    alert->show();
    // buttonFrame() is relative to the alert, so the alert's own origin is added to get the point
    // on the screen. Index 0 is the cancel button, and the others follow from 1.
    const Rect confirm = alert->buttonFrame(1).offsetBy(alert->frame().minX(), alert->frame().minY());
    tap({50, 40});  // the button under the alert stays untouched
    tap(confirm.center());
    // Still 1 from before the alert: the tap at (50, 40) was swallowed and is not delivered later,
    // once the alert has closed.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{1});
}

TEST_F(ViewTreeInputTest, AClickInTheWindowReachesAControlAddedToAnAlertAndItsButtonsStillPress) {
    HostWindow hostWindow{input, [] {}};
    // Gives the window 320 by 568 points, so the click helper has to double each coordinate: point
    // (50, 40) is sent as pixel (100, 80).
    hostWindow.resize(640, 1136);  // 2 window pixels per point
    const auto click = [&](Point at) {
        const QPointF pixel(at.x * 2, at.y * 2);
        QMouseEvent press(QEvent::MouseButtonPress, pixel, pixel, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&hostWindow, &press);
        // Qt reports the buttons held after the event, so a release names the left button as its
        // cause but has none still down. sendEvent() delivers before it returns, so the results
        // can be checked right after a click.
        QMouseEvent release(QEvent::MouseButtonRelease, pixel, pixel, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&hostWindow, &release);
    };
    const auto delegate = std::make_shared<PressedButtons>();
    const auto alert = std::make_shared<UIAlertView>("新版本", "请升级\n\n\n", delegate, "取消", std::vector<std::string>{"升级"});
    alert->show();
    const Rect message = alert->messageFrame();
    // Placed in the alert's own coordinates over the empty lines that end the message. It starts
    // 30 points above the message's bottom edge and is 32 high, so it reaches 2 points below that
    // edge.
    const auto box = std::make_shared<UIButton>(Rect{{message.minX() + 20, message.maxY() - 30}, {32, 32}});
    int boxTaps = 0;
    box->addTarget(this, [&](UIControl& sender) {
        ++boxTaps;
        // The cast holds because this target is added to the box alone, and the box is a UIButton.
        static_cast<UIButton&>(sender).setSelected(true);
    }, UIControl::touchUpInside);
    alert->addSubview(box);
    // Taken after show(), when the alert has its place. The box and the alert's buttons are both
    // laid out relative to the alert, so this one origin converts either to the screen.
    const Point origin = alert->frame().origin;

    click(box->frame().offsetBy(origin.x, origin.y).center());
    EXPECT_EQ(boxTaps, 1);
    EXPECT_TRUE(box->isSelected());
    // A control added to the alert handles its own click: it neither closes the alert nor counts
    // as one of the alert's buttons.
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(delegate->pressed.empty());

    click(alert->buttonFrame(1).offsetBy(origin.x, origin.y).center());
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{1});
    EXPECT_EQ(boxTaps, 1);
}

// The sheet's counterpart to PressedButtons, with the indices kept in click order.
class ClickedSheetButtons : public UIActionSheetDelegate {
public:
    void clickedButtonAtIndex(UIActionSheet&, int32_t index) override { clicked.push_back(index); }
    std::vector<int32_t> clicked;
};

TEST_F(ViewTreeInputTest, AnActionSheetTakesTouchesWhileShownAndAnAlertOverItFirst) {
    const auto button = std::make_shared<UIButton>(makeRect(20, 20, 100, 40));
    int taps = 0;
    button->addTarget(this, [&](UIControl&) { ++taps; }, UIControl::touchUpInside);
    window->addSubview(button);
    const auto sheetDelegate = std::make_shared<ClickedSheetButtons>();
    const auto sheet = std::make_shared<UIActionSheet>("", sheetDelegate, "取消", std::nullopt, std::vector<std::string>{"拍照", "相册"});
    sheet->showInView(window);
    // Reads the frames on each call, so it must be called only once the sheet has been shown and
    // laid out.
    const auto onScreen = [&](int32_t index) { return sheet->buttonFrame(index).offsetBy(sheet->frame().minX(), sheet->frame().minY()).center(); };

    const auto alertDelegate = std::make_shared<PressedButtons>();
    const auto alert = std::make_shared<UIAlertView>("", "继续？", alertDelegate, "好", std::vector<std::string>{});
    alert->show();
    // Were this tap to reach the sheet, the sheet would close at once and the later tap at (50,
    // 40) would find the button uncovered, making `taps` 1. The order of the four taps is what
    // lets the final checks tell these cases apart.
    tap(onScreen(1));  // under the alert: lost
    tap(alert->buttonFrame(0).offsetBy(alert->frame().minX(), alert->frame().minY()).center());
    tap({50, 40});  // the button under the sheet stays untouched
    tap(onScreen(1));
    EXPECT_EQ(alertDelegate->pressed, std::vector<int32_t>{0});
    EXPECT_EQ(sheetDelegate->clicked, std::vector<int32_t>{1});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(sheet->isVisible());
}

// A view that copies: the edit menu offers it "copy:".
class CopyingView : public UIView {
public:
    using UIView::UIView;
    // Refuses every other action, which is how the menu comes to leave out an item such as
    // "forward:".
    bool canPerformAction(const std::string& action, const void*) const override { return action == "copy:"; }
    void performAction(const std::string& action) override { performed.push_back(action); }
    std::vector<std::string> performed;
};

TEST_F(ViewTreeInputTest, TheEditMenuTakesTouchesOnItAndGoesOnATouchElsewhere) {
    const auto bubble = std::make_shared<CopyingView>(makeRect(20, 200, 200, 60));
    window->addSubview(bubble);
    const auto button = std::make_shared<UIButton>(makeRect(20, 20, 100, 40));
    int taps = 0;
    button->addTarget(this, [&](UIControl&) { ++taps; }, UIControl::touchUpInside);
    window->addSubview(button);
    ASSERT_TRUE(bubble->becomeFirstResponder());
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({{"复制", "copy:"}, {"转发", "forward:"}});
    // The rectangle is in the bubble's own coordinates, hence its bounds and not its frame; the
    // menu converts it through the view passed with it.
    menu.setTargetRect(bubble->bounds(), bubble);
    menu.setMenuVisible(true, true);
    // Two items were set, but the bubble accepts only "copy:", so index 0 below is the copy item.
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    const Rect item = menu.itemFrame(0);
    // The bubble's top edge is at y 200, so an item that ends at or before 200 doesn't cover it.
    EXPECT_LE(item.maxY(), 200) << "above the bubble";

    tap(item.center());
    EXPECT_EQ(bubble->performed, std::vector<std::string>{"copy:"});
    EXPECT_FALSE(menu.isMenuVisible());

    // Performing an item hid the menu. Showing it again needs no new items or target, as both are
    // kept from before.
    menu.setMenuVisible(true, true);
    tap({50, 40});
    EXPECT_FALSE(menu.isMenuVisible()) << "a touch elsewhere hides it";
    EXPECT_EQ(taps, 1) << "and goes on to the view under it";
    EXPECT_EQ(bubble->performed.size(), 1u);
}

TEST_F(ViewTreeInputTest, TypingGoesToTheFirstResponderOnly) {
    const auto field = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    window->addSubview(field);
    input.insertText("ignored");  // nobody is typing yet
    ASSERT_TRUE(field->becomeFirstResponder());
    input.insertText("你好");
    // Deletes a whole character and not a byte: 你好 becomes 你, though 好 takes three bytes in UTF-8.
    // The next insert then gives 你们.
    input.deleteBackward();
    input.insertText("们");
    EXPECT_EQ(field->text(), "你们");
}

TEST_F(ViewTreeInputTest, ReturnInAOneLineFieldPressesItsReturnKeyInsteadOfTypingALineBreak) {
    struct Returns : UITextFieldDelegate {
        // Counts the press and returns true in one expression, since the count is above zero after
        // the increment.
        bool textFieldShouldReturn(UITextField&) override { return ++pressed > 0; }
        int pressed = 0;
    };
    const auto returns = std::make_shared<Returns>();
    const auto field = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    field->setDelegate(returns);
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    input.insertText("陈");
    // Return can arrive as typed text or as an editing key, with or without shift. Each of the
    // three calls must press the return key once and leave the text as 陈.
    input.insertText("\n");
    input.editingKey(HostInput::EditingKey::returnKey, false);
    input.editingKey(HostInput::EditingKey::returnKey, true);
    EXPECT_EQ(field->text(), "陈");
    EXPECT_EQ(returns->pressed, 3);
}

// A bar around a text view that takes Return as a command while `offered`.
class CommandBar : public UIView {
public:
    using UIView::UIView;
    // Builds the list from `offered` each time it is asked, so a test can switch the command on
    // and off between key presses without a new bar.
    std::vector<UIKeyCommand> keyCommands() const override {
        if (!offered) return {};
        return {{std::string(UIKeyCommand::inputReturn), UIKeyCommand::none, [this] { ++performed; }}};
    }
    bool offered = true;
    // Mutable because keyCommands() is const: the `this` its lambda captures points to a const
    // bar, and the action could not count otherwise.
    mutable int performed = 0;
};

TEST_F(ViewTreeInputTest, ReturnPerformsTheCommandARespondersBarOffersElseItIsTyped) {
    using Key = HostInput::EditingKey;
    const auto bar = std::make_shared<CommandBar>(makeRect(0, 400, 320, 45));
    const auto text = std::make_shared<UITextView>(makeRect(10, 5, 250, 35));
    // The text view has the focus while the bar has the command, so the command is found only if
    // the search goes up from the first responder to the views around it.
    bar->addSubview(text);
    window->addSubview(bar);
    ASSERT_TRUE(text->becomeFirstResponder());
    input.insertText("好");
    // Each row expects either a performed command or a line break, never both, so a Return that
    // did both would fail.
    const struct {
        const char* name;
        bool offered;
        bool shift;
        int performed;
        const char* text;
    } cases[] = {
        {"Return: the bar's command", true, false, 1, "好"},
        {"Shift+Return: a line break", true, true, 0, "好\n"},
        {"nothing offered: a line break", false, false, 0, "好\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The rows share one bar and one text view, so the text and the count are set back before
        // each key; otherwise a line break from one row would carry into the next.
        text->setText("好");
        bar->offered = each.offered;
        bar->performed = 0;
        input.editingKey(Key::returnKey, each.shift);
        EXPECT_EQ(bar->performed, each.performed);
        EXPECT_EQ(text->text(), each.text);
    }
    text->resignFirstResponder();
    input.editingKey(Key::returnKey, false);
    EXPECT_EQ(bar->performed, 0) << "nothing when no text input takes typing";
}

TEST_F(ViewTreeInputTest, TabWalksTheTextInputsInReadingOrderAndTheCaretKeysEditTheFocusedOne) {
    using Key = HostInput::EditingKey;
    // Added to the window in the order second, first, disabled, so only an order taken from their
    // positions (y 80, 110, 140) gives the expected walk.
    const auto second = std::make_shared<UITextField>(makeRect(20, 140, 200, 30));
    const auto first = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    const auto disabled = std::make_shared<UITextField>(makeRect(20, 110, 200, 30));
    disabled->setEnabled(false);
    for (const auto& field : {second, first, disabled}) window->addSubview(field);

    input.editingKey(Key::tab, false);
    EXPECT_TRUE(first->isFirstResponder()) << "from no input, the first";
    input.insertText("abc");
    input.editingKey(Key::left, false);
    // The caret is at 3 after "abc" and the first left moves it to 2. This one extends the
    // selection back to 1, so "b" is selected and the forward delete removes it, leaving "ac".
    input.editingKey(Key::left, true);
    input.editingKey(Key::deleteForward, false);
    EXPECT_EQ(first->text(), "ac");
    // Home puts the caret before "ac", the forward delete takes "a", and end moves behind "c" so
    // that "d" makes "cd".
    input.editingKey(Key::home, false);
    input.editingKey(Key::deleteForward, false);
    input.editingKey(Key::end, false);
    input.insertText("d");
    EXPECT_EQ(first->text(), "cd");

    input.editingKey(Key::tab, false);
    EXPECT_TRUE(second->isFirstResponder()) << "the disabled field is passed over";
    input.editingKey(Key::tab, false);
    EXPECT_TRUE(first->isFirstResponder()) << "round to the first";
    // From the first field, going back wraps round to the last enabled one, just as tab wraps from
    // the last to the first.
    input.editingKey(Key::backTab, false);
    EXPECT_TRUE(second->isFirstResponder());
}

TEST_F(ViewTreeInputTest, EscapePressesTheCancelButtonAndTypingWaitsForTheAlertToClose) {
    const auto field = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto pressed = std::make_shared<PressedButtons>();
    auto alert = std::make_shared<UIAlertView>("", "message", pressed, std::string("取消"), std::vector<std::string>{"确定"});
    alert->show();
    // Dropped, not queued: after the alert closes the field holds only the "y" typed later.
    input.insertText("x");
    input.editingKey(HostInput::EditingKey::tab, false);
    EXPECT_EQ(field->text(), "") << "the alert on top takes no typing of the field behind";
    // The field is still the first responder here, so focus alone doesn't decide the answer. With
    // an alert on top there is no text input to report.
    EXPECT_EQ(input.textInput(), std::nullopt);
    input.editingKey(HostInput::EditingKey::escape, false);
    EXPECT_EQ(pressed->pressed, std::vector<int32_t>{0});
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    input.insertText("y");
    EXPECT_EQ(field->text(), "y");
    // The alert never took the focus away, which is why typing goes on without another tap in the
    // field.
    EXPECT_TRUE(field->isFirstResponder());
}

// A search typed without the search key ends on escape as on its cancel button, with or without
// the focus in its field; a bar that shows no cancel button is left alone.
TEST_F(ViewTreeInputTest, EscapeEndsASearchAsItsCancelButtonDoes) {
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "typing in the bar" : "focus elsewhere");
        const auto screen = std::make_shared<UIViewController>();
        screen->view()->setFrame(window->bounds());
        window->addSubview(screen->view());
        const auto bar = std::make_shared<UISearchBar>();
        screen->view()->addSubview(bar);
        UISearchDisplayController search(bar, screen);
        // Touching the field is what begins the search. Its centre is in the field's own
        // coordinates and has to be converted, as the field sits inside the bar, which sits inside
        // the screen's view.
        tap(viewPointOnScreen(bar->searchField()->bounds().center(), *bar->searchField()));
        ASSERT_TRUE(search.isActive());
        input.insertText("王");
        // Comes after the typing, so that in both passes the bar holds 王 when escape arrives and
        // the check for empty text means something.
        if (!focused) bar->resignFirstResponder();
        input.editingKey(HostInput::EditingKey::escape, false);
        EXPECT_FALSE(search.isActive());
        EXPECT_EQ(bar->text(), "");
        EXPECT_FALSE(bar->showsCancelButton());
        // Each pass builds its own screen and bar; the old view must leave the window or it would
        // stay there beneath the next one.
        screen->view()->removeFromSuperview();
    }
}

// The picture picker's own page leads back whatever the desktop's dialog does: its bar's 返回
// and the Escape key both cancel, even while a field beneath was typing when it opened.
TEST_F(ViewTreeInputTest, ThePicturePickersPageLeadsBackByItsBackButtonAndByEscape) {
    const auto screen = std::make_shared<UIViewController>();
    window->setRootViewController(screen);
    const auto field = std::make_shared<UITextField>(makeRect(20, 400, 200, 30));
    screen->view()->addSubview(field);
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "返回");
        // The same field and screen serve both passes, so this also checks that the field can take
        // the focus again after the first picker has gone.
        ASSERT_TRUE(field->becomeFirstResponder());
        const auto picker = std::make_shared<UIImagePickerController>();
        picker->setTitle("头像修改");
        const auto delegate = std::make_shared<UIImagePickerControllerDelegate>();
        int cancels = 0;
        // Counts the cancel and dismisses the page itself, so the checks below cover both that the
        // delegate is told once and that its dismissal goes through.
        delegate->didCancel = [&](UIImagePickerController& shown) {
            ++cancels;
            shown.dismissViewControllerAnimated(true);
        };
        picker->setPickerDelegate(delegate);
        screen->presentViewController(picker, true);
        // Lets the animated presentation finish before the bar is read or tapped; the dismissal
        // gets the same second before its result is checked.
        advance(std::chrono::seconds(1));
        const auto& bar = *picker->navigationBar();
        EXPECT_EQ(bar.topItem()->title(), "头像修改");
        ASSERT_TRUE(bar.topItem()->leftBarButtonItem());
        EXPECT_EQ(bar.topItem()->leftBarButtonItem()->title(), "返回");
        input.insertText("x");
        EXPECT_EQ(field->text(), "") << "the field beneath takes no typing while the picker is shown";

        if (byEscape) {
            input.editingKey(HostInput::EditingKey::escape, false);
        } else {
            // The button's frame is relative to the bar, so the point is converted through the bar
            // to the screen.
            tap(viewPointOnScreen(bar.leftButtonFrame().center(), bar));
        }
        advance(std::chrono::seconds(1));
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_FALSE(picker->view()->superview());
    }
}

// A password's letters are never composed or offered as candidates beside its field: the input
// method hears of each move between a password's field and a plain one, and is off for the first.
TEST_F(ViewTreeInputTest, APasswordFieldIsHiddenFromTheInputMethodAndAPlainFieldKeepsIt) {
    const auto name = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    const auto password = std::make_shared<UITextField>(makeRect(20, 130, 200, 30));
    password->secureTextEntry = true;
    window->addSubview(name);
    window->addSubview(password);
    HostWindow hostWindow{input, [] {}};
    // Asks the window as Qt's input method would: the event carries the question, the window
    // writes its answer into it, and the value can be read as soon as sendEvent() returns.
    const auto ask = [&](Qt::InputMethodQuery what) {
        QInputMethodQueryEvent query(what);
        QCoreApplication::sendEvent(&hostWindow, &query);
        return query.value(what);
    };
    int fullUpdates = 0;  // the input method asked to read every property again
    const auto connection = QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::inputItemClipRectangleChanged,
                                             [&] { ++fullUpdates; });

    const Qt::InputMethodHints hidden = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    struct Case {
        std::shared_ptr<UITextField> field;
        bool enabled;
        Qt::InputMethodHints hints;
    };
    // Goes plain, password, plain, so that both directions of the change are seen. The last row
    // would fail if the password's hints stayed behind.
    for (const auto& c : {Case{name, true, Qt::ImhNone}, Case{password, false, hidden}, Case{name, true, Qt::ImhNone}}) {
        SCOPED_TRACE(c.field == password ? "password" : "name");
        ASSERT_TRUE(c.field->becomeFirstResponder());
        const int before = fullUpdates;
        // Called by hand after the focus has moved; the count taken just before it shows that one
        // call causes exactly one full update.
        hostWindow.updateInputMethod();
        EXPECT_EQ(fullUpdates, before + 1) << "the input method is told of the other kind of field";
        EXPECT_EQ(ask(Qt::ImEnabled).toBool(), c.enabled);
        EXPECT_EQ(ask(Qt::ImHints).toInt(), int(c.hints));
    }
    // The lambda refers to a local counter, while the application's input method outlives this
    // test, so the connection has to end here.
    QObject::disconnect(connection);
}

TEST_F(ViewTreeInputTest, TheCompositionIsShownAndReplacedByTheCommitAndANumberPadTakesDigitsOnly) {
    const auto field = std::make_shared<UITextField>(makeRect(20, 80, 200, 30));
    window->addSubview(field);
    EXPECT_EQ(input.textInput(), std::nullopt) << "nothing takes typing: no input method";
    ASSERT_TRUE(field->becomeFirstResponder());
    input.setMarkedText("ni");
    // Replaces the earlier "ni" and doesn't add to it: the field shows "nihao", all five letters
    // marked.
    input.setMarkedText("nihao");
    EXPECT_EQ(field->text(), "nihao");
    EXPECT_EQ(field->markedRange(), (TextRange{0, 5}));
    // Kept to compare with the caret after the commit, which must still be on the same line.
    const auto composing = input.textInput();
    ASSERT_TRUE(composing);
    input.insertText("你好");
    // The commit has already replaced the marked letters, so an empty composition must not take
    // any of 你好 away.
    input.setMarkedText("");
    EXPECT_EQ(field->text(), "你好");
    EXPECT_EQ(field->markedRange(), std::nullopt);

    // The caret's rectangle on the screen: in the field's line, after the text.
    const auto typing = input.textInput();
    ASSERT_TRUE(typing);
    EXPECT_FALSE(typing->digitsOnly);
    EXPECT_GT(typing->caret.minX(), 20);
    // The field runs from y 80 to 110 and starts at x 20, so these limits hold only if the caret
    // is given in screen coordinates and not in the field's own.
    EXPECT_GE(typing->caret.minY(), 80);
    EXPECT_LE(typing->caret.maxY(), 110);
    EXPECT_EQ(typing->caret.minY(), composing->caret.minY());

    field->keyboardType = UITextField::KeyboardType::numberPad;
    field->setText("");
    EXPECT_TRUE(input.textInput()->digitsOnly);
    // The number pad filters compositions as well as commits: "ni" leaves nothing, and 你1好2 keeps
    // only its digits, giving "12".
    input.setMarkedText("ni");
    input.insertText("你1好2");
    EXPECT_EQ(field->text(), "12");
}

}  // namespace
}  // namespace quenta::test
