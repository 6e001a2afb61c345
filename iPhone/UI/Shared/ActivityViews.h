#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

class HVWaitingView;
class UIButton;
class UILabel;
class UIView;
class UIViewController;

// Small pieces the activity screens share.
namespace ActivityViews {

// A grey of level/255.
inline UIColor grey(int level) { return UIColor::white(level / 255.0); }
// The background of the survey composer and its rows.
inline UIColor surveyBackground() { return UIColor::rgba(234 / 255.0, 237 / 255.0, 241 / 255.0); }
// A one-line label on a clear background.
std::shared_ptr<UILabel> label(Rect frame, const std::string& text, UIFont font, UIColor color);
// The 120-point waiting panel centred in a view of that size, kept centred, without progress bar.
std::shared_ptr<HVWaitingView> waitingView(Size around);
// Presents the full-screen picture viewer of the resource over the owner.
void showPicture(UIViewController& owner, const std::string& resourceId);
// Takes the screen, and whatever covers it, off its navigation stack.
void closeScreen(UIViewController& screen, bool animated);
// The square tick box ("multi_selected_default" / "multi_selected_total").
std::shared_ptr<UIButton> tickBox(Rect frame);
// A refused publication: "发起失败" with the text and the one button "确定".
void publishFailure(const std::string& text);
// A publication's answer: a refusal shows "发起失败" (a refusal for want of group coins offers no
// recharge: there is no page for it); success asks for the group's unanswered and newer activities
// again, so its board refreshes, and closes the composer.
void answerPublication(const Dictionary& answer, int64_t qunId, UIViewController& composer);
// The keyboard's top edge in the view; none when the keyboard notification carries no frame.
std::optional<double> keyboardTop(const Notification& notification, const UIView& view);
// Whatever inside the view, or off every window, holds the keyboard gives it up.
void endEditing(const UIView& root);

}  // namespace ActivityViews

}  // namespace quenta
