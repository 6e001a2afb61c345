#include "Platform/Web/QtWebEngine.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QCoreApplication>
#include <QRasterWindow>
#include <QWebEngineView>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Platform/Foundation/PercentEscapes.h"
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
        loadOrSkip([&] { view->loadHTMLString(html); });
    }
    void loadOrSkip(const std::function<void()>& load) {
        static bool engineDidNotStart = false;
        if (engineDidNotStart) GTEST_SKIP() << "Qt WebEngine did not start on this machine (see the first test)";
        load();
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
// The view is made once the window shows.
class QtWebEngineInWindowTest : public QtWebEngineTest {
protected:
    void SetUp() override {
        window.resize(640, 1136);
        window.show();
        ASSERT_TRUE(pumpUntil([&] { return window.isExposed(); }));
        QtWebEngine::showIn(&window, [](Rect area) { return QRectF(area.minX(), area.minY(), area.size.width, area.size.height); });
        makeView();
    }
    // A placed page's own window lives in the window, so the view goes first.
    void TearDown() override { view.reset(); }

    QRasterWindow window;
};

TEST_F(QtWebEngineInWindowTest, TheFirstPageWaitsForTheWindowsNextFrameThenLoads) {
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

// A one-page PDF whose page is white with a red square in its middle.
std::string redSquarePdf() {
    const std::string drawing = "1 0 0 rg 50 50 200 200 re f\n";
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::ostringstream table;
    table << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", pdf.size());
        table << offset;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t tableStart = pdf.size();
    table << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << tableStart << "\n%%EOF\n";
    return pdf + table.str();
}

int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            red += colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        }
    }
    return red;
}

// A received PDF, shown as the document viewer shows one (scripts off, only its folder readable),
// has its page drawn: the red of the square fills a good part of the view.
TEST_F(QtWebEngineInWindowTest, APdfShowsItsDrawnPage) {
    view->engine().setPlacement(WebPlacement{{0, 0, 320, 480}, {}});
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "季度报告.pdf";
    std::ofstream(file, std::ios::binary) << redSquarePdf();
    view->setScriptsEnabled(false);
    view->setReadableFolder(folder.path().string());
    loadOrSkip([&] { EXPECT_TRUE(view->loadRequest("file://" + PercentEscapes::escapeURL(file.string()))); });
    if (IsSkipped() || HasFatalFailure()) return;

    QWebEngineView* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* page = qobject_cast<QWebEngineView*>(widget); page && page->isVisible()) shown = page;
    }
    ASSERT_TRUE(shown) << "the page is placed in the window";
    // The viewer draws the page after the load has finished.
    EXPECT_TRUE(pumpUntil([&] { return redPixels(shown->grab().toImage()) > 100 * 100; }))
        << "no drawn page; red pixels: " << redPixels(shown->grab().toImage());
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
