#include "Platform/Web/QtWebEngine.h"

#include <chrono>
#include <cstdlib>

#include <QCoreApplication>
#include <QRasterWindow>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIWebView.h"
#include "tests/support/QtScreenTest.h"

namespace quenta {
namespace {

// The real engine, offscreen. It runs as the super user without a GPU here, so its sandbox is
// turned off for the test (never by the program).
class QtWebEngineTest : public test::QtScreenTest {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);  // prepare() makes the application
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
        QtWebEngine::prepare();
    }
    QtWebEngineTest() { QtWebEngine::install(); }
    void SetUp() override { makeView(); }
    ~QtWebEngineTest() override {
        QtWebEngine::showIn(nullptr, {});
        setWebEngineFactory(nullptr);
    }
    void makeView() {
        view = std::make_shared<UIWebView>();
        view->setDelegate(log);
    }

    struct LoadLog : UIWebViewDelegate {
        int finished = 0;
        int failed = 0;
        void webViewDidFinishLoad(UIWebView&) override { ++finished; }
        void didFailLoadWithError(UIWebView&) override { ++failed; }
    };

    // Runs Qt's events (the engine's processes answer there) until the condition holds or the
    // engine has had a minute; the engine is another process, so only real time can wait for it.
    static bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }
    // Loads the page; skips the test, saying why, when the engine does not start here.
    // Once the engine did not start, the other tests skip at once.
    void loadOrSkip(const std::string& html) {
        static bool engineDidNotStart = false;
        if (engineDidNotStart) GTEST_SKIP() << "Qt WebEngine did not start on this machine (see the first test)";
        view->loadHTMLString(html);
        if (!pumpUntil([this] { return log->finished + log->failed > 0; })) {
            engineDidNotStart = true;
            GTEST_SKIP() << "Qt WebEngine did not load a page within a minute on this machine "
                            "(its processes could not start offscreen)";
        }
        ASSERT_EQ(log->failed, 0);
    }

    std::shared_ptr<LoadLog> log = std::make_shared<LoadLog>();
    std::shared_ptr<UIWebView> view;  // made once the engine is installed
};

TEST_F(QtWebEngineTest, APageScriptAlertReachesThePlatformAlertAndTheTitleCanBeRead) {
    loadOrSkip("<html><head><meta charset=\"UTF-8\"><title>调查问卷</title></head>"
               "<body><p>中文</p><script>alert('提交成功')</script></body></html>");
    if (IsSkipped()) return;
    ASSERT_TRUE(pumpUntil([] { return !UIAlertView::visibleAlerts().empty(); })) << "the alert never came";
    const auto alert = UIAlertView::visibleAlerts().back();
    EXPECT_EQ(alert->message(), "提交成功");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"知道了"});

    auto title = std::make_shared<std::string>(), charset = std::make_shared<std::string>();
    view->evaluateJavaScript("document.title", [title](std::string text) { *title = std::move(text); });
    view->evaluateJavaScript("document.charset", [charset](std::string text) { *charset = std::move(text); });
    ASSERT_TRUE(pumpUntil([&] { return !title->empty() && !charset->empty(); }));
    EXPECT_EQ(*title, "调查问卷");
    EXPECT_EQ(*charset, "UTF-8");
}

TEST_F(QtWebEngineTest, WithScriptsOffAPageRaisesNoAlertAndCannotLeadToALocalFile) {
    view->setScriptsEnabled(false);
    loadOrSkip("<html><body><script>alert('no')</script><p>text</p></body></html>");
    if (IsSkipped()) return;
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // The page's own navigation to a local file is refused: the load ends, the page stays.
    view->setScriptsEnabled(true);
    log->finished = log->failed = 0;
    view->loadHTMLString("<html><head><title>start</title></head>"
                         "<body><script>location.href = 'file:///etc/hostname'</script></body></html>");
    ASSERT_TRUE(pumpUntil([this] { return log->finished + log->failed >= 1; })) << "the page's load ends";
    auto address = std::make_shared<std::string>();
    view->evaluateJavaScript("location.href", [address](std::string href) { *address = std::move(href); });
    ASSERT_TRUE(pumpUntil([&] { return !address->empty(); }));
    EXPECT_EQ(address->rfind("file:", 0), std::string::npos) << *address;
}

// In a window the engine starts for the first page only after the window's next frame, so the
// screen that asks for the page (its spinner) is shown first; the load asked for meanwhile goes.
class QtWebEngineInWindowTest : public QtWebEngineTest {
protected:
    void SetUp() override {}
};

TEST_F(QtWebEngineInWindowTest, TheFirstPageWaitsForTheWindowsNextFrameThenLoads) {
    QRasterWindow window;
    window.resize(640, 1136);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.isExposed(); }));
    QtWebEngine::showIn(&window, [](Rect area) { return QRectF(area.minX(), area.minY(), area.size.width, area.size.height); });
    makeView();
    const auto& engine = dynamic_cast<const QtWebEngine&>(view->engine());
    view->loadHTMLString("<html><body><p>帮助</p></body></html>");
    EXPECT_FALSE(engine.hasPage()) << "nothing holds the main thread before the frame";
    EXPECT_EQ(log->finished + log->failed, 0);

    QEvent frame(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &frame);
    EXPECT_FALSE(engine.hasPage()) << "not while the frame is painted";
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine.hasPage());
    if (!pumpUntil([this] { return log->finished + log->failed > 0; })) GTEST_SKIP() << "Qt WebEngine did not start here";
    EXPECT_EQ(log->finished, 1);

    const auto later = std::make_shared<UIWebView>();
    EXPECT_TRUE(dynamic_cast<const QtWebEngine&>(later->engine()).hasPage()) << "once started, pages are made at once";
}

TEST_F(QtWebEngineTest, AsTheSuperUserTheReasonNamesTheSwitchThatAllowsTheEngine) {
    if (geteuid() != 0) GTEST_SKIP() << "only the super user's engine is refused";
    const std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto refused = QtWebEngine::startProblem();
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("QTWEBENGINE_DISABLE_SANDBOX=1"), std::string::npos) << *refused;
    EXPECT_EQ(QtWebEngine::startProblem(), std::nullopt);
}

}  // namespace
}  // namespace quenta
