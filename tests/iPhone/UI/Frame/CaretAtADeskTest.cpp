#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QInputMethodQueryEvent>

#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Host/HostWindow.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/TextCaret.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UISearchBar.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// The window at a desk over the group screens: Qt's offscreen platform under the window, the
// desk's keyboard, and the screens drawn without fonts to find the caret.
class CaretAtADeskTest : public GroupScreenFixture {
protected:
    CaretAtADeskTest() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureGuiApplication();
        UIKeyboard::shared().setKind(UIKeyboard::Kind::hardware);
        hostWindow = std::make_unique<HostWindow>(input, [] {});
        hostWindow->resize(640, 1136);
    }
    ~CaretAtADeskTest() override { UIKeyboard::shared().setKind(UIKeyboard::Kind::onScreen); }

    // The caret rectangle the window hands the input method, in screen points (2 pixels a point).
    Rect toldToTheInputMethod() {
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QCoreApplication::sendEvent(hostWindow.get(), &query);
        const QRectF told = query.value(Qt::ImCursorRectangle).toRectF();
        return {{told.x() / 2, told.y() / 2}, {told.width() / 2, told.height() / 2}};
    }
    static Bitmap drawnScreen() {
        GraphicsContext context(HostWindow::kScreen, 2);
        for (const auto& shown : UIWindow::windows()) shown->renderInSuperview(context);
        return context.bitmap();
    }
    // Where the caret is drawn: the pixels that differ between the screen with the caret on and off.
    static std::optional<Rect> drawnCaret() {
        if (!TextCaret::isOn()) TextCaret::blink();
        const Bitmap on = drawnScreen();
        TextCaret::blink();
        const Bitmap off = drawnScreen();
        TextCaret::blink();
        int left = on.width, top = on.height, right = -1, bottom = -1;
        for (int y = 0; y < on.height; ++y) {
            for (int x = 0; x < on.width; ++x) {
                if (std::memcmp(on.pixel(x, y), off.pixel(x, y), 4) == 0) continue;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return std::nullopt;
        return Rect{{left / 2.0, top / 2.0}, {(right + 1 - left) / 2.0, (bottom + 1 - top) / 2.0}};
    }
    void expectToldAtTheDrawnCaret(const char* field) {
        SCOPED_TRACE(field);
        const auto drawn = drawnCaret();
        ASSERT_TRUE(drawn) << "no caret drawn";
        const Rect told = toldToTheInputMethod();
        EXPECT_NEAR(told.minX(), drawn->minX(), 2);
        EXPECT_NEAR(told.minY(), drawn->minY(), 2);
        EXPECT_NEAR(told.maxY(), drawn->maxY(), 2);
    }

    ViewTreeInput input;
    std::unique_ptr<HostWindow> hostWindow;
};

// The candidate window stands at the caret: the rectangle the window hands the input method lies
// on the caret drawn, in fields that are focused as their screen slides in (新建群's name, 群名称's
// editor) and in the picker's search, whose list slides up while searching.
TEST_F(CaretAtADeskTest, TheInputMethodIsToldWhereTheCaretIsDrawn) {
    auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
    creation->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(creation, true);
    advance(1s);
    expectToldAtTheDrawnCaret("新建群's name");

    ASSERT_TRUE(driver().tap(*creation->addMemberRow()));
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(chooser);
    std::shared_ptr<UISearchBar> search;
    for (const auto& bar : findViews<UISearchBar>(chooser->view())) {
        if (bar->isDescendantOfView(window.get())) search = bar;
    }
    ASSERT_TRUE(search);
    ASSERT_TRUE(driver().tap(*search->searchField()));
    driver().typeText(*search->searchField(), "Lin");
    advance(1s);
    expectToldAtTheDrawnCaret("the picker's search");

    navigation->popViewControllerAnimated(true);
    advance(1s);
    auto editor = std::make_shared<HVUISettingsTextViewController>();
    editor->setType(HVUISettingsTextViewController::kGroupName);
    editor->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(makeGroup(kMobile, {person(kPeer, "甲")}))));
    navigation->pushViewController(editor, true);
    advance(1s);
    expectToldAtTheDrawnCaret("群名称's editor");
}

}  // namespace
}  // namespace quenta::test
