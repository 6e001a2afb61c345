/*
 * Checks what a web view lets through to its engine and what it shows for it: addresses, history,
 * script alerts and results, and where the page lies on the screen. A recording engine takes the
 * place of a real browser, so the tests play the page's part by finishing loads, following links
 * and raising alerts through `engine()`, then read back what arrived. The engine factory is shared
 * by all web views, so the fixture resets it after each test.
 */
#include "Platform/UIKit/UIWebView.h"

#include <gtest/gtest.h>

#include "Platform/UIKit/RecordingWebEngine.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// Keeps the load callbacks in the order they came, so a test can check the sequence and not just
// the count.
struct LoadLog : UIWebViewDelegate {
    std::vector<std::string> events;
    void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(UIWebView&) override { events.push_back("fail"); }
};

class UIWebViewTest : public test::ScreenTest {
protected:
    UIWebViewTest() {
        view->setDelegate(log);
        view->setReadableFolder("/data/res/doc");
    }
    // Runs even after a failed assertion, so a factory set by one test cannot reach the next.
    ~UIWebViewTest() override { setWebEngineFactory(nullptr); }

    RecordingWebEngine& engine() { return *RecordingWebEngine::of(*view); }

    std::shared_ptr<UIWebView> view = std::make_shared<UIWebView>();
    std::shared_ptr<LoadLog> log = std::make_shared<LoadLog>();
};

TEST_F(UIWebViewTest, OnlyWebAddressesAndFilesInsideTheReadableFolderAreLoaded) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080/page", true},
        {"https://example.com/", true},
        {"file:///data/res/doc/r1.pdf", true},
        {"file:///data/res/doc/%E6%96%87.txt", true},
        {"file:///data/res/doc/../../secret.db", false},
        {"file:///data/res/doc/%2e%2e/%2e%2e/secret.db", false},
        {"file:///data/res/docs-other/r1.pdf", false},
        {"file:///data/res/doc", false},
        {"file:///etc/passwd", false},
        {"file://data/res/doc/r1.pdf", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"ftp://example.com/a", false},
    };
    for (const auto& c : cases) {
        // Both calls must agree, since a caller may ask first or simply load.
        EXPECT_EQ(view->allows(c.url), c.allowed) << c.url;
        EXPECT_EQ(view->loadRequest(c.url), c.allowed) << c.url;
    }
    // Each true adds one, so this comes to four loads.
    size_t allowed = 0;
    for (const auto& c : cases) allowed += c.allowed;
    EXPECT_EQ(engine().loads().size(), allowed) << "a refused address never reaches the engine";

    auto withoutFolder = std::make_shared<UIWebView>();
    EXPECT_FALSE(withoutFolder->allows("file:///data/res/doc/r1.pdf")) << "no file without a readable folder";
}

TEST_F(UIWebViewTest, APageCannotFollowALinkOutOfBoundsAndBackReturnsThroughItsHistory) {
    view->loadRequest("http://127.0.0.1/a");
    engine().finishLoad();
    EXPECT_FALSE(view->canGoBack());
    // The refused link leaves no trace in the log below: the second "start" belongs to page b.
    EXPECT_FALSE(engine().followLink("file:///etc/passwd"));
    EXPECT_TRUE(engine().followLink("http://127.0.0.1/b"));
    EXPECT_TRUE(view->isLoading());
    engine().finishLoad(false);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(log->events, (std::vector<std::string>{"start", "finish", "start", "fail"}));
    // Page b counts as a step in the history although its load failed.
    ASSERT_TRUE(view->canGoBack());
    view->goBack();
    EXPECT_EQ(engine().loads().back().content, "http://127.0.0.1/a");
}

TEST_F(UIWebViewTest, AScriptAlertBecomesAnAlertWithOneButtonAndScriptsOffRaiseNone) {
    view->loadHTMLString("<script>alert('你好')</script>");
    // The text must arrive unchanged, with "<b>" as plain characters and not as markup.
    engine().raiseAlert("你好 <b>");
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    const auto alert = UIAlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "你好 <b>");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"知道了"});
    EXPECT_EQ(alert->delegate(), nullptr);
    // Closes the first alert, so that the empty list at the end speaks for the second one.
    alert->pressButton(0);

    view->setScriptsEnabled(false);
    EXPECT_FALSE(engine().scriptsEnabled());
    engine().raiseAlert("again");
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(UIWebViewTest, ScriptResultsArriveLaterOnTheMainLoop) {
    // Only this script has a prepared answer; the other one yields an empty string.
    engine().answerScript("document.title", "标题");
    std::vector<std::string> results;
    view->evaluateJavaScript("document.title", [&](std::string title) { results.push_back(title); });
    view->evaluateJavaScript("document.charset", [&](std::string charset) { results.push_back(charset); });
    // Neither callback may run inside `evaluateJavaScript` itself. They hold `results` by
    // reference, so the loop has to deliver both before the test ends.
    EXPECT_TRUE(results.empty());
    loop().runUntil([&] { return results.size() == 2; });
    EXPECT_EQ(results, (std::vector<std::string>{"标题", ""}));
}

// Still records loads, so a test can show that none reached it.
struct BrokenEngine : RecordingWebEngine {
    std::optional<std::string> unavailableReason() const override { return "no GPU"; }
};

TEST_F(UIWebViewTest, ThePageShowsOverTheViewOnlyWhileNothingStandsInFrontOfIt) {
    UIWebView::placeAll();
    EXPECT_FALSE(engine().placement()) << "in no window";
    auto window = std::make_shared<UIWindow>(makeRect(0, 20, 320, 460));
    window->makeKeyAndVisible();
    view->setFrame({0, 44, 320, 200});
    window->addSubview(view);
    UIWebView::placeAll();
    // The view's y of 44 plus the window's 20 gives 64 on the screen.
    const Rect page{0, 64, 320, 200};
    EXPECT_EQ(engine().placement(), (WebPlacement{page, {}})) << "on the screen";

    const auto toast = UIToastView::show(window, "已保存", 2, "center");
    UIWebView::placeAll();
    // The toast's frame is in window coordinates while placements are in screen coordinates, hence
    // the shift by 20. Only the part of the toast that lies over the page is cut out of it.
    const Rect toastOnScreen = toast->frame().offsetBy(0, 20);
    // A toast that started below the page would leave nothing to cut out, and the next check would
    // lose its point.
    ASSERT_LT(toastOnScreen.minY(), page.maxY());
    EXPECT_EQ(engine().placement(), (WebPlacement{page, {toastOnScreen.intersection(page)}})) << "a toast leaves the page shown";
    advance(std::chrono::seconds(2));
    UIWebView::placeAll();
    EXPECT_EQ(engine().placement(), (WebPlacement{page, {}})) << "the toast gone";

    auto alert = std::make_shared<UIAlertView>("", "?", std::weak_ptr<UIAlertViewDelegate>(), "好", std::vector<std::string>{});
    alert->show();
    UIWebView::placeAll();
    EXPECT_FALSE(engine().placement()) << "under an alert";
    // The alert has to go first, or it would hide the page and the cover would prove nothing.
    alert->pressButton(0);
    auto cover = std::make_shared<UIView>(makeRect(0, 0, 320, 460));
    window->addSubview(cover);
    UIWebView::placeAll();
    EXPECT_FALSE(engine().placement()) << "under another view";
    cover->removeFromSuperview();
    UIWebView::placeAll();
    EXPECT_TRUE(engine().placement());
    view->removeFromSuperview();
    UIWebView::placeAll();
    EXPECT_FALSE(engine().placement()) << "taken off the screen";
}

TEST_F(UIWebViewTest, AnEngineThatCannotStartSaysWhyInsteadOfABlankPage) {
    // The fixture's own view is not the one under test here; `broken` is made after the swap.
    setWebEngineFactory([] { return std::make_unique<BrokenEngine>(); });
    auto broken = std::make_shared<UIWebView>();
    broken->setFrame({{0, 0}, {320, 416}});
    broken->setDelegate(log);
    // The address itself is allowed, so the refusal comes from the engine's reason alone.
    EXPECT_FALSE(broken->loadRequest("http://127.0.0.1/"));
    broken->loadHTMLString("<p>x</p>");
    EXPECT_EQ(log->events, (std::vector<std::string>{"fail", "fail"}));
    EXPECT_TRUE(RecordingWebEngine::of(*broken)->loads().empty());
    ASSERT_EQ(broken->subviews().size(), 1u) << "one label, however many loads";
    // The cast gives null for any other kind of view, and the assertion stops the test before the
    // label is used.
    const auto label = std::dynamic_pointer_cast<UILabel>(broken->subviews()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "无法显示网页：no GPU");
    EXPECT_EQ(label->frame(), broken->bounds());
}

}  // namespace
}  // namespace quenta
