// Links in a message drawn with the real fonts: a link's button label shows its whole text.
#include <gtest/gtest.h>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

using HypertextLinkLabelTest = QtScreenTest;

TEST_F(HypertextLinkLabelTest, ALinkLabelIsAsWideAsItsTextAtEveryLineWidth) {
    // Links that fill their line or are cut onto the next, at widths around each link's own.
    for (const char* text : {"http://www.example.c", "看 http://www.example.com/新闻/2026", "ftp://files.example.org/a,b"}) {
        for (double width = 60; width <= 260; width += 0.5) {
            auto view = std::make_shared<HVHypertextView>(Rect{0, 0, 0, 0});
            view->setHypertext(std::make_shared<HVHypertext>(text));
            view->fixSizeWithWidth(width);
            for (const auto& subview : view->subviews()) {
                const auto button = std::dynamic_pointer_cast<UIButton>(subview);
                if (!button) continue;
                button->layoutIfNeeded();
                const auto& label = *button->titleLabel();
                ASSERT_GE(label.frame().size.width, label.sizeThatFits({}).width)
                    << "\"" << label.text() << "\" of \"" << text << "\" at width " << width;
            }
        }
    }
}

}  // namespace
}  // namespace quenta::test
