#pragma once

#include <memory>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"
#include "tests/support/ScreenDriver.h"

namespace quenta::test {

// A user signed in to the local service (with its group desks) whose key window shows the
// conversation tab: a tab bar controller whose first tab is a navigation controller, where the
// screens under test are pushed. Screen-wide state is fresh before and after.
class SignedInScreenFixture : public SignedInRequestFixture {
protected:
    SignedInScreenFixture();
    ~SignedInScreenFixture() override;

    // Pushes the screen without animation and lets it appear.
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIViewController> topController() const { return navigation->topViewController(); }
    ScreenDriver& driver() { return driver_; }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UINavigationController> navigation;

private:
    ScreenDriver driver_;
};

}  // namespace quenta::test
