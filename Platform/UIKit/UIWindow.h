#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class UIViewController;

// The topmost view of a tree shown on the screen. Its frame is in screen points. Visible windows
// are stacked by level (a higher level is in front; within a level the one shown last); one of
// them is the key window that receives typing.
class UIWindow : public UIView {
public:
    static constexpr double levelNormal = 0;
    static constexpr double levelStatusBar = 1000;
    static constexpr double levelAlert = 2000;

    explicit UIWindow(Rect frame);
    UIWindow();  // covers the main screen

    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = std::isfinite(level) ? level : levelNormal; }

    // Shows the window in front of those of its level and makes it the key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // Takes the window off the screen (and from being key).
    void close();
    // Shown: made key and visible and not closed since.
    bool isShown() const;

    // The controller whose view fills the window below the status bar. While the window is shown
    // the old root disappears and the new one appears; a window shown later makes its root appear.
    const std::shared_ptr<UIViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    static std::shared_ptr<UIWindow> keyWindow();
    // The visible windows, back to front.
    static std::vector<std::shared_ptr<UIWindow>> windows();
    // The view a touch at the screen point lands on: hit-tested in the windows from the front.
    static std::shared_ptr<UIView> hitTestScreen(Point point);
    // Lays out, where marked, everything drawn on the screen: the visible windows, then the
    // visible action sheets and alerts over them (views of no window, so a window's pass misses
    // the buttons and labels a screen adds to them).
    static void layoutScreenIfNeeded();

    // Whether anything in the window changed since it was last drawn; a new window needs drawing.
    bool needsDisplay() const { return needsDisplay_; }
    // The part of the screen (in points) to draw again for the window's changes: the union of the
    // areas its views marked, or the whole window when it is new or shown again. Empty when clean.
    Rect dirtyRect() const;
    // Reads the mark and clears it: the drawer calls it before drawing the window.
    bool takeNeedsDisplay();

    // Marks a part of the screen (in points) for drawing again where what changed is no view of a
    // visible window: a window taken away, an alert or sheet shown over the windows or gone.
    static void setScreenNeedsDisplay(Rect area);
    // The part of the screen to draw again: the marks of the visible windows and of the screen
    // together, all cleared. Empty when nothing changed, so an unchanged screen is not drawn.
    static Rect takeScreenDirtyRect();

protected:
    void subtreeNeedsDisplay(const UIView& changed) override;

private:
    bool needsDisplay_ = true;
    bool wholeWindowDirty_ = true;
    Rect dirtyRect_;
    double windowLevel_ = levelNormal;
    std::shared_ptr<UIViewController> root_;
};

}  // namespace quenta
