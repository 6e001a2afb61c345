#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class UIWindowDisplayTest : public test::ScreenTest {
protected:
    UIWindowDisplayTest() {
        window->addSubview(parent);
        parent->addSubview(label);
        parent->addSubview(button);
        window->takeNeedsDisplay();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIView> parent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    std::shared_ptr<UILabel> label = std::make_shared<UILabel>(makeRect(0, 0, 50, 20));
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>(makeRect(0, 50, 50, 20));
};

TEST_F(UIWindowDisplayTest, ChangesAnywhereInTheWindowMarkItForDrawing) {
    EXPECT_TRUE(std::make_shared<UIWindow>(makeRect(0, 0, 1, 1))->needsDisplay());  // never drawn yet
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"frame", [this] { label->setFrame(makeRect(1, 0, 50, 20)); }},
        {"centre", [this] { label->setCenter({30, 30}); }},
        {"bounds", [this] { parent->setBounds(makeRect(0, 10, 100, 100)); }},
        {"transform", [this] { parent->setTransform(AffineTransform::scale(2, 2)); }},
        {"alpha", [this] { label->setAlpha(0.5); }},
        {"hidden", [this] { label->setHidden(true); }},
        {"background", [this] { parent->setBackgroundColor(UIColor::white(1)); }},
        {"label text", [this] { label->setText("x"); }},
        {"button state", [this] { button->setSelected(true); }},
        {"new subview", [this] { label->addSubview(std::make_shared<UIView>()); }},
        {"removed subview", [this] { button->removeFromSuperview(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(window->takeNeedsDisplay());
        EXPECT_FALSE(window->needsDisplay());
    }
}

TEST_F(UIWindowDisplayTest, ViewsOutsideTheWindowMarkNothingInIt) {
    auto loose = std::make_shared<UILabel>();
    loose->setText("alone");
    label->removeFromSuperview();
    window->takeNeedsDisplay();
    label->setText("gone");
    EXPECT_FALSE(window->needsDisplay());
    EXPECT_FALSE(window->takeNeedsDisplay());
}

}  // namespace
}  // namespace quenta
