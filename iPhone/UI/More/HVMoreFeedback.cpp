/*
 * Edits, keeps and sends one short text. Each change in the text view is cut to the limit and
 * written to the draft file, which viewDidLoad reads back when the form opens again. Submitted
 * checks the text, the network and the online state in that order, hands the text to
 * MaintainManager and shows an alert; closing that alert empties the draft and leaves the screen.
 */
#include "iPhone/UI/More/HVMoreFeedback.h"

#include <fstream>
#include <sstream>

#include "Core/Business/MaintainManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/LoginViews.h"

namespace quenta {

namespace {
// A draft larger than this is no draft of this form.
constexpr std::uintmax_t kMaxDraftBytes = 64 * 1024;
}  // namespace

std::optional<std::filesystem::path> HVMoreFeedback::draftFile() {
    const auto folder = HVDatabaseManager::currentUserFolder();
    if (!folder) return std::nullopt;
    return *folder / kDraftFileName;
}

std::string HVMoreFeedback::readDraft() {
    const auto file = draftFile();
    if (!file) return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(*file, error);
    // The size is checked before anything is read. 256 UTF-16 units take at most 768 bytes of
    // UTF-8, so a draft cut by textViewDidChange stays far below the 65,536 allowed here.
    if (error || size > kMaxDraftBytes) return {};
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Only a failed open shows on the input stream; an empty file marks the output stream instead
    // and simply yields an empty draft.
    if (!in) return {};
    std::string draft = text.str();
    return UnicodeText::isValidUtf8(draft) ? draft : std::string();
}

// Replaced whole on each change, without waiting for the disk: a crash of the program keeps the
// last draft, and only a power cut may lose the last keystrokes.
void HVMoreFeedback::writeDraft(const std::string& text) {
    if (const auto file = draftFile()) AtomicFile::write(*file, text, {.ownerOnly = true, .flushToDisk = false});
}

void HVMoreFeedback::viewDidLoad() {
    view()->setBackgroundColor(std::nullopt);
    LoginViews::addBackground(*view());
    auto frame = std::make_shared<UIImageView>(Rect{10, 20, 300, 140});
    frame->setImage(UIImage::imageNamed("inputFieldBg.png"));
    view()->addSubview(frame);

    textContext_ = std::make_shared<UITextView>(Rect{15, 25, 290, 130});
    textContext_->setFont(UIFont::systemFontOfSize(14));
    textContext_->setBackgroundColor(std::nullopt);
    textContext_->setDelegate(std::shared_ptr<UITextViewDelegate>(shared_from_this(), this));
    view()->addSubview(textContext_);

    setTitle("给Quenta的建议");
    // The button hangs on this controller's own navigation item, so a strong capture would let the
    // controller keep itself alive.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("发送", UIBarButtonItem::Style::plain, [weak] {
            if (auto self = std::static_pointer_cast<HVMoreFeedback>(weak.lock())) self->Submitted();
        }));

    textContext_->setText(readDraft());
    textContext_->becomeFirstResponder();
}

void HVMoreFeedback::viewDidUnload() {
    UIViewController::viewDidUnload();
    textContext_ = nullptr;
}

void HVMoreFeedback::textViewDidChange(UITextView& textView) {
    // Malformed UTF-8 comes out as U+FFFD, so the draft and the text sent are always UTF-8.
    const std::string cut = UnicodeText::utf16Prefix(textView.text(), kMaxUnits);
    // The view is written back only when the cut changed something, so ordinary typing leaves it
    // alone. A paste of 300 Latin letters comes out as 256; a character outside the BMP uses two
    // units.
    if (cut != textView.text()) textView.setText(cut);
    writeDraft(cut);
}

void HVMoreFeedback::Submitted() {
    // With the view unloaded there is no text view, and the form counts as empty.
    const std::string text = UnicodeText::utf16Prefix(textContext_ ? textContext_->text() : "", kMaxUnits);
    if (text.empty()) {
        ModalAlert::say("反馈内容不能为空。");
        return;
    }
    if (!Utils::connectedToNetwork()) {
        ModalAlert::say("手机没有网络，请打开网络！");
        return;
    }
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say("当前手机处于离线状态，无法使用当前的功能。请先登录！");
        return;
    }
    // Keeps a second tap from sending the same text again while the alert is up.
    if (const auto& send = navigationItem().rightBarButtonItem()) send->setEnabled(false);
    textContext_->resignFirstResponder();
    MaintainManager::getInstance().submitFeedBackWithContent(text);
    auto thanks = std::make_shared<UIAlertView>(
        "提示", "我们已收到您的宝贵意见，\n我们将有针对性的进行用户回访。\n谢谢！",
        std::shared_ptr<UIAlertViewDelegate>(shared_from_this(), this), std::nullopt, std::vector<std::string>{"确定"});
    thanks->setTag(kThanksAlertTag);
    thanks->show();
}

void HVMoreFeedback::alertView(UIAlertView& alertView, int32_t) {
    if (alertView.tag() != kThanksAlertTag) return;
    // An empty file stands for no draft: readDraft gives the same empty text for it as for a
    // missing one.
    writeDraft("");
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
