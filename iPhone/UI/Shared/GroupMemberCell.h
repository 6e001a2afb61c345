#pragma once

#include <memory>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelMessageGroupMember;
class HVUIImageControl;
class UIButton;
class UIImageView;
class UILabel;

// One row of the group's member table. Its parts are made once and filled for each member it shows,
// so the table takes it back from its pool: inside a 300 by 36 container inset 10 points, the choice
// button (while members are being chosen; the rest of the row then moves 40 points right), the round
// head picture with the registered badge in its corner, the "我" or "群主" badge at the right end,
// the name, the number under it where the group shows numbers, "静音" and the member's title.
class GroupMemberCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UITableViewCellGroupMember";

    enum class Badge { none, self, creator };
    // How the row shows its member, as the table and the group decide.
    struct Look {
        bool choosing = false;  // the choice button is shown
        bool chosen = false;
        int place = 0;  // the member's place in the list, the choice button's tag
        Badge badge = Badge::none;
        bool numberShown = false;
    };

    GroupMemberCell();

    void showMember(const HVModelMessageGroupMember& member, const Look& look);
    const std::shared_ptr<UIButton>& choiceButton() const { return choice_; }
    const std::shared_ptr<HVUIImageControl>& head() const { return head_; }

private:
    std::shared_ptr<UIButton> choice_;
    std::shared_ptr<HVUIImageControl> head_;
    std::shared_ptr<UIImageView> registered_;
    std::shared_ptr<UILabel> badge_;
    std::shared_ptr<UILabel> name_;
    std::shared_ptr<UILabel> number_;
    std::shared_ptr<UILabel> mute_;
    std::shared_ptr<UILabel> title_;
};

}  // namespace quenta
