#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITextViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The feedback form: at most 256 characters (UTF-16 units), kept as a draft file of the signed-in
// user between visits and across restarts, and sent to the service with "发送" when online. Only the
// thank-you alert that follows a submission empties the draft.
class HVMoreFeedback : public UIViewController, public UITextViewDelegate, public UIAlertViewDelegate {
public:
    static constexpr size_t kMaxUnits = 256;
    static constexpr int kThanksAlertTag = 100;
    static constexpr const char* kDraftFileName = "feedback.txt";

    // The draft file in the signed-in user's folder, so the next account never sees it; none while
    // nobody is signed in.
    static std::optional<std::filesystem::path> draftFile();
    // The draft: empty when the file is missing, unreadable or not UTF-8 text.
    static std::string readDraft();

    void viewDidLoad() override;
    void viewDidUnload() override;

    void textViewDidChange(UITextView& textView) override;
    // The action of "发送".
    void Submitted();
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::shared_ptr<UITextView>& textContext() const { return textContext_; }

private:
    static void writeDraft(const std::string& text);

    std::shared_ptr<UITextView> textContext_;
};

}  // namespace quenta
