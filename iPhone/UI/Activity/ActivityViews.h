#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

class HVWaitingView;
class UIButton;
class UILabel;
class UIViewController;

// Small pieces the activity screens share.
namespace ActivityViews {

// A grey of level/255.
inline UIColor grey(int level) { return UIColor::white(level / 255.0); }
// A one-line label on a clear background.
std::shared_ptr<UILabel> label(Rect frame, const std::string& text, UIFont font, UIColor color);
// The 120-point waiting panel centred in a view of that size, kept centred, without progress bar.
std::shared_ptr<HVWaitingView> waitingView(Size around);
// The alert of a refused publication: titled "发起失败", with the text and the button "确定".
void sayPublishRefused(const std::string& text);
// Presents the full-screen picture viewer of the resource over the owner.
void showPicture(UIViewController& owner, const std::string& resourceId);
// Takes the screen, and whatever covers it, off its navigation stack.
void closeScreen(UIViewController& screen, bool animated);
// The square tick box ("multi_selected_default" / "multi_selected_total").
std::shared_ptr<UIButton> tickBox(Rect frame);

}  // namespace ActivityViews

}  // namespace quenta
