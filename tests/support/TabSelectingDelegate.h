#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"

namespace quenta::test {

// The frame's answer to "show the personal centre" in a screen test: selects the given tab of the
// fixture's tab bar. Main thread only.
class TabSelectingDelegate : public HalvoAppDelegate {
public:
    TabSelectingDelegate(std::shared_ptr<UITabBarController> tabs, size_t personalCentreTab)
        : tabs_(std::move(tabs)), personalCentreTab_(personalCentreTab) {}
    void selectSysMessageTab() override { tabs_->setSelectedIndex(personalCentreTab_); }

private:
    std::shared_ptr<UITabBarController> tabs_;
    size_t personalCentreTab_;
};

}  // namespace quenta::test
