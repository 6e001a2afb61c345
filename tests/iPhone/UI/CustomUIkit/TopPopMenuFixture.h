/*
 * Gives menu tests a screen inside a navigation controller, with a button on the navigation bar. A
 * test calls makeMenu with the menu class it wants and adds entries to the result; a tap on the
 * button then toggles that menu. The remaining helpers read back the geometry of the buttons and
 * separators.
 */
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

// A screen in a navigation controller whose bar holds the menu button, which toggles the menu.
class TopPopMenuFixture : public ScreenTest {
protected:
    TopPopMenuFixture() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(std::chrono::seconds(1));
        navigation->navigationBar()->addSubview(button);
    }

    template <class Menu>
    std::shared_ptr<Menu> makeMenu() {
        auto menu = std::make_shared<Menu>(screen, button);
        // The action holds the menu weakly. A shared pointer would keep the menu alive as long as
        // the button, and a tap after the menu has gone does nothing.
        button->addTarget(nullptr, [weak = std::weak_ptr<Menu>(menu)](UIControl&) {
            if (auto shown = weak.lock()) shown->toggleMenu();
        }, UIControl::touchUpInside);
        return menu;
    }

    double width() { return screen->view()->frame().size.width; }
    std::vector<Rect> buttonFrames(const HVUITopPopMenu& menu) {
        std::vector<Rect> frames;
        for (const auto& entry : menu.menuButtons()) frames.push_back(entry->frame());
        return frames;
    }
    std::vector<double> separatorTops(const HVUITopPopMenu& menu) {
        std::vector<double> tops;
        for (const auto& view : menu.subviews()) {
            // Whatever child is not a menu button counts as a separator.
            if (!std::dynamic_pointer_cast<MenuButton>(view)) tops.push_back(view->frame().origin.y);
        }
        return tops;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    // Built from screen, which therefore has to be declared before it.
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(screen);
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>(Rect{270, 0, 50, 44});
};

}  // namespace quenta::test
