#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/UIKit/UIActionSheetDelegate.h"

namespace quenta {

class UIView;
class UIViewController;

// What the two contacts roots (the department tab's root and the older "通讯录" screen) offer
// besides their lists: the sheet that leads to the registration of a new organisation, that
// registration, and the form for a new personal contact. Main thread only.
namespace ContactRootActions {

inline constexpr const char* kRegisterTitle = "新建企业通讯录";
inline constexpr int kRegisterSheetTag = 101;

// Answers the sheet: "新建企业通讯录" runs `orgRegister` once the sheet is gone; "取消" and sheets
// of another tag do nothing.
class RegisterSheetListener : public UIActionSheetDelegate {
public:
    explicit RegisterSheetListener(std::function<void()> orgRegister) : orgRegister_(std::move(orgRegister)) {}
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;

private:
    std::function<void()> orgRegister_;
};

// The sheet with "新建企业通讯录" and "取消" over the view; the listener stays the caller's.
void showRegisterSheet(const std::shared_ptr<UIView>& over, const std::shared_ptr<RegisterSheetListener>& listener);
// Pushed on the screen's navigation stack with the bottom bar hidden.
void pushOrgRegister(UIViewController& from);
void pushNewContact(UIViewController& from);

}  // namespace ContactRootActions

}  // namespace quenta
