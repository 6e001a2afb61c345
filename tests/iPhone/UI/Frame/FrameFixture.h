#pragma once

#include <functional>
#include <memory>
#include <string>

#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {

// The application delegate as the shared application's delegate, its session pointed at a local
// service with one account, fresh settings and stores in the test's data folder, and a terminate
// hook that only records.
class FrameFixture : public ScreenTest {
protected:
    static constexpr const char* kMobile = "13912345678";
    static constexpr const char* kPassword = "s3cret";

    FrameFixture();
    ~FrameFixture() override;

    // As after an earlier run of this software version: no newcomer guide.
    static void storeSeenGuide();
    // A stored sign-in (mobile number and password digest).
    static void storeSignIn();
    // Only the mobile number: the user's store exists, but no automatic sign-in.
    static void storeMobileOnly();
    // Launches as the system does, as the main loop's work (the store-wait check sees what it waits
    // for); the main window may still await the message store's opening.
    void beginLaunch();
    // Launches and, when the main window awaits the message store, runs the loop until it shows.
    void launch();
    void waitFor(const std::function<bool()>& condition, const char* what);
    // From now on the service answers every update query with this package.
    void offerUpdate(const std::string& versionMin, bool force, const std::string& url = "https://example.com/q.ipa");
    // Once the connection to the service is up, runs `ask`, which sends one update query, until the
    // service's answer offering an update has been announced and what the announcement queued on
    // the main loop has run.
    void awaitUpdateAnswer(const std::function<void()>& ask);

    service::LocalService service;
    service::SessionDesk desk{service};
    std::shared_ptr<HalvoAppDelegate_iPhone> delegate;

private:
    int updateAnnouncements_ = 0;
};

}  // namespace quenta::test
