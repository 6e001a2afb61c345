#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class UILabel;

// One receiver of a group message's SMS copies: the name in blue, then the delivery state.
class HVUIQuerySmsSendStateTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";

    HVUIQuerySmsSendStateTableViewCell();

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> statusLabel_;
};

}  // namespace quenta
