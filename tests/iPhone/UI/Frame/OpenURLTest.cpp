/*
 * Follows a URL handed to the application delegate down its two roads: a payment callback or a
 * document. A callback either shows a notice at once or, after a successful payment, sends an
 * encrypted report whose reply decides the alert. A document is copied into the cache and offered
 * in a chooser on the conversation tab. The payment report tests run against a local server and
 * need the certificate and web host set before the callback is opened. Document tests that expect
 * the chooser need the main window, since the chooser sits on its navigation.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/CryptoSettings.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Frame/OpenURLHandler.h"
#include "iPhone/UI/Frame/PaymentReport.h"
#include "iPhone/UI/Base/StandInViewController.h"
#include "tests/support/TinyHTTPServer.h"
#include "tests/Core/Utils/CryptoTestKeys.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TestCertificate;
using test::TinyHTTPServer;

// The defaulted comparison lets a whole list of alerts be checked with one EXPECT_EQ, which fails
// on an extra alert as well as on a missing one.
struct ShownAlert {
    std::string title;
    std::string message;
    bool operator==(const ShownAlert&) const = default;
};

std::vector<ShownAlert> shownAlerts() {
    std::vector<ShownAlert> shown;
    for (const auto& alert : UIAlertView::visibleAlerts()) shown.push_back({alert->title(), alert->message()});
    return shown;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shared ground for both roads: it opens URLs through the delegate, writes source files into an
// inbox below home() and looks into the document cache. The payment report fixture builds on it.
class OpenURLTest : public test::ScreenTest {
protected:
    OpenURLTest() {
        // handlePayResult() is given no delegate, yet its alert must carry this one, so the
        // application has to know it before a test body runs. The member is declared further down
        // but is initialised before this body.
        UIApplication::sharedApplication().setDelegate(delegate);
        loop().setIdleGuard(std::chrono::seconds(5));
    }

    // Expects the URL to be reported as handled even when it leads nowhere, such as a missing file
    // or a host that is not the payment one. What really happened must be checked from the alerts,
    // the cache or the screens.
    void open(const std::string& url) { EXPECT_TRUE(delegate->handleOpenURL(UIApplication::sharedApplication(), url)); }
    // "file://" and the path with its bytes escaped, as another application hands a file over.
    static std::string fileURL(const fs::path& path) { return "file://" + PercentEscapes::escapeURL(path.string()); }
    fs::path writeSource(const fs::path& relative, const std::string& content) {
        const fs::path path = home() / "inbox" / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static fs::path documentCache() { return DataLocations::documents() / "res/doc"; }
    // Folders are listed along with files, so a size of 1 also means that no subfolder was made in
    // the cache. A cache folder that does not exist yet counts as empty; without that check the
    // iterator would throw.
    static std::vector<fs::path> cachedDocuments() {
        std::vector<fs::path> files;
        if (fs::exists(documentCache())) {
            for (const auto& entry : fs::recursive_directory_iterator(documentCache())) files.push_back(entry.path());
        }
        return files;
    }
    // Null when another screen is on top of the conversation navigation. Needs the main window to
    // have been shown, because nvGroup() is dereferenced without a check.
    std::shared_ptr<HVUIChooseGroupConversationController> chooser() const {
        return std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(delegate->nvGroup()->topViewController());
    }

    std::shared_ptr<HalvoAppDelegate_iPhone> delegate = std::make_shared<HalvoAppDelegate_iPhone>();
};

// Payment callbacks ------------------------------------------------------------------------------

std::string callbackURL(const std::string& json) { return "quenta://safepay/?" + PercentEscapes::escapeURL(json); }

TEST_F(OpenURLTest, OnlyTheSafepayHostIsAPaymentCallback) {
    struct Case {
        std::string url;
        std::string host;
    };
    for (const auto& c : std::vector<Case>{{"quenta://safepay/?{}", "safepay"},
                                           {"quenta://user@safepay:8080?{}", "safepay"},
                                           {"quenta://SAFEPAY/", "SAFEPAY"},
                                           {"file:///safepay/a.pdf", ""},
                                           {"quenta:safepay", ""},
                                           {"quenta:x?u=http://safepay/", ""}}) {
        EXPECT_EQ(OpenURLHandler::hostOf(c.url), c.host) << c.url;
    }

    const std::string cancelled = R"({"memo":{"ResultStatus":"6001","memo":"用户中途取消"}})";
    // The same JSON is sent to both hosts, so only the spelling of the host decides: in capitals
    // it raises no notice, in small letters it does. The payment host is therefore matched with
    // its case.
    open("quenta://SAFEPAY/?" + PercentEscapes::escapeURL(cancelled));
    EXPECT_TRUE(shownAlerts().empty()) << "another host is a document, and this one names no file";

    open(callbackURL(cancelled));
    ASSERT_EQ(shownAlerts(), (std::vector<ShownAlert>{{"提示", "用户中途取消"}}));
    const auto alert = UIAlertView::visibleAlerts().back();
    EXPECT_EQ(alert->tag(), PaymentReport::kCallbackAlertTag);
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    // The notice has no delegate to tell about its button, unlike the result alert, which carries
    // the application delegate. The two also have tags of their own.
    EXPECT_EQ(alert->delegate(), nullptr);
}

// The queries break at different depths: text that is no JSON, an object without "memo", a "memo"
// that is a string, an array at the top, and statuses that are words, "nan" or far beyond an
// integer's range. None may throw or start a report; all end in the notice with an empty message,
// even where "memo" inside is the number 7.
TEST_F(OpenURLTest, ACallbackThatIsNotAPaymentResultShowsTheNoticeWithAnEmptyMessage) {
    for (const std::string query : {"not json", R"({"result":"9000"})", R"({"memo":"9000"})", R"([1,2])",
                                    R"({"memo":{"ResultStatus":"abc","memo":7}})", R"({"memo":{"ResultStatus":"nan"}})",
                                    R"({"memo":{"ResultStatus":1e300}})"}) {
        // Alerts stay visible from one round to the next, so the old one has to go before a list
        // of exactly one can be expected.
        UIAlertView::dismissAll();
        open(callbackURL(query));
        EXPECT_EQ(shownAlerts(), (std::vector<ShownAlert>{{"提示", ""}})) << query;
    }
}

TEST_F(OpenURLTest, PayResultShowsTheAmountInYuanAndTheCoinsLeftOrAFailure) {
    struct Case {
        std::string reply;
        std::vector<ShownAlert> shown;
    };
    // Amounts arrive in hundredths of a yuan, as numbers or as text: 1234 becomes 12.34 and "250"
    // becomes 2.50. A missing coin count reads as 0, and -1e300 is held at -1000000000000000000.
    // Zero or a negative amount is a failure, while a reply without payMoney, or one that is not
    // an object, shows no alert.
    for (const auto& c : std::vector<Case>{
             {R"({"payMoney":1234,"remainHalvobi":5})", {{"充值成功", "充值金额：12.34元\n剩余群币：5"}}},
             {R"({"payMoney":"250","remainHalvobi":"7"})", {{"充值成功", "充值金额：2.50元\n剩余群币：7"}}},
             {R"({"payMoney":1})", {{"充值成功", "充值金额：0.01元\n剩余群币：0"}}},
             {R"({"payMoney":5,"remainHalvobi":-1e300})", {{"充值成功", "充值金额：0.05元\n剩余群币：-1000000000000000000"}}},
             {R"({"payMoney":0,"remainHalvobi":5})", {{"充值失败", "请重新选择充值方式"}}},
             {R"({"payMoney":-100,"remainHalvobi":5})", {{"充值失败", "请重新选择充值方式"}}},
             {R"({"remainHalvobi":5})", {}},
             {R"("text")", {}},
         }) {
        UIAlertView::dismissAll();
        PaymentReport::handlePayResult(nlohmann::json::parse(c.reply));
        EXPECT_EQ(shownAlerts(), c.shown) << c.reply;
        // With no alert expected, the list is empty and back() below would have nothing to refer
        // to.
        if (c.shown.empty()) continue;
        const auto alert = UIAlertView::visibleAlerts().back();
        EXPECT_EQ(alert->tag(), PaymentReport::kResultAlertTag);
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_EQ(alert->delegate(), delegate);
    }
}

// The payment report against a web server on 127.0.0.1 ------------------------------------------

class PaymentReportTest : public OpenURLTest {
protected:
    // The certificate is stored as the Base64 text of its DER bytes. It belongs to the test's own
    // key pair, which is why the tests can decrypt what the report sends.
    PaymentReportTest() {
        HVSettings::reset();  // no order identifier left from another test
        UserDefaults::standard().setString(CryptoSettings::kCertificateKey,
                                           CryptoFun::base64EncodeData(TestCertificate::rsa().der));
    }
    // Clears the order identifier again, so that one set by a test here does not reach the tests
    // that follow.
    ~PaymentReportTest() override { HVSettings::reset(); }

    // The status is a number here, while the cancelled callback carries "6001" as text; both forms
    // are read. With 9000 the report goes out and the notice stays away.
    static constexpr const char* kSucceeded = R"({"memo":{"ResultStatus":9000,"memo":"成功"}})";
    std::string reportPath() const { return PaymentReport::kReportPath; }
    // The count is the server's total since it started, so a test that sends several reports has
    // to pass the number before the call plus one.
    void waitForRequests(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return server.requests().size() >= count; })) << "no report arrived";
    }

    // The server must be declared before webHost, which reads its port. The proxy exception for
    // every host keeps the requests on this machine, and the certificate file variable is given no
    // value, so the certificate in the user defaults is the one that counts.
    TinyHTTPServer server;
    ScopedEnvironment noProxy{"no_proxy", "*"};
    ScopedEnvironment webHost{"QUENTA_WEB_HOST", "127.0.0.1:" + std::to_string(server.port())};
    ScopedEnvironment noCertificateFile{Configuration::kCertificateFile, std::nullopt};
};

TEST_F(PaymentReportTest, ASuccessfulPaymentIsReportedEncryptedAndTheReplyShown) {
    // The result is JSON text inside JSON: "data" holds a string that is parsed a second time. An
    // object in its place is not accepted, as a later test shows with {"data":{"payMoney":5}}.
    server.answer(reportPath(), R"({"data":"{\"payMoney\":1234,\"remainHalvobi\":5}"})");
    // Has to be set before the callback is opened, because opening it builds the report that
    // carries the identifier.
    HVSettings::getInstance()->setAlipayOrderId("O-7");

    open(callbackURL(kSucceeded));
    EXPECT_TRUE(shownAlerts().empty()) << "nothing is shown before the reply";
    ASSERT_TRUE(loop().runUntil([] { return !UIAlertView::visibleAlerts().empty(); })) << "no result shown";
    EXPECT_EQ(shownAlerts(), (std::vector<ShownAlert>{{"充值成功", "充值金额：12.34元\n剩余群币：5"}}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    const std::string prefix = reportPath() + "?data=";
    ASSERT_EQ(requests[0].target.substr(0, prefix.size()), prefix);
    const std::string sent = requests[0].target.substr(prefix.size());
    const std::string base64 = PercentEscapes::replacePercentEscapes(sent);
    // Rebuilds the expected query value from the decoded one. A bare plus in a query may be read
    // as a space, which would spoil the Base64 text, so "a+b/c=" has to travel as "a%2Bb/c=".
    std::string plusEscaped;
    for (const char c : base64) plusEscaped += c == '+' ? std::string("%2B") : std::string(1, c);
    EXPECT_EQ(sent, plusEscaped) << "only the plus of the Base64 text is escaped; slash and equals stay";

    const auto decoded = CryptoFun::base64DecodeString(base64);
    ASSERT_TRUE(decoded);
    const auto plain = TestCertificate::rsa().decrypt(*decoded);
    ASSERT_TRUE(plain);
    // Compared as text, so the order of the fields and the number form of the timestamp are fixed
    // too. The time must come from the test's clock, or the milliseconds would not match.
    EXPECT_EQ(toString(*plain),
              R"({"platform":"iphone","orderId":"O-7","timestamp":)" + std::to_string(clock().wallMillis()) + "}");
}

// The fixture's reset leaves no order identifier. The timestamp goes missing along with it, and
// the report is still sent and its reply still shown: a payMoney of 0 gives the failure alert.
TEST_F(PaymentReportTest, WithoutAnOrderIdentifierTheReportCarriesThePlatformAlone) {
    server.answer(reportPath(), R"({"data":"{\"payMoney\":0}"})");
    open(callbackURL(kSucceeded));
    waitForRequests(1);
    const std::string target = server.requests()[0].target;
    // Everything after "data=" is taken, the 5 being the length of that text. This works because
    // data is the last parameter of the request.
    const auto decoded = CryptoFun::base64DecodeString(
        PercentEscapes::replacePercentEscapes(target.substr(target.find("data=") + 5)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toString(*TestCertificate::rsa().decrypt(*decoded)), R"({"platform":"iphone"})");
    ASSERT_TRUE(loop().runUntil([] { return !UIAlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(shownAlerts(), (std::vector<ShownAlert>{{"充值失败", "请重新选择充值方式"}}));
}

// Covers a reply that is no JSON, one without "data", a "data" that is not JSON text or not a
// string, and a result without payMoney. In each the report does go out, so the silence comes from
// the reply and not from a request that was never made.
TEST_F(PaymentReportTest, AReplyWithoutAResultOrAFailedRequestShowsNothing) {
    for (const std::string reply : {"not json", R"({"result":1})", R"({"data":"not json"})", R"({"data":{"payMoney":5}})",
                                    R"({"data":"{\"remainHalvobi\":5}"})"}) {
        const size_t before = server.requests().size();
        server.answer(reportPath(), reply);
        open(callbackURL(kSucceeded));
        waitForRequests(before + 1);
        // The request having arrived does not mean its reply has been handled. Without this wait
        // the check for no alert could pass too early.
        settleBackgroundWork();
        EXPECT_TRUE(shownAlerts().empty()) << reply;
    }

    // Replaces the fixture's web host for the rest of the test with a port nobody listens on. The
    // report is then posted directly, without a callback, so that only the failed connection is
    // tested.
    ScopedEnvironment nobodyListens{"QUENTA_WEB_HOST", "127.0.0.1:" + std::to_string(TinyHTTPServer::closedPort())};
    PaymentReport::postResultString();
    settleBackgroundWork();
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(PaymentReportTest, WithoutTheServiceCertificateNothingIsSent) {
    // Takes away what the fixture's constructor stored. With no certificate to encrypt for, the
    // report must be dropped and not sent as plain text.
    UserDefaults::standard().remove(CryptoSettings::kCertificateKey);
    server.answer(reportPath(), R"({"data":"{\"payMoney\":1234}"})");
    open(callbackURL(kSucceeded));
    settleBackgroundWork();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(shownAlerts().empty());
}

// Documents --------------------------------------------------------------------------------------

TEST_F(OpenURLTest, ADocumentIsCopiedUnderItsUnescapedNameAndOfferedOnTheConversationTab) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    // Puts a screen above the root of the conversation navigation, so that the later count of 2
    // proves it was popped: root and chooser, where 3 would mean it stayed.
    delegate->nvGroup()->pushViewController(std::make_shared<StandInViewController>("深处"), false);
    ASSERT_EQ(delegate->appTabController()->selectedIndex(), 1u);
    const fs::path source = writeSource("季度 报告(终).pdf", "%PDF-1.4 content");

    open(fileURL(source));

    EXPECT_EQ(delegate->appTabController()->selectedIndex(), 0u);
    ASSERT_EQ(delegate->nvGroup()->viewControllers().size(), 2u) << "popped to the root, then the chooser";
    const auto shown = chooser();
    ASSERT_TRUE(shown);
    EXPECT_EQ(driver().topViewController(0), shown);
    EXPECT_TRUE(shown->hidesBottomBarWhenPushed());
    EXPECT_EQ(shown->title(), "选择");
    EXPECT_TRUE(shown->showSaveToMyDocument());
    EXPECT_EQ(shown->resInfo().resName(), "季度 报告(终).pdf");
    EXPECT_EQ(shown->resInfo().resMimeType(), "application/pdf");
    const std::string resID = shown->resInfo().resID().value_or("");
    EXPECT_EQ(resID.size(), 36u);

    // The cached file's name is the resource identifier, a dot and the original name. This ties
    // the file on disk to the resource that the chooser offers.
    const auto cached = cachedDocuments();
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].filename().string(), resID + ".季度 报告(终).pdf");
    EXPECT_EQ(readFile(cached[0]), "%PDF-1.4 content");
}

TEST_F(OpenURLTest, ANameFromTheURLNeverLeavesTheDocumentCache) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    struct Case {
        fs::path source;  // below the inbox
        std::string url;  // after "file://" and the inbox
    };
    // Escaped separators turn into real ones only after unescaping. The first URL then means
    // inbox/a/b/../../escape.txt, which is the source in the inbox. In the second the backslashes
    // are ordinary characters of the file's name on this platform. Both sources can be read, so
    // each copy is made and its place can be checked.
    for (const auto& c : std::vector<Case>{{"escape.txt", "/a/b/..%2F..%2Fescape.txt"},
                                           {"..\\..\\evil.txt", "/..%5C..%5Cevil.txt"}}) {
        // Each round expects exactly one copy, so the last one is removed first. The list is a
        // finished vector, and deleting files does not disturb the loop.
        for (const auto& old : cachedDocuments()) fs::remove(old);
        // The folders have to exist although nothing is stored in them: the system walks through
        // a/b before it follows the two steps up.
        fs::create_directories(home() / "inbox/a/b");
        const fs::path source = writeSource(c.source, "secret");
        open("file://" + PercentEscapes::escapeURL((home() / "inbox").string()) + c.url);

        const auto cached = cachedDocuments();
        ASSERT_EQ(cached.size(), 1u) << c.url;
        EXPECT_EQ(cached[0].parent_path(), documentCache()) << c.url;
        EXPECT_EQ(readFile(cached[0]), "secret");
        // The parent check above only compares the path as written. Resolving it also catches a
        // name whose remaining ".." parts or links would lead out of the cache.
        EXPECT_EQ(fs::weakly_canonical(cached[0]).parent_path(), fs::weakly_canonical(documentCache())) << c.url;
    }
}

TEST_F(OpenURLTest, ADocumentThatCannotBeCopiedIsNotOffered) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    // A file that does not exist, a folder in place of a file and an address that is not a file
    // URL. Each must leave the selected tab and the navigation stack untouched.
    for (const std::string& url : {fileURL(home() / "missing.pdf"), fileURL(home()), std::string("https://example.com/a.pdf")}) {
        open(url);
        EXPECT_EQ(delegate->appTabController()->selectedIndex(), 1u) << url;
        EXPECT_EQ(delegate->nvGroup()->viewControllers().size(), 1u) << url;
    }
    // Checked after all three, so a partial or empty file left by a failed copy would show up as
    // well.
    EXPECT_TRUE(cachedDocuments().empty());
}

TEST_F(OpenURLTest, ADocumentOpenedBeforeTheMainWindowIsCopiedAndChangesNothingVisible) {
    delegate->showWindow(std::make_shared<StandInViewController>("开始"));
    const auto startWindow = UIWindow::keyWindow()->rootViewController();
    open(fileURL(writeSource("first.txt", "one")));
    EXPECT_EQ(cachedDocuments().size(), 1u);
    EXPECT_EQ(delegate->appTabController(), nullptr) << "the tab interface was never built";
    EXPECT_EQ(UIWindow::keyWindow()->rootViewController(), startWindow);

    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    // Now the tab interface exists but is not on show, which differs from the first half, where it
    // had never been built. The copy must be made in both cases without replacing the start
    // window.
    delegate->showWindow(std::make_shared<StandInViewController>("再次开始"));
    const auto laterStart = UIWindow::keyWindow()->rootViewController();
    open(fileURL(writeSource("second.txt", "two")));
    EXPECT_EQ(cachedDocuments().size(), 2u);
    EXPECT_EQ(UIWindow::keyWindow()->rootViewController(), laterStart) << "still the start window";

    // Once the main window is back, the conversation tab is selected and the chooser on top
    // belongs to second.txt, the document opened while the start window covered the tabs.
    delegate->showMainWindow();
    EXPECT_EQ(delegate->appTabController()->selectedIndex(), 0u);
    ASSERT_TRUE(chooser());
    EXPECT_EQ(chooser()->resInfo().resName(), "second.txt");
}

}  // namespace
}  // namespace quenta
