#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelUniversalContacter;
class HVUIImageControl;
class UIImageView;
class UILabel;

// One person chosen for a group or a conference being made: the round head picture with the
// registered badge in its corner, the name (the number for a person without a stored name) and
// the number under it. Its parts are made once and filled for each person it shows, so the table
// takes it back from its pool.
class ChosenPersonCell : public UITableViewCell {
public:
    static constexpr double kHeight = 55;
    static constexpr const char* kReuseIdentifier = "ChosenPerson";

    // The table's cell for the person: one from its pool, else a new one.
    static std::shared_ptr<ChosenPersonCell> cellFor(UITableView& table, HVModelUniversalContacter& person);

    ChosenPersonCell();

    void showPerson(HVModelUniversalContacter& person);
    const std::shared_ptr<HVUIImageControl>& head() const { return head_; }
    const std::shared_ptr<UIImageView>& registeredBadge() const { return registered_; }

private:
    std::shared_ptr<HVUIImageControl> head_;
    std::shared_ptr<UIImageView> registered_;
    std::shared_ptr<UILabel> name_;
    std::shared_ptr<UILabel> number_;
};

}  // namespace quenta
