/*
 * Walks a view tree recursively and gathers the texts of cut labels that show on the screen, each
 * view before its subviews.
 */
#include "tools/quenta-gallery/CutTexts.h"

#include <algorithm>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
// Compared with each view's own alpha, not with the product down the tree.
constexpr double kInvisibleAlpha = 0.01;

void collect(const UIView& view, const Rect& screen, std::vector<std::string>& cut) {
    // Returning here skips the whole subtree, so a hidden parent also rules out its labels.
    if (view.isHidden() || view.alpha() < kInvisibleAlpha) return;
    if (const auto* label = dynamic_cast<const UILabel*>(&view); label && label->isTextCut()) {
        const Rect box = label->bounds();
        const Point topLeft = viewPointOnScreen(box.origin, *label);
        const Point bottomRight = viewPointOnScreen({box.maxX(), box.maxY()}, *label);
        // Strict comparisons: a label that only touches an edge does not count.
        if (topLeft.x < screen.maxX() && topLeft.y < screen.maxY() && bottomRight.x > screen.minX() &&
            bottomRight.y > screen.minY()) {
            std::string text = label->text();
            std::replace(text.begin(), text.end(), '\n', ' ');
            cut.push_back(std::move(text));
        }
    }
    for (const auto& subview : view.subviews()) collect(*subview, screen, cut);
}
}  // namespace

std::vector<std::string> cutTexts(const UIView& root, const Rect& screen) {
    std::vector<std::string> cut;
    collect(root, screen, cut);
    return cut;
}

}  // namespace quenta
