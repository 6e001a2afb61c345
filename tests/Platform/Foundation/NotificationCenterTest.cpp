#include "Platform/Foundation/NotificationCenter.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace quenta {
namespace {

// Observes for as long as it lives, as the application's delegate does.
struct LastingObserver {
    ~LastingObserver() {
        NotificationCenter::defaultCenter().removeObserver(this);
        std::fputs("unregistered\n", stderr);
    }
};

// A static observer made before the centre's first use ends after the centre would: it still
// unregisters as the program ends, and the program ends with its own status.
TEST(NotificationCenterTest, AStaticObserverMadeBeforeTheCentreUnregistersAtTheProgramsEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where the centre is unused
    EXPECT_EXIT(
            {
                static LastingObserver observer;
                NotificationCenter::defaultCenter().addObserver(&observer, "ping", [](const Notification&) {});
                std::exit(3);
            },
            ::testing::ExitedWithCode(3), "unregistered");
}

}  // namespace
}  // namespace quenta
