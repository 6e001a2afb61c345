#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UITextField.h"

namespace quenta {

class UIButton;
class UIImageView;
class UILabel;
class UIView;

// The pieces the start screens are built from: the background, the framed field panel, labels and
// input fields in their common look.
namespace LoginViews {
// "StartBG.png" over the whole view, following its size.
std::shared_ptr<UIImageView> addBackground(UIView& view);
std::shared_ptr<UIImageView> addImage(UIView& view, Rect frame, const std::string& name);
// The panel's top, middle and bottom images; the middle one is `middleHeight` high.
void addFieldPanel(UIView& view, double x, double y, double middleHeight);
// A label on a clear background; shrinks its font to fit the width when asked.
std::shared_ptr<UILabel> addLabel(UIView& view, Rect frame, const std::string& text, double fontSize,
                                  bool shrinkToFit = true);
std::shared_ptr<UITextField> addField(UIView& view, Rect frame, double fontSize, const std::string& placeholder,
                                      UITextField::KeyboardType keyboard, bool secure);
// A field with its 17-point label of 85 × 21 points at `labelOrigin` before it.
std::shared_ptr<UITextField> addLabeledField(UIView& view, Point labelOrigin, const std::string& label, Rect frame,
                                             double fontSize, const std::string& placeholder,
                                             UITextField::KeyboardType keyboard, bool secure);
// The two lines over a check-code form: where the code was sent (answered) and what to do without it.
std::shared_ptr<UILabel> addSentCodeNotice(UIView& view, const std::string& mobile);
// The wide button on "btn_cutOverNum" stretched with caps 12 and 0.
std::shared_ptr<UIButton> addWideButton(UIView& view, Rect frame, const std::string& title);
// The mobile the screens show in their texts: "%@" of a format replaced by the argument.
std::string format(const std::string& pattern, const std::string& argument);
}  // namespace LoginViews

}  // namespace quenta
