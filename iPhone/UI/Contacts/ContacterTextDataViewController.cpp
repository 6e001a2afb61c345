/*
 * Takes a signature from the stored card into a text view, holds typing to the length limit and
 * writes the result back. The placeholder is ordinary text in the view: it is put in when the
 * screen appears with a blank signature, taken out when editing begins, and recognised by
 * comparison on saving. Saving changes the card in memory first, then hands a copy of the
 * signature to a background queue, and only a failure comes back to the main queue.
 */
#include "iPhone/UI/Contacts/ContacterTextDataViewController.h"

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

namespace {
const UIColor kPlaceholderColour = UIColor::rgba(0.6, 0.6, 0.6);
}  // namespace

std::string ContacterTextDataViewController::fittingPrefix(const std::string& text, int maxLength) {
    std::string fitting;
    size_t offset = 0;
    while (offset < text.size()) {
        std::string longer = fitting;
        UnicodeText::appendUtf8(longer, UnicodeText::nextCodePoint(text, offset));
        // The longer text is measured before it is accepted, so the result stays within the limit;
        // nextCodePoint moves offset on, which ends the loop.
        if (FilterUtils::overInputLength(longer, maxLength)) break;
        fitting = std::move(longer);
    }
    return fitting;
}

void ContacterTextDataViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("个性签名");
    auto background = std::make_shared<UIImageView>(view()->bounds());
    background->setImage(UIImage::imageNamed("StartBG.png"));
    background->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(background);
    auto inputBackground = std::make_shared<UIImageView>(Rect{10, 20, 300, 130});
    inputBackground->setImage(UIImage::imageNamed("inputFieldBg.png"));
    view()->addSubview(inputBackground);

    // Without a stored card, contacterCard_ keeps what the setter gave, possibly null.
    if (const auto own = HVMyselfCardDataManager().findMySelfCard()) {
        contacterCard_ = HVModelMySelfCard::mySelfCardToCommonCard(own);
    }
    mySignTextView_ = std::make_shared<UITextView>(Rect{15, 25, 290, 120});
    mySignTextView_->setFont(UIFont::systemFontOfSize(16));
    mySignTextView_->setBackgroundColor(std::nullopt);
    // Shares ownership with the screen while pointing at its delegate part; shared_from_this needs
    // the screen to be held by a shared_ptr already.
    mySignTextView_->setDelegate(std::shared_ptr<UITextViewDelegate>(shared_from_this(), this));
    if (contacterCard_) mySignTextView_->setText(contacterCard_->sign().value_or(""));
    view()->addSubview(mySignTextView_);

    auto hint = HVMoreTable::label(Rect{10, 155, 300, 20}, "备注：个性签名不能超过64个汉字或128个英文字符！",
                                   UIFont::systemFontOfSize(12), HVMoreTable::rgb(154, 158, 167));
    hint->setTextAlignment(UITextAlignment::center);
    view()->addSubview(hint);
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::plain, [this] { saveMySign(); }));
}

bool ContacterTextDataViewController::signIsBlank() const {
    // Looks at the card, not at the text view, so typing does not change the answer. No card
    // counts as blank.
    return !contacterCard_ || FilterUtils::isWhiteSpaceString(contacterCard_->sign().value_or(""));
}

void ContacterTextDataViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (signIsBlank()) {
        mySignTextView_->setText(kPlaceholder);
        mySignTextView_->setTextColor(kPlaceholderColour);
    }
    mySignTextView_->becomeFirstResponder();
}

void ContacterTextDataViewController::textViewDidBeginEditing(UITextView& textView) {
    if (!signIsBlank()) return;
    textView.setText("");
    textView.setTextColor(UIColor::rgba(0, 0, 0));
}

bool ContacterTextDataViewController::shouldChangeTextInRange(UITextView& textView, TextRange range,
                                                              std::string_view replacement) {
    // The range counts UTF-16 units while the text is UTF-8: "你好" is 2 units but 6 bytes, so
    // cutting by bytes would split characters.
    const std::u16string units = UnicodeText::toUtf16(textView.text());
    // Clamped, because substr throws for a start past the end.
    const size_t start = std::min(range.location, units.size());
    const size_t end = std::min(range.end(), units.size());
    const std::string before = UnicodeText::fromUtf16(units.substr(0, start));
    const std::string after = UnicodeText::fromUtf16(units.substr(end));
    if (!FilterUtils::overInputLength(before + std::string(replacement) + after, kMaxLength)) return true;
    // Too long: only the start of the new text that still fits goes in, whole characters only.
    std::string inserted;
    size_t offset = 0;
    while (offset < replacement.size()) {
        std::string longer = inserted;
        UnicodeText::appendUtf8(longer, UnicodeText::nextCodePoint(replacement, offset));
        // The text after the range counts too. With 126 used, pasting "你好" takes the first
        // character (128) and stops at the second (130).
        if (FilterUtils::overInputLength(before + longer + after, kMaxLength)) break;
        inserted = std::move(longer);
    }
    textView.setText(before + inserted + after);
    // setText has already applied the change, so the method returns false to keep the view from
    // inserting it again; the caret goes behind the inserted part, in UTF-16 units.
    textView.setSelectedRange(TextRange{UnicodeText::utf16Length(before + inserted), 0});
    return false;
}

void ContacterTextDataViewController::saveMySign() {
    const std::string text = mySignTextView_->text();
    if (!contacterCard_) contacterCard_ = std::make_shared<HVModelContactCard>();
    // Typing is limited already, but a stored signature goes into the view unmeasured and can
    // still be too long here.
    if (FilterUtils::overInputLength(text, kMaxLength)) {
        const std::string cut = fittingPrefix(text, kMaxLength);
        mySignTextView_->setText(cut);
        contacterCard_->setSign(cut);
    } else if (text == kPlaceholder) {
        // The card keeps the signature it had, so the placeholder is not stored as one.
        mySignTextView_->setText("");
    } else {
        contacterCard_->setSign(text);
    }
    const Text sign = contacterCard_->sign();
    // The block captures only the copied signature, not the screen, which may be gone before the
    // work ends.
    Dispatch::globalQueue().async([sign] {
        const HVMyselfCardDataManager cards;
        bool stored = false;
        if (cards.findMySelfCard()) {
            stored = cards.updateSign(sign);
        } else {
            // No card yet (the service has sent none): the signature starts one, rather than
            // going nowhere.
            HVModelMySelfCard card;
            card.sign = sign;
            stored = cards.updateMySelfCard(card);
        }
        if (stored) {
            // Asked only after the store has accepted the change, so a refused signature starts no
            // synchronisation from here.
            HVSyncSelfCardRequest::getInstance()->syncMySelfCardReq();
            return;
        }
        Dispatch::async_main([] { ModalAlert::say(kSaveFailedText); });
    });
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
