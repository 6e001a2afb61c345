#pragma once

#include <memory>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVUIContacterChooseViewController;

// "添加联系人": a name and a mobile number become a personal contact while people are being chosen:
// it is stored, handed back to the chooser (which shows it chosen) and sent to the service by the
// contact synchronisation. A missing name or number, or a number that is no mobile number, is told
// to the user and the form stays with what was typed. Otherwise the form closes at once and the
// contact is stored on the screens' writes queue; a store that refuses it is told to the user and
// the chooser takes the contact away again. Presented modally by the chooser; main thread only.
class CreateNewMemberViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "添加联系人";
    static constexpr const char* kNoName = "请输入昵称";
    static constexpr const char* kNoNumber = "请输入电话号码";
    static constexpr const char* kBadNumber = "请输入正确的手机号码";
    static constexpr const char* kNotStored = "添加联系人失败，请稍后再试";

    void setChooseContacterVC(std::weak_ptr<HVUIContacterChooseViewController> chooser) { chooser_ = std::move(chooser); }

    void viewDidLoad() override;
    void popBack();
    void doneCreate();

    const std::shared_ptr<UITextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<UITextField>& phoneTextField() const { return phoneTextField_; }

private:
    static void alert(const char* text);

    std::weak_ptr<HVUIContacterChooseViewController> chooser_;
    std::shared_ptr<UITextField> nameTextField_;
    std::shared_ptr<UITextField> phoneTextField_;
};

}  // namespace quenta
