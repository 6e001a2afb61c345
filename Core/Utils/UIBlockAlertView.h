#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAlertView.h"

namespace quenta {

// An alert that is its own delegate and hands the answer to a stored handler, for questions that
// must not block. Showing it hands it to the list of visible alerts, which keeps it (and its
// handlers) alive until a button is pressed; the handler runs once, on the main thread.
class UIBlockAlertView : public UIAlertView, public UIAlertViewDelegate {
public:
    using BoolBlock = std::function<void(bool)>;
    // Receives the pressed button's index.
    using Block = std::function<void(int32_t buttonIndex)>;

    static constexpr int32_t kTypeYesNo = 0;          // "是" / "否": YES for index 0
    static constexpr int32_t kTypeCancelConfirm = 1;  // "取消" / "确定": YES for index 1

    // No cancel button, one button per title. The handler gets YES or NO as `type` says; a type
    // other than the two above calls nothing.
    static std::shared_ptr<UIBlockAlertView> initWithTitle(std::string title, int32_t type,
                                                           std::vector<std::string> otherButtons, BoolBlock deal);
    // A cancel button, then one per title; the handler gets the pressed index.
    static std::shared_ptr<UIBlockAlertView> initWithTitle(std::string title, std::string cancelButtonTitle,
                                                           std::vector<std::string> otherButtons, Block deal);

    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;
    int32_t type() const { return type_; }

    // Shown at once: "是" / "否", the handler gets YES for "是".
    static void ask(const std::string& question, BoolBlock deal);
    // Shown at once: "取消" / "确定", the handler gets YES for "确定".
    static void confirm(const std::string& question, BoolBlock deal);
    // The same two with the handler first, as screens call them; texts come ready-made.
    static void askWithDeal(BoolBlock deal, const std::string& question) { ask(question, std::move(deal)); }
    static void confirmWithDeal(BoolBlock deal, const std::string& question) { confirm(question, std::move(deal)); }

private:
    static constexpr int32_t kNoType = -1;

    UIBlockAlertView(std::string title, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtons);

    Block block_;
    int32_t type_ = kNoType;
    BoolBlock boolBlock_;
};

}  // namespace quenta
