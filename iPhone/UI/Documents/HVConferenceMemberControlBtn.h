#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIButton.h"

namespace quenta {

class UIImage;

// A row button of the conference panel with two fixed looks, normal and selected. Its look changes
// only through setSelected (never by itself on highlight), so a row shows what the stored member
// says until the change comes back from the service.
class HVConferenceMemberControlBtn : public UIButton {
public:
    explicit HVConferenceMemberControlBtn(Rect frame);

    // The normal state (0) sets the normal look; any state with the selected bit sets the selected
    // look; other states set nothing.
    void setTitle(std::optional<std::string> title, unsigned state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    void setSelected(bool selected) override;
    // Shows the look of the current selection: the selected one falls back to the normal one.
    void refresh();

    const std::string& normalTitle() const { return normalTitle_; }
    const std::string& selectTitle() const { return selectTitle_; }
    const std::shared_ptr<UIImage>& normalBackground() const { return normalBackground_; }
    const std::shared_ptr<UIImage>& selectBackground() const { return selectBackground_; }

private:
    std::string normalTitle_;
    std::string selectTitle_;
    std::shared_ptr<UIImage> normalBackground_;
    std::shared_ptr<UIImage> selectBackground_;
};

}  // namespace quenta
