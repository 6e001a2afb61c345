#pragma once

#include <memory>

#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"

namespace quenta {

// The states of the pull-to-refresh header and the load-more footer.
enum class RefreshState : int { pulling = 0, normal = 1, loading = 2 };

// What the refresh header and footer share: their colours, their labels and the way they open or
// close the list's insets.
namespace RefreshViewLook {

UIColor background();
// A centred status label that widens with its view, in the refresh views' text colour and shadow.
std::shared_ptr<UILabel> makeLabel(Rect frame, UIFont font);
// Animates the scroll view's insets; with hideIndicator the vertical scroll indicator is hidden
// until the animation ends.
void animateInsets(UIScrollView& scrollView, UIEdgeInsets insets, double duration, bool hideIndicator = false);

}  // namespace RefreshViewLook
}  // namespace quenta
