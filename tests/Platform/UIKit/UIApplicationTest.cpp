/*
 * Drives the shared application object through its life cycle and checks what reaches the delegate
 * and the host. The delegate writes each call into one log, so a single comparison covers the
 * order as well as calls that must not happen. The second test covers the opposite direction,
 * where URLs and exit requests go out through replaceable hooks and are also recorded in the
 * application itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/UIApplication.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using Log = std::vector<std::string>;

class RecordingAppDelegate : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override { return note("launched"); }
    void applicationWillResignActive(UIApplication&) override { note("willResignActive"); }
    void applicationDidEnterBackground(UIApplication& application) override {
        // Logs a different text if the state has not yet changed to background when the delegate
        // is told, so a wrong order shows up in the log comparison.
        note(application.applicationState() == UIApplication::State::background ? "didEnterBackground" : "wrong state");
    }
    void applicationWillEnterForeground(UIApplication&) override { note("willEnterForeground"); }
    void applicationDidBecomeActive(UIApplication&) override { note("didBecomeActive"); }
    void applicationWillTerminate(UIApplication&) override { note("willTerminate"); }
    bool handleOpenURL(UIApplication&, const std::string& url) override { return note("open " + url); }
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) override {
        note("token of " + std::to_string(token.size()));
    }

    Log log;

private:
    // Returns true so that the callbacks with a bool result can log and accept in one expression.
    bool note(std::string entry) {
        log.push_back(std::move(entry));
        return true;
    }
};

using UIApplicationTest = test::ScreenTest;

TEST_F(UIApplicationTest, LifeCycleReachesTheDelegateInThePhonesOrder) {
    auto& application = UIApplication::sharedApplication();
    const auto delegate = std::make_shared<RecordingAppDelegate>();
    application.setDelegate(delegate);

    // Adds nothing to the log, and neither do the second launch and the second enterBackground; a
    // repeated call must not send its callbacks twice.
    application.enterForeground();  // not in the background: ignored
    application.launch();
    application.launch();  // once only
    application.enterBackground();
    application.enterBackground();
    application.enterForeground();
    EXPECT_TRUE(application.receiveURL("file:///tmp/a.pdf"));
    application.registerForRemoteNotificationTypes(7);
    // The log keeps only the token's length, so the content of these 32 bytes doesn't matter.
    application.deliverDeviceToken(Bytes(32, 0));
    application.terminate();

    EXPECT_EQ(delegate->log, (Log{"launched", "didBecomeActive", "willResignActive", "didEnterBackground",
                                  "willEnterForeground", "didBecomeActive", "open file:///tmp/a.pdf", "token of 32",
                                  "willTerminate"}));
    EXPECT_EQ(application.registeredRemoteNotificationTypes(), 7u);
}

TEST_F(UIApplicationTest, URLsAndProcessEndsGoToTheHostAndAreRecorded) {
    auto& application = UIApplication::sharedApplication();
    // With no opener set, the URL is still recorded and the call reports success.
    EXPECT_TRUE(application.openURL("tel:13800000000"));
    std::vector<std::string> opened;
    application.setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        // The opener's answer becomes the result of openURL, but a refused URL is recorded all the
        // same.
        return false;
    });
    EXPECT_FALSE(application.openURL("mailto:help@example.com"));
    EXPECT_EQ(application.openedURLs(), (std::vector<std::string>{"tel:13800000000", "mailto:help@example.com"}));
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@example.com"});

    std::vector<int> ended;
    // With this hook in place exitProcess returns, so the test can go on and check the exit code
    // it was given.
    application.setTerminateHook([&](int code) { ended.push_back(code); });
    application.exitProcess(0);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(application.terminationRequests(), std::vector<int>{0});
}

}  // namespace
}  // namespace quenta
