#pragma once

#include "iPhone/UI/Activity/HVUIActivityTableView.h"

namespace quenta {

class UIButton;
class UILabel;

// The notice's table: its footer tells how the SMS copies go, lets the user send them to every
// member (notifyAll 2) and ask for a receipt, which is one option of empty text that the reader's
// detail screen answers.
class HVUIActivityNoticeTableView : public HVUIActivityTableView {
public:
    HVUIActivityNoticeTableView(Rect frame, int64_t qunId);

    std::optional<std::string> editTextPlaceholder() const override { return "请输入通知内容"; }
    std::shared_ptr<UIView> editFooterOfTableView() override;
    int64_t notifyAll() const override;
    int addOptions() override;

    void changeSendMode(UIButton& box);
    void changeReceipt(UIButton& box);
    const std::shared_ptr<UILabel>& footerViewTips() const { return footerViewTips_; }
    // Null in groups that copy to every member anyway.
    const std::shared_ptr<UIButton>& sendModeBox() const { return sendModeBox_; }
    const std::shared_ptr<UIButton>& receiptBox() const { return receiptBox_; }

private:
    void setTip(bool toAll);

    std::shared_ptr<UILabel> footerViewTips_;
    std::shared_ptr<UIButton> sendModeBox_;
    std::shared_ptr<UIButton> receiptBox_;
};

}  // namespace quenta
