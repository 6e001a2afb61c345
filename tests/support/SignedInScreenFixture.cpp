/*
 * Builds a key window with two navigation tabs over a cleared screen state and pushes screens onto
 * the first.
 */
#include "tests/support/SignedInScreenFixture.h"

#include "tests/support/ScreenTest.h"

namespace quenta::test {

using namespace std::chrono_literals;

SignedInScreenFixture::SignedInScreenFixture() {
    resetScreenState();
    navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    tabs->setViewControllers({navigation, std::make_shared<UINavigationController>(std::make_shared<UIViewController>())});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
}

SignedInScreenFixture::~SignedInScreenFixture() {
    // The window closes before pending work settles; the reset comes last, clearing anything that
    // work put on the screen.
    window->close();
    settleBackgroundWork();
    resetScreenState();
}

void SignedInScreenFixture::push(const std::shared_ptr<UIViewController>& screen) {
    navigation->pushViewController(screen, false);
    advance(1s);
}

}  // namespace quenta::test
