#pragma once

#include <gtest/gtest.h>

#include "iPhone/UI/Shared/HVHypertext.h"
#include "Platform/UIKit/UIButton.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/Shared/HypertextTokens.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"
#include "tests/support/ScreenTest.h"

// The fixture of the hypertext view's cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Shared that open other areas' screens. Main thread only.
namespace quenta::test {

class HVHypertextViewTest : public test::SharedPartFixture {
protected:
    HVHypertextViewTest() {
        screen->addSubview(view);
        view->setOpenScreen(pushingOn(topController()));
    }

    std::shared_ptr<UIButton> buttonWithTitle(const std::string& title) {
        for (const auto& subview : view->subviews()) {
            auto button = std::dynamic_pointer_cast<UIButton>(subview);
            if (button && button->currentTitle() == title) return button;
        }
        return nullptr;
    }

    std::shared_ptr<HVHypertextView> view = std::make_shared<HVHypertextView>(Rect{10, 100, 0, 0});
};

}  // namespace quenta::test
