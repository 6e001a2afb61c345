#pragma once

#include "iPhone/UI/Chat/UITableCellContactWayListItem.h"

namespace quenta {

// The conversation list's row: the entry's name and head picture (the kind of picture by the
// entry), and a tap on the head picture that shows the group's or system entry's picture, or the
// card of the organisation member a one-to-one peer is.
class UITableCellContactWayListItems : public UITableCellContactWayListItem {
public:
    static constexpr double kNameX = 66;
    static constexpr double kNameMaxWidth = 170;

    using UITableCellContactWayListItem::UITableCellContactWayListItem;

    // The head picture's image type of an entry.
    static int headImageType(const HVMessageListAdapter& adapter);

protected:
    void setParameterContacterName() override;
    void imageClick(HVUIImageControl& control) override;

private:
    void showBrowerHeader(HVUIImageControl& control);
};

}  // namespace quenta
