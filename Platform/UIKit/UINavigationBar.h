#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// The bar at the top of a navigation controller: the items of its controllers, bottom to top; it
// shows the top item and a back button to the one below it. The top item's title (or its title
// view) is centred; its left button (or the back button) and right button sit at the ends, drawn
// as titled boxes or images, or placed as subviews when they are views of their own. A tap on a
// drawn button runs it.
class UINavigationBar : public UIView {
public:
    static constexpr double kHeight = 44;
    static constexpr double kButtonHeight = 30;
    static constexpr double kEdgeMargin = 5;

    using UIView::UIView;

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items);
    std::shared_ptr<UINavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<UINavigationItem> backItem() const {
        return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
    }
    // Whether a back button shows: there is an item to go back to, the top item has no left
    // button and does not hide it.
    bool showsBackButton() const;
    // The back button's title: the item below's back button title, else that item's title, else
    // (an item showing a title view or nothing) the generic one.
    std::string backButtonTitle() const;
    static constexpr const char* kGenericBackTitle = "返回";
    // What a tap on the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    void tapBackButton() const;

    // The default bar is opaque and the top screen lies below it; a black translucent one lets the
    // top screen lie under it (a picture viewer's).
    enum class Style { defaultStyle, blackTranslucent };
    Style barStyle() const { return barStyle_; }
    void setBarStyle(Style style) {
        barStyle_ = style;
        setNeedsDisplay();
    }
    bool isTranslucent() const { return barStyle_ == Style::blackTranslucent; }

    // The bar's look: the colour its buttons take, and a picture drawn as its background.
    const std::optional<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<UIColor> color) {
        tintColor_ = std::move(color);
        setNeedsDisplay();
    }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) {
        backgroundImage_ = std::move(image);
        setNeedsDisplay();
    }

    // Where the back button or the top item's left button, and its right button, lie in the bar;
    // empty when there is none.
    Rect leftButtonFrame() const;
    Rect rightButtonFrame() const;
    void layoutSubviews() override;
    void touchesEnded(const UITouch& touch) override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    // The button drawn or placed at the left: the back button shows as one titled like it.
    std::shared_ptr<UIBarButtonItem> leftButton() const;
    Rect buttonFrame(const std::shared_ptr<UIBarButtonItem>& button, bool atLeft) const;

    Style barStyle_ = Style::defaultStyle;
    std::optional<UIColor> tintColor_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::vector<std::shared_ptr<UIView>> placedViews_;  // the top item's views now in the bar
    std::function<void()> backAction_;
};

}  // namespace quenta
