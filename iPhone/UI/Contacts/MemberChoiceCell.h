#pragma once

#include <memory>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelUniversalContacter;
class HVUIImageControl;
struct HVUIImageControlDelegate;
class UIImageView;
class UILabel;

// One member of a group in the member chooser: the choice mark in the picture slot, the head
// picture (tagged with the row, taps to its delegate), the name (the number for a member stored
// without one), the number, and the registered mark for the user and for registered members. Its
// parts are made once and filled for each member it shows, so the table takes it back from its pool.
class MemberChoiceCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MemberCell";

    explicit MemberChoiceCell(std::weak_ptr<HVUIImageControlDelegate> headDelegate);

    void showMember(HVModelUniversalContacter& record, int row, bool chosen);
    void showChosen(bool chosen);

private:
    std::shared_ptr<HVUIImageControl> head_;
    std::shared_ptr<UILabel> name_;
    std::shared_ptr<UILabel> number_;
    std::shared_ptr<UIImageView> registered_;
};

}  // namespace quenta
