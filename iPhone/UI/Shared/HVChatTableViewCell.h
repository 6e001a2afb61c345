#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

// The table row carrying one chat bubble. While the table edits, an own message's bubble moves
// further left (x -70) to make room for the delete control; otherwise it stands at x -10.
class HVChatTableViewCell : public UITableViewCell {
public:
    static constexpr double kBubbleX = -10;
    static constexpr double kEditingOwnBubbleX = -70;

    HVChatTableViewCell(Style style, std::string reuseIdentifier);

    const std::shared_ptr<UIView>& chatCell() const { return chatCell_; }
    // Another view replaces the shown one in the content view.
    void setChatCell(std::shared_ptr<UIView> view);
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> chatCell_;
};

}  // namespace quenta
