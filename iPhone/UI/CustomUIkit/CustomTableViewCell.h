#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// A contact row: a head picture with a status mark over its lower right corner, the texts right
// of them.
class CustomTableViewCell : public UITableViewCell {
public:
    static constexpr double kTextLeft = 98;

    static std::shared_ptr<CustomTableViewCell> create(Style style, std::string reuseIdentifier);
    using UITableViewCell::UITableViewCell;

    const std::shared_ptr<HVUIImageControl>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIImageView>& statusImgView() const { return statusImgView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<HVUIImageControl> headerImageView_;
    std::shared_ptr<UIImageView> statusImgView_;
};

}  // namespace quenta
