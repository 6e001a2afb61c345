/*
 * Makes a label from a frame, text, font and colour, with no background colour so what lies behind
 * shows.
 */
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

std::shared_ptr<UILabel> groupLabel(Rect frame, const std::string& text, UIFont font, UIColor colour) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(font);
    made->setTextColor(colour);
    made->setBackgroundColor(std::nullopt);
    return made;
}

}  // namespace quenta
