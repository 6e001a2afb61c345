/*
 * Exercises the web viewer with a recording engine in place of a real one. The engine notes what
 * the viewer asks it to load, and the tests then decide when a load ends, whether it succeeds and
 * what the page's scripts answer. Content is set before the screen opens, since it selects between
 * document, address and HTML mode. Later tests follow a document through the cache, the download
 * and its failures, and end with sharing, attachment names and a screen that has gone.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UILabel.h"
#include "tests/iPhone/UI/Documents/WebHalvomeViewControllerTest.h"

namespace quenta::test {
namespace {

// Several contents may be set at once; a document with an id beats an address, and an address
// beats HTML. A document without an id does not count, so the second case falls through to its
// address.
TEST_F(WebHalvomeViewControllerTest, TheFirstContentGivenDecidesTheMode) {
    const HVResourceInfo pdf = resourceInfo("doc-1", "plan.pdf", "application/pdf");
    // The file is put into the cache first, so the document case can load at once instead of
    // waiting for a download.
    const auto path = cached(pdf, Bytes{'%', 'P', 'D', 'F'});
    HVResourceInfo withoutId;
    withoutId.setResName("plan.pdf");
    const struct {
        const char* name;
        std::function<void(WebHalvomeViewController&)> configure;
        WebHalvomeViewController::Mode mode;
        Load::Kind kind;
        std::string content;
    } cases[] = {
        {"document over address", [&](auto& v) { v.setResInfo(pdf), v.setUrl("http://127.0.0.1/a"); },
         WebHalvomeViewController::Mode::document, Load::Kind::url, fileURL(path)},
        {"no id: address", [&](auto& v) { v.setResInfo(withoutId), v.setUrl("http://127.0.0.1/a"); },
         WebHalvomeViewController::Mode::url, Load::Kind::url, "http://127.0.0.1/a"},
        {"address over HTML", [](auto& v) { v.setUrl("http://127.0.0.1/b"), v.setloadHtml("<p>x</p>"); },
         WebHalvomeViewController::Mode::url, Load::Kind::url, "http://127.0.0.1/b"},
        {"HTML", [](auto& v) { v.setloadHtml("<p>x</p>"); }, WebHalvomeViewController::Mode::html, Load::Kind::html, "<p>x</p>"},
        {"nothing: an empty page", [](auto&) {}, WebHalvomeViewController::Mode::html, Load::Kind::html, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto viewer = open([&](WebHalvomeViewController& v) {
            v.setCaption("标题");
            c.configure(v);
        });
        EXPECT_EQ(viewer->mode(), c.mode);
        EXPECT_EQ(viewer->navigationItem().title(), "标题");
        const bool document = c.mode == WebHalvomeViewController::Mode::document;
        EXPECT_EQ(viewer->shareButton() != nullptr, document);
        EXPECT_EQ(engine(*viewer).scriptsEnabled(), !document) << "a received document runs no script";
        ASSERT_FALSE(engine(*viewer).loads().empty());
        EXPECT_EQ(engine(*viewer).loads().back().kind, c.kind);
        // The latest load is compared because an address is loaded more than once while the screen
        // opens.
        EXPECT_EQ(engine(*viewer).loads().back().content, c.content);
        // Each case needs a fresh viewer, so the old one is popped and its transition given time
        // to finish.
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(WebHalvomeViewControllerTest, AGbkTextIsShownAsItsBytesInGb18030AndKeepsTheCaption) {
    // These bytes are not valid UTF-8: 0xD6 opens a two-byte sequence, but 0xD0 cannot continue
    // it. That is what makes the viewer choose another charset.
    const Bytes gbk{0xD6, 0xD0, 0xCE, 0xC4, 0xCE, 0xC4, 0xB5, 0xB5};  // "中文文档" in GBK
    const HVResourceInfo text = resourceInfo("doc-2", "说明.txt", "text/plain");
    cached(text, gbk);
    const auto viewer = open([&](WebHalvomeViewController& v) {
        v.setCaption("说明.txt");
        v.setResInfo(text);
    });
    ASSERT_EQ(engine(*viewer).loads().size(), 1u);
    const Load& load = engine(*viewer).loads()[0];
    EXPECT_EQ(load.kind, Load::Kind::data);
    EXPECT_EQ(load.content, std::string(gbk.begin(), gbk.end())) << "the raw bytes, not a decoded text";
    EXPECT_EQ(load.mimeType, "text/plain");
    EXPECT_EQ(load.charset, "GB18030");

    // The script answers must be in place before the load ends, because the viewer asks for them
    // then. The page offers another title here, and the caption must still win.
    engine(*viewer).answerScript("document.charset", "GB18030");
    engine(*viewer).answerScript("document.title", "别的标题");
    engine(*viewer).finishLoad();
    advance(1s);
    EXPECT_EQ(viewer->navigationItem().title(), "说明.txt");

    // The charsets are tried in order, UTF-8 first, so plain ASCII and an empty file count as
    // UTF-8. GB18030 comes next, and GB2312 is the last resort for bytes that fit neither.
    const struct {
        Bytes bytes;
        const char* charset;
    } charsets[] = {
        {{'a', 0xE4, 0xB8, 0xAD}, "UTF-8"},
        {{}, "UTF-8"},
        {gbk, "GB18030"},
        {{0x80, 0xFF, 0xFF}, "GB2312"},  // nothing reads it
    };
    for (const auto& c : charsets) EXPECT_EQ(WebHalvomeViewController::textCharset(c.bytes), c.charset);
}

// Two conditions must hold together, a UTF-8 page and permission to change the caption. Each of
// the last two cases breaks one of them and keeps the caption that was set.
TEST_F(WebHalvomeViewControllerTest, OnlyAUtf8PageTitleReplacesTheCaptionAndOnlyWhenAllowed) {
    const struct {
        const char* charset;
        bool changeCaption;
        const char* shown;
    } cases[] = {
        {"UTF-8", true, "页面标题"},
        {"UTF-8", false, "服务条款"},
        {"GBK", true, "服务条款"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset + std::string(c.changeCaption ? " allowed" : " kept"));
        const auto viewer = open([&](WebHalvomeViewController& v) {
            v.setCaption("服务条款");
            v.setUrl("http://127.0.0.1/page/about/contract.jsp");
            v.setChangeCaption(c.changeCaption);
        });
        engine(*viewer).answerScript("document.charset", c.charset);
        engine(*viewer).answerScript("document.title", "页面标题");
        engine(*viewer).finishLoad();
        // The title is read only after this pause, so a replacement that came late would be caught
        // as well.
        advance(1s);
        EXPECT_EQ(viewer->navigationItem().title(), c.shown);
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(WebHalvomeViewControllerTest, PagesReloadOnEveryAppearanceAndTheIndicatorHidesATenthAfterALoad) {
    const auto viewer = open([](WebHalvomeViewController& v) { v.setUrl("http://127.0.0.1/help"); });
    EXPECT_TRUE(viewer->isLoadingIndicatorShown());
    engine(*viewer).finishLoad();
    // The hide is due 100 ms after the load. The indicator is checked at 90 ms and again at 110
    // ms, on both sides of that moment.
    advance(90ms);
    EXPECT_TRUE(viewer->isLoadingIndicatorShown());
    advance(20ms);
    EXPECT_FALSE(viewer->isLoadingIndicatorShown());

    // Covering the viewer with another screen and uncovering it makes it appear a second time,
    // which must load the page again.
    push(std::make_shared<UIViewController>());
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_EQ(engine(*viewer).loads().size(), 3u) << "made, appeared, appeared again: loaded each time";
    EXPECT_TRUE(viewer->isLoadingIndicatorShown());
    engine(*viewer).finishLoad();
    // Half of the delay has passed when the link is followed. At 250 ms the old hide would long
    // have fired, so an indicator that is still shown proves it was cancelled.
    advance(50ms);
    EXPECT_TRUE(engine(*viewer).followLink("http://127.0.0.1/next")) << "a new load cancels the pending hide";
    advance(200ms);
    EXPECT_TRUE(viewer->isLoadingIndicatorShown());

    // The followed link left a page behind it, so the first call returns to that page and the
    // screen stays.
    viewer->back();
    EXPECT_EQ(topController(), viewer) << "back goes a page back first";
    EXPECT_EQ(engine(*viewer).loads().back().content, "http://127.0.0.1/help");
    while (engine(*viewer).loads().size() > 1) viewer->back();
    // One load is left, so there is no earlier page and this call closes the screen.
    viewer->back();
    advance(1s);
    EXPECT_NE(topController(), viewer);
}

TEST_F(WebHalvomeViewControllerTest, AMissingDocumentIsFetchedIntoTheCacheThenShown) {
    // The document exists on the service but not in the cache, so the viewer has to fetch it
    // before anything can be loaded.
    resources.store().put("doc-3", {std::make_shared<const Bytes>(Bytes{'%', 'P', 'D', 'F'}), "application/pdf", "季度.pdf"});
    const HVResourceInfo pdf = resourceInfo("doc-3", "季度.pdf", "application/pdf");
    const auto viewer = open([&](WebHalvomeViewController& v) { v.setResInfo(pdf); });
    // Nothing may be loaded until the file has arrived; an early load would point at a path that
    // does not exist yet.
    EXPECT_TRUE(engine(*viewer).loads().empty());
    EXPECT_TRUE(viewer->isLoadingIndicatorShown()) << "the indicator covers the download";
    waitFor([&] { return !engine(*viewer).loads().empty(); }, "the fetched document");
    const auto path = CoreUtils::getDocFileNameWithResInfo(pdf);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The path is escaped because the file name may hold characters that an address cannot carry,
    // such as the Chinese ones here.
    EXPECT_EQ(engine(*viewer).loads()[0].content, "file://" + PercentEscapes::escapeURL(path.string()));
    // The web view must also accept the address, since it restricts which files may be read.
    EXPECT_TRUE(viewer->webView()->allows(engine(*viewer).loads()[0].content));
}

TEST_F(WebHalvomeViewControllerTest, AFailedFetchShowsItsTextEscapedAndStopsTheIndicator) {
    // The refusal text carries markup on purpose. It comes from the service and is placed in an
    // HTML page, so it must appear as text and not as a tag.
    service.on(8102, service::Script::answerState(9, "<b>资源不存在</b>"));
    const auto viewer = open([](WebHalvomeViewController& v) { v.setResInfo(resourceInfo("gone", "旧.doc", "application/msword")); });
    waitFor([&] { return !engine(*viewer).loads().empty(); }, "the failure page");
    const Load& page = engine(*viewer).loads()[0];
    EXPECT_EQ(page.kind, Load::Kind::html);
    EXPECT_EQ(page.content.find("<b>"), std::string::npos) << page.content;
    // The failure page is a load that is not reported as finished here, yet the indicator has to
    // stop.
    advance(1s);
    EXPECT_FALSE(viewer->isLoadingIndicatorShown());
}

// A document the web view cannot show (its load fails) says so instead of leaving a blank page;
// the message's own page failing too is not answered again.
TEST_F(WebHalvomeViewControllerTest, ADocumentThatCannotBeShownSaysSo) {
    // The type says nothing about the content, so the viewer hands the file to the web view and
    // learns from the failed load that it cannot be shown.
    const HVResourceInfo slides = resourceInfo("doc-5", "方案.key", "application/octet-stream");
    const auto path = cached(slides, Bytes{1, 2, 3});
    const auto viewer = open([&](WebHalvomeViewController& v) { v.setResInfo(slides); });
    ASSERT_EQ(engine(*viewer).loads().size(), 1u);
    EXPECT_EQ(engine(*viewer).loads()[0].content, "file://" + PercentEscapes::escapeURL(path.string()));
    // Passing false ends the load as a failure, and the viewer answers at once with a page of its
    // own.
    engine(*viewer).finishLoad(false);
    ASSERT_EQ(engine(*viewer).loads().size(), 2u);
    const Load& said = engine(*viewer).loads()[1];
    EXPECT_EQ(said.kind, Load::Kind::html);
    EXPECT_NE(said.content.find(WebHalvomeViewController::kCannotShowText), std::string::npos) << said.content;
    // Now the message page fails. Answering that with the message again would loop without end, so
    // the count must stay at 2.
    engine(*viewer).finishLoad(false);
    EXPECT_EQ(engine(*viewer).loads().size(), 2u);
    advance(1s);
    EXPECT_FALSE(viewer->isLoadingIndicatorShown());
}

// Where the web engine cannot start, every load fails as it is made and nothing will load after
// it: the viewer shows the web view's reason alone, its indicator stopped as the load fails.
TEST_F(WebHalvomeViewControllerTest, WithAnEngineThatCannotStartOnlyTheReasonShowsAndNothingLoads) {
    // Inherits the recording, so the test can still prove that no load reached the engine.
    struct EngineThatCannotStart : RecordingWebEngine {
        std::optional<std::string> unavailableReason() const override { return "图形环境不可用"; }
    };
    // Set before a viewer is made, because the viewer gets its engine from this factory.
    setWebEngineFactory([] { return std::make_unique<EngineThatCannotStart>(); });
    const HVResourceInfo pdf = resourceInfo("doc-6", "方案.pdf", "application/pdf");
    cached(pdf, Bytes{'%', 'P', 'D', 'F'});
    const HVResourceInfo text = resourceInfo("doc-7", "说明.txt", "text/plain");
    cached(text, Bytes{'a'});
    // The four contents take different ways to the engine, by address, HTML, file and raw text,
    // and each of them has to end with the same reason.
    const struct {
        const char* name;
        std::function<void(WebHalvomeViewController&)> configure;
    } cases[] = {
        {"an address", [](auto& v) { v.setUrl("http://127.0.0.1/help"); }},
        {"an HTML text", [](auto& v) { v.setloadHtml("<p>x</p>"); }},
        {"a stored document", [&](auto& v) { v.setResInfo(pdf); }},
        {"a stored text", [&](auto& v) { v.setResInfo(text); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = std::make_shared<WebHalvomeViewController>();
        c.configure(*viewer);
        navigation->pushViewController(viewer, false);
        // Checked right after the push, before any time has passed, so the delayed hide cannot be
        // what stopped the indicator.
        EXPECT_FALSE(viewer->isLoadingIndicatorShown()) << "the indicator outlived the failed load";
        // Collects the text of every label directly under the web view, so a second message beside
        // the reason would fail the comparison.
        std::vector<std::string> shown;
        for (const auto& view : viewer->webView()->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<UILabel>(view)) shown.push_back(label->text());
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"无法显示网页：图形环境不可用"}));
        advance(1s);
        EXPECT_FALSE(viewer->isLoadingIndicatorShown());
        EXPECT_TRUE(engine(*viewer).loads().empty());
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
    // Clears the factory once the last viewer is done, so later viewers are not built with the
    // failing engine.
    setWebEngineFactory(nullptr);
}

TEST_F(WebHalvomeViewControllerTest, AServerNameWithParentStepsStaysInsideTheDocumentCache) {
    // Both the id and the name try to climb out of the cache folder, so neither may reach the path
    // unchanged.
    const HVResourceInfo sneaky = resourceInfo("../../x", "../../../secret.pdf", "application/pdf");
    const auto path = CoreUtils::getDocFileNameWithResInfo(sneaky);
    ASSERT_FALSE(path.empty());
    // Looks at the two folders directly above the file: it must lie in "doc" inside "res", with no
    // level in between.
    EXPECT_EQ(path.parent_path().filename(), "doc");
    EXPECT_EQ(path.parent_path().parent_path().filename(), "res");
    cached(sneaky, Bytes{'%', 'P', 'D', 'F'});
    const auto viewer = open([&](WebHalvomeViewController& v) { v.setResInfo(sneaky); });
    ASSERT_EQ(engine(*viewer).loads().size(), 1u);
    const std::string shown = engine(*viewer).loads()[0].content;
    EXPECT_EQ(shown, "file://" + PercentEscapes::escapeURL(path.string()));
    EXPECT_TRUE(viewer->webView()->allows(shown)) << "inside the folder the viewer may read";
    // The same folder followed by ".." leads outside, so the check must resolve the steps and not
    // just compare the beginning of the path.
    EXPECT_FALSE(viewer->webView()->allows("file://" + (path.parent_path() / ".." / "other.db").string()));
}

TEST_F(ViewerSharingTest, AnUnexpectedStoredCheckEndsAsAFailureWithItsText) {
    // The check answers with a state the sharing does not expect, which has to end the whole
    // action rather than be taken for a stored or a missing file.
    service.on(8103, service::Script::answerState(7, "检查失败"));
    const auto viewer = openPlan();
    share(*viewer, 0);
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_EQ(driver().currentAlert()->message(), "检查失败");
    EXPECT_TRUE(viewer->progressPanel()->isHidden());
    // No frame of this kind may have been sent, since the sharing must stop at the failed check
    // and not go on to deliver the document.
    EXPECT_EQ(framesOf(13101), 0u);
    EXPECT_EQ(topController(), viewer);
}

// Anything after the last dot counts as an extension. A name ending in a dot has none, so "报告."
// gains ".html" and shows two dots, and an empty name becomes ".html" alone. Other types keep
// their names even without an extension.
TEST(WebHalvomeViewControllerMail, OnlyAnHtmlDocumentWithoutExtensionGetsHtmlAppended) {
    const struct {
        const char* name;
        const char* mime;
        const char* attached;
    } cases[] = {
        {"报告", "text/html", "报告.html"},
        {"报告.htm", "text/html", "报告.htm"},
        {"报告.", "text/html", "报告..html"},
        {"报告", "text/plain", "报告"},
        {"a.b.pdf", "application/pdf", "a.b.pdf"},
        {"", "text/html", ".html"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebHalvomeViewController::mailAttachmentName(c.name, c.mime), c.attached) << c.name;
}

TEST_F(WebHalvomeViewControllerTest, AnswersAfterTheScreenWentReachNobody) {
    // The answer is held back for 5 s, so it is still outstanding when the screen closes a moment
    // later.
    service.on(8102, service::Script::delayed(5s, service::Script::answerState(9, "late")));
    // A weak pointer watches the viewer without keeping it alive. The block below drops the test's
    // own reference, so expiry shows that the pending download does not hold the screen.
    std::weak_ptr<WebHalvomeViewController> gone;
    {
        auto viewer = open([](WebHalvomeViewController& v) { v.setResInfo(resourceInfo("slow", "慢.pdf", "application/pdf")); });
        gone = viewer;
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_TRUE(gone.expired());
    // Ten seconds take the clock past the delayed answer, which then arrives with its viewer
    // destroyed and must not raise an alert.
    advance(10s);
    settleBackgroundWork();
    EXPECT_EQ(driver().currentAlert(), nullptr);
}

}  // namespace
}  // namespace quenta::test
