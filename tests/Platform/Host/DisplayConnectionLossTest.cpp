#include "Platform/Host/DisplayConnectionLoss.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QRasterWindow>
#include <gtest/gtest.h>

#include "Platform/Graphics/GuiApplication.h"
#include "tests/support/XDisplayServer.h"

namespace quenta {
namespace {

// In a process of its own: a window on a private X display whose connection another client then
// kills. Qt ends the process from inside its event processing; the program's end runs first.
void loseTheDisplay() {
    auto* display = &test::XDisplayServer::forThisProcess();
    ensureGuiApplication();
    QRasterWindow window;
    window.show();
    int ends = 0;
    const DisplayConnectionLoss loss([&ends] { std::fprintf(stderr, "the program's end ran %d time(s)\n", ++ends); });
    const xcb_window_t shown = display->waitForWindowOf(getpid(), std::chrono::seconds(30));
    if (shown == 0) std::exit(4);
    display->killClientOf(shown);
    while (true) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

TEST(DisplayConnectionLossTest, ABrokenXConnectionEndsTheProgramWithStatusOneAfterItsOwnEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, with no Qt application yet
    EXPECT_EXIT(loseTheDisplay(), ::testing::ExitedWithCode(1), "the program's end ran 1 time\\(s\\)\n$");
}

}  // namespace
}  // namespace quenta
