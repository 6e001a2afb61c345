/*
 * Builds an alert whose text and tick box are subviews laid over an otherwise blank message. The
 * constructor does all the work from the places it is given and keeps the alert and the box, the
 * two parts the screen still needs afterwards.
 */
#include "iPhone/UI/Shared/HintAlert.h"

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
constexpr double kHintBoxSide = 32;
constexpr double kHintBoxLeft = 20;
// Three points to the right of the box, which ends at 20 + 32 = 52.
constexpr double kHintNotAgainLeft = 55;
// The label's line stands a little below the box's top, level with its middle.
constexpr double kHintNotAgainDrop = 5;
constexpr double kHintNotAgainWidth = 240;
constexpr double kHintNotAgainHeight = 20;
constexpr double kHintFontSize = 16;
}  // namespace

HintAlert::HintAlert(const std::string& text, const HintAlertPlaces& places, std::weak_ptr<UIAlertViewDelegate> delegate)
    : alert(std::make_shared<UIAlertView>("提示", std::string(static_cast<size_t>(places.roomLines), '\n'),
                                          std::move(delegate), "知道了", std::vector<std::string>{})),
      notAgainBox(ActivityViews::tickBox({kHintBoxLeft, places.boxTop, kHintBoxSide, kHintBoxSide})) {
    auto shown = ActivityViews::label(places.textFrame, text, UIFont::systemFontOfSize(kHintFontSize), UIAlertView::kTextColour);
    shown->setNumberOfLines(places.textLines);
    alert->addSubview(shown);
    alert->addSubview(notAgainBox);
    alert->addSubview(ActivityViews::label({kHintNotAgainLeft, places.boxTop + kHintNotAgainDrop, kHintNotAgainWidth, kHintNotAgainHeight},
                                           kNotAgainText, UIFont::boldSystemFontOfSize(kHintFontSize), UIAlertView::kTextColour));
}

}  // namespace quenta
