#pragma once

#include <vector>

#include "Core/Model/HVModelContacterFilterWays.h"
#include "iPhone/UI/Contacts/OwnCardScreen.h"

namespace quenta {

// The business-card screen that the one-to-one conversation opens on the user's own card: the
// card header (the head picture captioned "修改头像"), then the signed-in number under "手机" and
// the card's entries in sections. Read-only, the head picture opens the picture viewer and the
// header opens no signature editor; otherwise they change the picture and the signature. The
// card is read again each time the screen appears.
class MySelfCardViewController : public OwnCardScreen {
public:
    MySelfCardViewController();

    void viewWillAppear(bool animated) override;

    bool isReadOnly() const { return isReadOnly_; }
    void setIsReadOnly(bool readOnly) { isReadOnly_ = readOnly; }
    // The rows shown, per section: the label in `name`, the text in `value`.
    const std::vector<HVModelContacterFilterWays::WayList>& sections() const { return sections_; }
    // The height of a row of the entry: the wrapped text of 地址, 备注 and 学校, else 44.
    static double rowHeight(const HVModelContactWay& entry);

protected:
    void imageClick(HVUIImageControl& control) override;
    void cardRead(bool rowsChanged) override;
    bool headerOpensSignEditor() const override { return !isReadOnly_; }
    bool headCarriesCaption() const override { return true; }

private:
    void buildRows();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void showHeaderBrower(HVUIImageControl& control);

    bool isReadOnly_ = false;
    std::vector<HVModelContacterFilterWays::WayList> sections_;
};

}  // namespace quenta
