#pragma once

#include <memory>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVUIActivityRichTextView;
class HVUIImageControl;
class UILabel;

// One option row of a composer: the title "选项%d", the option's editor (kept by the composer, only
// shown here) and a 36-point thumbnail of the option's picture, hidden without one. White, never
// in editing style itself.
class HVUIActivityTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr double kThumbnailSide = 36;

    HVUIActivityTableViewCell();

    const std::shared_ptr<UILabel>& optTittle() const { return optTittle_; }
    const std::shared_ptr<HVUIActivityRichTextView>& inputText() const { return inputText_; }
    // Moves the editor into the cell, in place of any editor shown before.
    void setInputText(std::shared_ptr<HVUIActivityRichTextView> editor);
    const std::shared_ptr<HVUIImageControl>& optImage() const { return optImage_; }

private:
    std::shared_ptr<UILabel> optTittle_;
    std::shared_ptr<HVUIActivityRichTextView> inputText_;
    std::shared_ptr<HVUIImageControl> optImage_;
};

}  // namespace quenta
