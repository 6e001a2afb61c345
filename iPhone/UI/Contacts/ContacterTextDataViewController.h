#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelContactCard.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITextViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// "个性签名": edits the signature of the user's own card, at most a display length of 128 (a
// Chinese character counts 2). Typing past the limit keeps the longest start of the typed or
// pasted text that fits, cut between characters. "保存" stores the signature, asks the service to
// synchronise the own card and closes at once; the store's refusal is told afterwards.
class ContacterTextDataViewController : public UIViewController, public UITextViewDelegate {
public:
    static constexpr int kMaxLength = 128;
    static constexpr const char* kPlaceholder = "请输入签名";
    static constexpr const char* kSaveFailedText = "保存失败，请稍后再试";

    // The longest start of the text whose display length fits the limit, cut between code points.
    static std::string fittingPrefix(const std::string& text, int maxLength);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void textViewDidBeginEditing(UITextView& textView) override;
    bool shouldChangeTextInRange(UITextView& textView, TextRange range, std::string_view replacement) override;
    void saveMySign();

    // Replaced by the stored own card when the view loads.
    void setContacterCard(std::shared_ptr<HVModelContactCard> card) { contacterCard_ = std::move(card); }
    const std::shared_ptr<HVModelContactCard>& contacterCard() const { return contacterCard_; }
    const std::shared_ptr<UITextView>& mySignTextView() const { return mySignTextView_; }

private:
    bool signIsBlank() const;

    std::shared_ptr<HVModelContactCard> contacterCard_;
    std::shared_ptr<UITextView> mySignTextView_;
};

}  // namespace quenta
