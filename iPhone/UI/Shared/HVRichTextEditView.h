#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelDocument.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Speech/SpeechRecognizer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "iPhone/UI/CustomUIkit/HVUIDocumentSelectDelegete.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"

namespace quenta {

class HVUIFileControl;
class HVUIImageControl;
class UIImage;
struct HVUIImageControlDelegate;

// The growing message input: a text of at most maxLen UTF-16 units (an edit that would pass it is
// refused whole), shown in up to maxRows rows before it scrolls, and at most one attachment above
// it: a picture or a file (a voice recording counts as a file). The bar grows and shrinks with its
// content and tells its delegate; `filled` says whether it holds something to send. It sends
// nothing itself: the screen asks for the text, the picture's bytes or the attached file. A
// backspace at the very start of the text removes the attachment, the file before the picture.
// This base has no buttons: HVFaceRichTextEditView is the conversation bar, HVUIActivityRichTextView
// the editor of the activity screens. Main thread only. Made with initWithFrame.
class HVRichTextEditView : public UIView, public JXBackspaceFriendlyTextViewDelegate, public HVUIDocumentSelectDelegete {
public:
    static constexpr double kHeight = 45;
    static constexpr int kTextViewTag = 1091;
    static constexpr int kScrollViewTag = 1092;
    static constexpr int32_t kMaxLen = 2000;
    static constexpr int32_t kMaxRows = 5;

    // The frame's height is always replaced by kHeight.
    static std::shared_ptr<HVRichTextEditView> initWithFrame(Rect frame);
    ~HVRichTextEditView() override;

    std::shared_ptr<HVRichTextEditDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVRichTextEditDelegate> delegate) { delegate_ = std::move(delegate); }

    // Content -------------------------------------------------------------------------------------
    // Replaces the text with the cursor at its end (at position 0 with `cursorAtStart`, for a reply
    // whose quote follows the cursor).
    void setMsgText(const std::string& text, bool cursorAtStart = false);
    // Inserts at the remembered selection when the limit allows it; the cursor follows the text.
    void insertMsgText(const std::string& text);
    // The text trimmed of white space and line ends.
    std::string getSendMsgText();
    // The attached picture's bytes as the screen handed them over; none without a picture.
    const std::optional<Bytes>& getSendMsgImgData() const { return imgData_; }
    const std::optional<Bytes>& imgData() const { return imgData_; }
    // The attached file's chip (an HVUIVoiceControl for a voice recording); null without one.
    const std::shared_ptr<HVUIFileControl>& fileControl() const { return fileControl_; }
    // Attaches the picture decoded from the bytes, keeping the bytes; bytes that are no picture are
    // ignored.
    void addImageWithData(const Bytes& data);
    // Attaches the picture in place of any file; null is ignored.
    void addImage(const std::shared_ptr<UIImage>& image);
    // Attaches the document in place of any picture or earlier file (also the document chooser's
    // answer).
    void addFile(const HVModelDocument& document) override;
    void removeImgCell();
    void removeFile();
    // Empties the text and removes the attachment, without the text-changed handling (the
    // conversation screens call it after sending).
    void clearMsgData();
    bool hasImage() const;
    bool filled() const { return filled_; }
    virtual void setFilled(bool filled);

    void setPlaceholder(const std::string& placeholder);
    const std::string& placeholder() const { return placeholder_; }
    void setTextColor(UIColor colour);
    void setEditable(bool editable);
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    int32_t maxRows() const { return maxRows_; }
    void setMaxRows(int32_t rows) { maxRows_ = rows; }
    bool frameLock() const { return frameLock_; }
    void setFrameLock(bool lock) { frameLock_ = lock; }
    int32_t maxLen() const { return maxLen_; }
    void setMaxLen(int32_t length) { maxLen_ = length; }
    bool autoEnabledLogic() const { return autoEnabledLogic_; }
    void setAutoEnabledLogic(bool on) { autoEnabledLogic_ = on; }
    double fLineHeight() const { return fLineHeight_; }

    // Responder --------------------------------------------------------------------------------
    bool isResponder() const;
    void becomeResponder();
    // Remembers the selection, then gives the keyboard up.
    void resignResponder();
    // While not editing: back to the top, then editing.
    void scrollToTop();
    // The text view's selection while it edits, else the remembered one; inside the text.
    TextRange getSelectedRange() const;

    // Parts -----------------------------------------------------------------------------------
    const std::shared_ptr<JXBackspaceFriendlyTextView>& textViewContent() const { return textViewContent_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<HVUIImageControl>& imgViewContent() const { return imgViewContent_; }
    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<UIImageView>& imgViewBg() const { return imgViewBg_; }
    int32_t cursorIndex() const { return cursorIndex_; }
    // The voice-input dialog (the speech-recognition kit), made once with the configured key.
    const std::shared_ptr<SpeechRecognizer>& voiceRecControl() const { return voiceRecControl_; }

    // The text view's calls.
    bool shouldChangeTextInRange(UITextView& textView, TextRange range, std::string_view replacement) override;
    void textViewDidChange(UITextView& textView) override;
    void textViewDidChangeComposition(UITextView& textView) override;
    void textViewDidBeginEditing(UITextView& textView) override;
    bool textViewShouldEndEditing(UITextView& textView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void customTextView(JXBackspaceFriendlyTextView& textView, TextRange willDeleteTextInRange) override;

    // Lays the bar out for its content: height, parts, scrolling.
    void layoutViews();

protected:
    // The figures of a bar's layout.
    struct LayoutFigures {
        double emptyContentHeight;  // content height without text
        double border;              // bar height less the visible content
        double minHeightChange;     // smaller or equal height changes are ignored
        bool growsUpwards;          // keeps its bottom edge, else its top
        bool followsCursor;         // scrolls to the cursor's line when it is inside the text
    };

    explicit HVRichTextEditView(Rect frame);
    // Builds the parts; the steps below are what the subclasses replace.
    void build();
    virtual LayoutFigures layoutFigures() const;
    virtual void initMsgBg(Rect bounds);
    virtual void initButton() {}
    // Places the parts for the content height and the border.
    virtual void layoutButton(double contentHeight, double border);
    // The scroll view at the frame, the text view in it under the attachment.
    void placeContent(Rect scrollFrame, double contentHeight);
    // The width of the text view inside the scroll view.
    virtual double textViewWidth(double scrollWidth) const { return scrollWidth; }
    // Whether the range lies within maxLen (an edit beyond it is refused).
    bool rangeWithinLimit(TextRange range) const;
    // Whether the edit keeps the text within maxLen; refuses ranges beyond it.
    bool withinLimit(TextRange range, std::string_view replacement) const;
    // The text as the edit would leave it.
    std::string textAfterEdit(TextRange range, std::string_view replacement) const;
    // Updates `filled` from the text (the current one when none), when autoEnabledLogic is on.
    void checkSendBtnEnable(const std::optional<std::string>& text = std::nullopt);
    void setCursorIndex(int32_t index) { cursorIndex_ = index; }
    // The microphone's action: voice input. The bar is emptied and gives the keyboard up, the
    // dialog shows over the key window; recognised text is inserted after the mark "【智能翻译】"
    // (once, into an empty bar), and the recorded speech becomes a voice recording attached as a
    // played voice chip.
    void startVoiceInput();

private:
    void textChanged();
    // The placeholder shows only while the text, a composition included, is empty.
    void showPlaceholderWhileEmpty();
    void scrollToCursor(double contentHeight, double textHeight);
    void buildVoiceInput();
    void insertRecognisedText(const std::string& text);
    // Writes the speech as a voice file in the document cache and attaches it.
    void attachRecording(const Bytes& speech);

    std::shared_ptr<JXBackspaceFriendlyTextView> textViewContent_;
    std::string placeholder_;
    std::shared_ptr<UILabel> placeholderLabel_;
    std::shared_ptr<UIImageView> imgViewBg_;
    TextRange selectedRange_;
    std::optional<Bytes> imgData_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<HVUIImageControl> imgViewContent_;
    std::shared_ptr<HVUIImageControlDelegate> thumbnailAnswers_;
    std::shared_ptr<HVUIFileControl> fileControl_;
    int32_t maxRows_ = kMaxRows;
    bool frameLock_ = false;
    double fLineHeight_ = 0;
    std::weak_ptr<HVRichTextEditDelegate> delegate_;
    int32_t cursorIndex_ = 0;
    bool autoEnabledLogic_ = true;
    int32_t maxLen_ = kMaxLen;
    bool filled_ = false;
    std::shared_ptr<SpeechRecognizer> voiceRecControl_;
    std::shared_ptr<SpeechRecognizerDelegate> voiceAnswers_;
};

}  // namespace quenta
