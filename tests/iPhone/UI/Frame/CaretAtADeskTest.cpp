/*
 * Checks text inputs against what is really drawn on the screen. One case compares the caret
 * rectangle that the window reports with the pixels that change when the caret blinks; the other
 * counts the placeholder's pixels while a composition starts, is given up and is committed. Both
 * walk a table of screens, and each screen is opened, given time to settle, examined and unwound
 * to the root before the next. The caret's phase, the keyboard's kind and the focused view are
 * shared state, so the helpers put them back or clear them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QImage>
#include <QPainter>

#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/Host/HostWindow.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/TextCaret.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "iPhone/UI/Activity/HVUIExportFavController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartCommentController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Activity/HVUIStartWeiboController.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/ContacterTextDataViewController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/CreateNewMemberViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "iPhone/UI/Login/HVResetPassword.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// The window at a desk over the signed-in screens: Qt's offscreen platform under the window, the
// desk's keyboard, typing and composing through the window's input method events, and the screens
// drawn without fonts to find the caret.
class CaretAtADeskTest : public MicroblogScreenFixture {
protected:
    CaretAtADeskTest() {
        // Qt reads this variable when the application object is created, so it has to be set
        // before ensureGuiApplication.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureGuiApplication();
        // The kind belongs to the shared keyboard and outlives the fixture, which is why the
        // destructor sets it back to the on-screen one.
        UIKeyboard::shared().setKind(UIKeyboard::Kind::hardware);
        hostWindow = std::make_unique<HostWindow>(input, [] {});
        // At 2 pixels a point this is 320 by 568 points.
        hostWindow->resize(640, 1136);
    }
    ~CaretAtADeskTest() override { UIKeyboard::shared().setKind(UIKeyboard::Kind::onScreen); }

    // The caret rectangle the window hands the input method, in screen points (2 pixels a point).
    Rect toldToTheInputMethod() {
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        // sendEvent delivers before it returns, so the answer is already in the query on the next
        // line.
        QCoreApplication::sendEvent(hostWindow.get(), &query);
        const QRectF told = query.value(Qt::ImCursorRectangle).toRectF();
        return {{told.x() / 2, told.y() / 2}, {told.width() / 2, told.height() / 2}};
    }
    // Draws the windows in their order into one bitmap at 2 pixels a point, so later windows cover
    // earlier ones.
    static Bitmap drawnScreen() {
        GraphicsContext context(HostWindow::kScreen, 2);
        for (const auto& shown : UIWindow::windows()) shown->renderInSuperview(context);
        return context.bitmap();
    }
    // Where the caret is drawn: the pixels that differ between the screen with the caret on and off.
    static std::optional<Rect> drawnCaret() {
        // Brings the caret to its visible phase first, so the first picture is the one with the
        // caret. The two blinks that follow turn it off for the second picture and on again for
        // whoever comes next.
        if (!TextCaret::isOn()) TextCaret::blink();
        const Bitmap on = drawnScreen();
        TextCaret::blink();
        const Bitmap off = drawnScreen();
        TextCaret::blink();
        // The bounds start inside out, so the first differing pixel sets all four. If right is
        // still below zero at the end, no pixel differed.
        int left = on.width, top = on.height, right = -1, bottom = -1;
        for (int y = 0; y < on.height; ++y) {
            for (int x = 0; x < on.width; ++x) {
                // Compares the four bytes of a pixel at once, so a change in any channel counts.
                if (std::memcmp(on.pixel(x, y), off.pixel(x, y), 4) == 0) continue;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return std::nullopt;
        // The right and bottom pixels belong to the caret, hence the added 1. Differences from 40
        // to 43 across and from 100 to 135 down give a caret at 20, 50 that is 2 points wide and
        // 18 high.
        return Rect{{left / 2.0, top / 2.0}, {(right + 1 - left) / 2.0, (bottom + 1 - top) / 2.0}};
    }
    // Compares the left, top and bottom edges with a tolerance of 2 points; the right edge is left
    // out, so the two widths may differ. With no caret drawn there is nothing to compare, and the
    // helper ends with a failure.
    void expectToldAtTheDrawnCaret() {
        const auto drawn = drawnCaret();
        ASSERT_TRUE(drawn) << "no caret drawn";
        const Rect told = toldToTheInputMethod();
        EXPECT_NEAR(told.minX(), drawn->minX(), 2);
        EXPECT_NEAR(told.minY(), drawn->minY(), 2);
        EXPECT_NEAR(told.maxY(), drawn->maxY(), 2);
    }
    // The input method's composition, as the window receives it.
    void compose(const std::string& preedit) {
        // The event carries the whole composition, not an addition to it, so an empty string takes
        // the composition away.
        QInputMethodEvent event(QString::fromStdString(preedit), {});
        QCoreApplication::sendEvent(hostWindow.get(), &event);
    }

    // The grey pixels of the text drawn where the placeholder's label lies, as the window paints it.
    static int placeholderPixels(const UILabel& placeholder) {
        QImage image(static_cast<int>(HostWindow::kScreen.width * 2), static_cast<int>(HostWindow::kScreen.height * 2),
                     QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled first. White also stays above the
        // limit of 240 used below and is never counted as text.
        image.fill(Qt::white);
        QPainter painter(&image);
        ViewRenderer::paintWindows(painter, 2);
        // Painting has to be finished before the image is read.
        painter.end();
        // The label's corner is taken to screen points and the loops below run over it in pixels.
        // A label at 10, 80 of 100 by 20 points covers the columns 20 to 219 and the rows 160 to
        // 199. The range is not clipped, so the label has to lie within the screen.
        const Point origin = viewPointOnScreen({0, 0}, placeholder);
        const Size size = placeholder.bounds().size;
        int grey = 0;
        for (int y = static_cast<int>(origin.y * 2); y < static_cast<int>((origin.y + size.height) * 2); ++y) {
            for (int x = static_cast<int>(origin.x * 2); x < static_cast<int>((origin.x + size.width) * 2); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Grey means that neighbouring channels differ by at most 2. A pixel of 170, 170,
                // 170 counts; one of 200, 120, 120 is coloured and does not, and one of 250, 250,
                // 250 is too light.
                const bool neutral = std::abs(pixel.red() - pixel.green()) <= 2 && std::abs(pixel.green() - pixel.blue()) <= 2;
                if (neutral && pixel.red() < 240) ++grey;
            }
        }
        return grey;
    }

    // The text inputs of the shown screen that lie within it.
    static std::vector<std::shared_ptr<UIView>> shownTextInputs(const std::shared_ptr<UIView>& root) {
        std::vector<std::shared_ptr<UIView>> inputs;
        // A std::function held by name lets the lambda call itself for the subviews.
        const std::function<void(const std::shared_ptr<UIView>&)> collect = [&](const std::shared_ptr<UIView>& view) {
            // A hidden view or one that takes no touches rules out everything beneath it too,
            // since none of that can be tapped.
            if (view->isHidden() || !view->isUserInteractionEnabled()) return;
            const auto field = std::dynamic_pointer_cast<UITextField>(view);
            const auto text = std::dynamic_pointer_cast<UITextView>(view);
            if ((field && field->isEnabled()) || (text && text->isEditable())) {
                const Point origin = viewPointOnScreen({0, 0}, *view);
                // Only the vertical extent is checked, and an input that is cut off at the top or
                // the bottom is left out.
                if (origin.y >= 0 && origin.y + view->bounds().size.height <= HostWindow::kScreen.height) inputs.push_back(view);
                // The search does not go into an input's own subviews, whether or not the input
                // was taken.
                return;
            }
            for (const auto& subview : view->subviews()) collect(subview);
        };
        collect(root);
        return inputs;
    }
    // Each text input of the screen on top, tapped and typed into as a person does: the rectangle
    // told to the input method lies on the caret drawn.
    void expectEveryInputToldAtItsCaret(const char* screen) {
        SCOPED_TRACE(screen);
        // Lets the screen finish sliding in; positions read during the transition would not be the
        // ones tapped.
        advance(1s);
        window->layoutIfNeeded();  // as the window does before it draws
        // The list is made once, before typing starts. Its shared pointers keep the inputs alive
        // even if typing changes the view tree.
        const auto inputs = shownTextInputs(window);
        int typedInto = 0;
        for (const auto& shown : inputs) {
            SCOPED_TRACE(shown->frame().origin.y);
            // An input that its screen has already focused is typed into without a tap.
            if (!shown->isFirstResponder()) driver().tap(*shown);
            if (!shown->isFirstResponder()) continue;  // a field that opens a chooser instead
            input.insertText("Lin8");
            // Gives movement set off by the typing time to end, so that the drawn caret and the
            // reported one are read from a screen at rest.
            advance(1s);
            expectToldAtTheDrawnCaret();
            ++typedInto;
        }
        // Inputs that do not take the focus are skipped above, so without this check a screen on
        // which all of them were skipped would pass unexamined.
        EXPECT_GT(typedInto, 0) << "no text input takes typing";
    }
    void backToTheList() {
        // The focus is given up while its screen is still in place, so that the next screen does
        // not start with a responder from this one.
        if (const auto responder = UIView::currentFirstResponder()) responder->resignFirstResponder();
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    template <class Screen>
    void pushed(std::shared_ptr<Screen> screen) {
        // The flag is read when the controller is pushed, so it is set first.
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
    }
    std::shared_ptr<HVUIStartWeiboController> openPostComposer() {
        const auto home = openHome();
        passLoadingTimes();
        home->pushToCreateWeiboController();
        advance(1s);
        // Gives null when the controller on top is of another type.
        return std::dynamic_pointer_cast<HVUIStartWeiboController>(topController());
    }

    // Declared before the window that is built on it, so it is destroyed after the window.
    ViewTreeInput input;
    std::unique_ptr<HostWindow> hostWindow;
};

// The candidate window stands at the caret: on every screen that takes typed text, each text input
// a person taps and types into tells the input method the rectangle of the caret drawn. Fields
// focused as their screen slides in (新建群's name, the composers) and the picker's search, whose
// list slides up while searching, are among them.
TEST_F(CaretAtADeskTest, EveryTextInputTellsTheInputMethodWhereItsCaretIsDrawn) {
    // A row's open function leaves the screen to be examined on top; the loop then examines
    // whatever is shown.
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    // The post has to exist before the comment composer is opened for it; the row below captures
    // its id.
    const int64_t post = addPost(kColleague, "帖子");
    const Screen screens[] = {
        {"验证手机号", [&] { pushed(std::make_shared<HVGetCheckCode>()); }},
        {"登录", [&] { pushed(std::make_shared<HVLogin>(kMobile)); }},
        {"注册", [&] { pushed(std::make_shared<HVRegister>(kMobile)); }},
        {"找回密码", [&] { pushed(std::make_shared<HVResetPassword>(kMobile)); }},
        {"修改密码", [&] { pushed(std::make_shared<HVChangePasswordController>()); }},
        {"会话列表's search", [&] { pushed(std::make_shared<GroupListViewController>()); }},
        {"the group conversation's input bar",
         [&] {
             auto chat = std::make_shared<HVUIGroupChatDetailController>();
             chat->setMsgGroup(cachedGroup());
             pushed(chat);
         }},
        {"新建群's name and the picker's search",
         [&] {
             auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
             creation->setHidesBottomBarWhenPushed(true);
             // Pushed with animation, so that the name field gets its focus while the screen is
             // still moving.
             navigation->pushViewController(creation, true);
             // This row covers two screens. The name field is examined here, and the tap on the
             // member row then opens the picker, which the loop examines under the row's own name.
             expectEveryInputToldAtItsCaret("新建群");
             ASSERT_TRUE(driver().tap(*creation->addMemberRow()));
         }},
        {"群名称's editor",
         [&] {
             auto editor = std::make_shared<HVUISettingsTextViewController>();
             // What is edited and for which group are both set before the push, so the editor has
             // them when it appears.
             editor->setType(HVUISettingsTextViewController::kGroupName);
             editor->setMsgGroup(cachedGroup());
             navigation->pushViewController(editor, true);
         }},
        {"the place picker's search", [&] { pushed(MapViewController::initWithDelegate({})); }},
        {"编辑群内显示资料", [&] { pushed(std::make_shared<HVUIGroupMemberTagController>()); }},
        {"电话会议", [&] { pushed(std::make_shared<HVUICreateAudioConferenceViewController>()); }},
        {"新建联系人", [&] { pushed(std::make_shared<CreateNewMemberViewController>()); }},
        {"编辑联系人", [&] { pushed(std::make_shared<ContacterUpdateViewController>()); }},
        {"个性签名", [&] { pushed(std::make_shared<ContacterTextDataViewController>()); }},
        {"意见反馈", [&] { pushed(std::make_shared<HVMoreFeedback>()); }},
        {"导出存档", [&] { pushed(std::make_shared<HVUIExportFavController>()); }},
        {"the post composer", [&] { ASSERT_TRUE(openPostComposer()); }},
        {"the comment composer", [&] { pushed(HVUIStartCommentController::initWithId(post, 0)); }},
        {"the activity composer",
         [&] {
             auto composer = HVUIStartActivityViewController::initWithType(2);
             // The group is set before the push, as the composer is opened for one group.
             composer->setQunId(group);
             pushed(composer);
         }},
        {"the survey composer", [&] { pushed(HVUIStartSurveyController::initWithQunId(group)); }},
        {"组织登录", [&] { pushed(std::make_shared<HVUIOrgLoginCheckController>()); }},
        {"组织注册",
         [&] {
             auto registration = std::make_shared<HVUIOrgRegisterController>();
             registration->setOrg(std::make_shared<HVModelOrganizaion>());
             pushed(registration);
         }},
        {"组织密码", [&] { pushed(std::make_shared<HVUIOrgModifyPassword>()); }},
        {"部门编辑", [&] { pushed(std::make_shared<HVUIOrgStructEditDetailController>()); }},
        {"成员编辑", [&] { pushed(std::make_shared<HVUIModifyOrgMemberController>()); }},
    };
    // The rows share one navigation stack, so each must be unwound before the next opens. A failed
    // check does not end the loop, and the remaining screens are still examined.
    for (const auto& screen : screens) {
        screen.open();
        expectEveryInputToldAtItsCaret(screen.name);
        backToTheList();
    }
}

// The text being composed is part of the text: the grey placeholder of a composer hides while the
// input method composes, shows again when the composition is given up, and stays hidden once the
// composition is committed.
TEST_F(CaretAtADeskTest, APlaceholderHidesWhileATextIsComposed) {
    // Opening gives back the edit view whose placeholder is measured, so the loop needs to know
    // nothing of the composer around it.
    struct Composer {
        const char* name;
        std::function<std::shared_ptr<HVRichTextEditView>()> open;
    };
    const int64_t post = addPost(kColleague, "帖子");
    const Composer composers[] = {
        {"the post composer", [&] { return openPostComposer()->textView(); }},
        {"the comment composer",
         [&] {
             auto composer = HVUIStartCommentController::initWithId(post, 0);
             pushed(composer);
             return composer->textView();
         }},
        {"the activity composer",
         [&] {
             auto composer = HVUIStartActivityViewController::initWithType(2);
             composer->setQunId(group);
             pushed(composer);
             return composer->activityEditText();
         }},
    };
    for (const auto& composer : composers) {
        SCOPED_TRACE(composer.name);
        const auto text = composer.open();
        advance(1s);
        // The tap goes to the inner text view, which takes the typing, while the focus is asked of
        // the edit view around it.
        if (!text->isResponder()) driver().tap(*text->textViewContent());
        ASSERT_TRUE(text->isResponder());
        // A reference, so the later checks see the label's current state and not a copy.
        const auto& placeholder = *text->placeholderLabel();
        // Also shows that the pixel count can see this placeholder at all; without it the zero
        // expected below would prove nothing.
        EXPECT_GT(placeholderPixels(placeholder), 0) << "the placeholder shows while nothing is typed";

        compose("ni");
        EXPECT_TRUE(placeholder.isHidden());
        // The flag and the painted result are checked separately, since text drawn in spite of the
        // flag would be seen only in the pixels.
        EXPECT_EQ(placeholderPixels(placeholder), 0) << "the composition is drawn alone";
        compose("");
        EXPECT_FALSE(placeholder.isHidden()) << "a composition given up leaves the text empty";
        // Composes again so that the commit meets an open composition. The text afterwards must be
        // the committed character alone, with nothing left of the letters ni.
        compose("ni");
        // A default event has an empty composition, so with a commit string added it ends the
        // composition and inserts the text in one step.
        QInputMethodEvent commit;
        commit.setCommitString("你");
        QCoreApplication::sendEvent(hostWindow.get(), &commit);
        EXPECT_EQ(text->textViewContent()->text(), "你");
        EXPECT_TRUE(placeholder.isHidden());
        // The next composer must find neither this focus nor this screen, or its own placeholder
        // would be measured under the wrong conditions.
        backToTheList();
    }
}

}  // namespace
}  // namespace quenta::test
