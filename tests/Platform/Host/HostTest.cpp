#include <QCloseEvent>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <xcb/xproto.h>
#include <cstdlib>

#include "Platform/Host/Host.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/Platform/Host/RecordedInput.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

// A view that counts how often it is drawn.
class CountingView : public UIView {
public:
    using UIView::UIView;
    mutable int draws = 0;

protected:
    void drawContent(Canvas&) const override { ++draws; }
};

class HostTest : public QtScreenTest {
protected:
    HostTest() {
        window->addSubview(top);
        window->addSubview(bottom);
        window->makeKeyAndVisible();
        host.window().resize(640, 1136);
        host.window().show();
        QCoreApplication::processEvents();
        repaint();  // the first frame
        top->draws = bottom->draws = 0;
    }

    // One wait of the main loop: the host asks for what was marked, and Qt delivers the repaint
    // at once instead of on its update timer.
    void repaint() {
        host.repaintChanges();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&host.window(), &request);
    }

    RecordedInput input;
    int closes = 0;
    Host host{input, [this] { ++closes; }};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(Rect{{0, 0}, HostWindow::kScreen});
    std::shared_ptr<CountingView> top = std::make_shared<CountingView>(makeRect(0, 0, 320, 50));
    std::shared_ptr<CountingView> bottom = std::make_shared<CountingView>(makeRect(0, 400, 320, 50));
};

TEST_F(HostTest, OnlyAMarkedChangeIsRepaintedAndOnlyWhereItIs) {
    repaint();
    EXPECT_EQ(top->draws + bottom->draws, 0) << "an unchanged turn repaints nothing";

    top->setBackgroundColor(UIColor::rgba(1, 0, 0));
    repaint();
    EXPECT_EQ(top->draws, 1);
    EXPECT_EQ(bottom->draws, 0) << "outside the changed area";

    repaint();
    EXPECT_EQ(top->draws, 1) << "the mark was taken";

    bottom->setNeedsLayout();  // a layout that moves nothing draws nothing
    repaint();
    EXPECT_EQ(bottom->draws, 0);
}

// A view whose layout places its subview at the bottom of the screen.
class PlacingView : public UIView {
public:
    using UIView::UIView;
    std::shared_ptr<UIView> placed = std::make_shared<UIView>();
    void layoutSubviews() override { placed->setFrame(makeRect(0, 500, 100, 20)); }
};

TEST_F(HostTest, WindowsAreLaidOutBeforeTheRepaint) {
    auto placing = std::make_shared<PlacingView>(makeRect(0, 0, 320, 568));
    placing->addSubview(placing->placed);
    window->addSubview(placing);
    repaint();
    EXPECT_EQ(placing->placed->frame(), makeRect(0, 500, 100, 20));
}

TEST_F(HostTest, TheDesksKeyboardCoversNothingOfTheScreen) {
    EXPECT_EQ(UIKeyboard::shared().kind(), UIKeyboard::Kind::hardware);
    EXPECT_EQ(UIKeyboard::coveredHeight(), 0);
}

// With no program on the path to open them (and no browser named), a link or a file is not
// opened and the person is told so; an address its screen answers for itself gets no toast.
TEST_F(HostTest, ALinkOrFileTheDesktopCannotOpenIsToldWithAToast) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* browser = std::getenv("BROWSER");
    const std::string namedBrowser = browser ? browser : "";
    setenv("PATH", "/nonexistent", 1);
    unsetenv("BROWSER");
    const struct {
        const char* url;
        std::string toast;
    } cases[] = {
        {"http://127.0.0.1:9/help.html", Host::kUnopenedLinkText},
        {"https://127.0.0.1:9/", Host::kUnopenedLinkText},
        {"file:///tmp/quenta-nothing.docx", Host::kNoProgramForFileText},
        {"tel://4001234567", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.url);
        UIToastView::dismissAll();
        EXPECT_FALSE(UIApplication::sharedApplication().openURL(each.url));
        const auto toasts = UIToastView::visibleToasts();
        EXPECT_EQ(toasts.empty() ? "" : toasts.back()->text(), each.toast);
    }
    setenv("PATH", path.c_str(), 1);
    if (browser) setenv("BROWSER", namedBrowser.c_str(), 1);
    UIToastView::dismissAll();
}

TEST_F(HostTest, AnAlertShownOverTheWindowRepaintsTheScreen) {
    auto alert = std::make_shared<UIAlertView>("标题", "", std::weak_ptr<UIAlertViewDelegate>{}, "好", std::vector<std::string>{});
    alert->show();
    repaint();
    EXPECT_EQ(top->draws, 1);
    EXPECT_EQ(bottom->draws, 1);
}

// Notes, on termination, whether the window's owner had heard of the closing yet.
class TerminationRecorder : public UIApplicationDelegate {
public:
    explicit TerminationRecorder(const int& closes) : closes_(closes) {}
    void applicationWillTerminate(UIApplication&) override { closesSeenOnTermination.push_back(closes_); }
    std::vector<int> closesSeenOnTermination;

private:
    const int& closes_;
};

TEST_F(HostTest, ClosingTheWindowTerminatesTheApplicationThenStopsTheLoop) {
    auto delegate = std::make_shared<TerminationRecorder>(closes);
    auto& application = UIApplication::sharedApplication();
    application.setDelegate(delegate);
    application.launch();
    RunLoop::main().post([this] {
        QCloseEvent event;
        QCoreApplication::sendEvent(&host.window(), &event);
    });
    RunLoop::main().run();  // returns once the closing stops it
    EXPECT_EQ(delegate->closesSeenOnTermination, std::vector<int>{0}) << "terminated once, before the owner heard";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(application.applicationState(), UIApplication::State::inactive);
}

// The window goes (the person closes it, or the display server destroys it) while a question
// waits for its answer in a nested loop: the wait ends and so does the main loop.
TEST_F(HostTest, TheWindowGoingDuringAModalWaitEndsTheWaitAndTheLoop) {
    const struct {
        const char* name;
        std::function<void(HostWindow&)> close;
    } roads[] = {
        {"the person closes it",
         [](HostWindow& shown) {
             QCloseEvent event;
             QCoreApplication::sendEvent(&shown, &event);
         }},
        {"the display server destroys it",
         [](HostWindow& shown) {
             xcb_destroy_notify_event_t event{};
             event.response_type = XCB_DESTROY_NOTIFY;
             event.event = event.window = static_cast<xcb_window_t>(shown.winId());
             qintptr result = 0;
             QAbstractEventDispatcher::instance()->filterNativeEvent(DestroyedWindowWatch::kX11EventType, &event, &result);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        RecordedInput input;
        int closed = 0;
        Host shown(input, [&] { ++closed; });
        shown.window().show();
        bool waitEnded = false;
        RunLoop::main().post([&] {
            RunLoop::main().post([&] { road.close(shown.window()); });
            waitEnded = !RunLoop::main().runUntil([] { return false; });  // the question never answered
        });
        RunLoop::main().run();  // returns once the closing stops it
        EXPECT_TRUE(waitEnded);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
}  // namespace quenta::test
