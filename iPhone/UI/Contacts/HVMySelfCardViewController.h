#pragma once

#include "iPhone/UI/Contacts/OwnCardScreen.h"

namespace quenta {

// The user's own business card as the "more" tab opens it: the card header, the registered
// mobile number, and the two actions "修改头像" and "修改签名".
class HVMySelfCardViewController : public OwnCardScreen {
public:
    static constexpr int kActionSection = 1;
    static constexpr int kRowChangeHead = 0;
    static constexpr int kRowChangeSign = 1;

    HVMySelfCardViewController();

    void viewDidLoad() override;

protected:
    void imageClick(HVUIImageControl& control) override;
    void cardRead(bool rowsChanged) override;

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);
};

}  // namespace quenta
