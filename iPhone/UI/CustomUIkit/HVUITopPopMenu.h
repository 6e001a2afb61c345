#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/MenuButton.h"

namespace quenta {

// A column of entries that slides down from under the owner's navigation bar at the right edge of
// the screen. The buttons are built on the first toggleMenu, from the entries added by then and
// the owner's view size at that moment. Shown, the menu covers the owner's whole view: a touch
// outside the buttons or on the navigation bar hides it; a choice does not. Neither the owner nor
// the menu button is kept alive by the menu. Main thread only.
class HVUITopPopMenu : public UIView {
public:
    static constexpr double kSlideDuration = 0.3;

    HVUITopPopMenu(const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UIButton>& button);

    // Takes its recognisers off the navigation bar and the button, which outlive it.

    ~HVUITopPopMenu() override;

    void addMenuItem(std::string title, std::shared_ptr<UIImage> icon, UIControl::Action action);
    // A toggle entry: its button shows the state title and icon while selected.
    void addMenuItem(std::string title, std::string stateTitle, std::shared_ptr<UIImage> icon,
                     std::shared_ptr<UIImage> stateIcon, UIControl::Action action);

    // Builds the buttons on first use, brings the menu to the front of the owner's view, then
    // hides it when shown and shows it otherwise.
    void toggleMenu();
    void show();
    void hidden();
    void hiddenMenu();

    bool isSelfShow() const { return isSelfShow_; }
    const std::vector<MenuItem>& menuItems() const { return menuItems_; }
    const std::vector<std::shared_ptr<MenuButton>>& menuButtons() const { return menuButtons_; }

    // A touch on the menu outside its buttons hides it and goes no further.
    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch&) override {}
    void touchesEnded(const UITouch&) override {}
    void touchesCancelled(const UITouch&) override {}

protected:
    std::shared_ptr<UIViewController> owner() const { return owner_.lock(); }

private:
    void initView();
    void addButton(size_t item, MenuButton::Position position, Rect frame);
    void addSeparator(Rect frame);
    void attachRecognizers();
    void detachRecognizers();

    std::weak_ptr<UIViewController> owner_;
    std::weak_ptr<UIButton> button_;
    std::vector<MenuItem> menuItems_;
    std::vector<std::shared_ptr<MenuButton>> menuButtons_;
    // Hides the menu on a tap of the navigation bar.
    std::shared_ptr<UITapGestureRecognizer> tapGr_ = std::make_shared<UITapGestureRecognizer>();
    // Takes taps of the menu button from the bar's recogniser, so only the button's action acts.
    std::shared_ptr<UITapGestureRecognizer> tapGr2_ = std::make_shared<UITapGestureRecognizer>();
    bool isSelfShow_ = false;
    bool built_ = false;
};

}  // namespace quenta
