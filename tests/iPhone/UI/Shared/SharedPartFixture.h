#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

// A signed-in user (so link contents have their cache folder) and a key window showing one tab
// whose navigation controller is where the parts push their screens; `screen` is the view of the
// controller on top, where a test puts the views it taps.
class SharedPartFixture : public ScreenTest {
protected:
    SharedPartFixture();

    // A message of the kind: own (flags 1) or received (flags 2) one-to-one, or a group line
    // without a sender (a system line).
    static std::shared_ptr<HVModelMessage> ownMessage(const std::string& text);
    static std::shared_ptr<HVModelMessage> receivedMessage(const std::string& text);
    static std::shared_ptr<HVModelMessage> systemLine(const std::string& text);
    // Writes a picture of the size as the message copy of the resource.
    static void storeMessagePicture(const std::string& resourceID, int width, int height);
    // Writes a head picture of the resource, so that showing it downloads nothing.
    static void storeHeadPicture(const std::string& resourceID);

    std::shared_ptr<UIViewController> topController() const { return navigation->topViewController(); }

    SignedInStore store;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UIView> screen;
};

}  // namespace quenta::test
