/*
 * Runs a message input bar that keeps its text, its one attachment and its own height in step.
 * Typed edits pass a length check before they happen and a change handler afterwards; text set or
 * inserted by code ends in the same handler, which tells the owner, updates the placeholder and
 * lays the bar out again. Attaching or removing a picture, file or recording also ends in that
 * layout, which resizes the bar, reports a new height and sets the scroll position. Recognised
 * speech comes in through callbacks and joins the same insert and attach paths.
 */
#include "iPhone/UI/Shared/HVRichTextEditView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/SpeechSettings.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "iPhone/UI/Shared/VoiceConverter.h"

namespace quenta {

namespace {

constexpr int kEditorThumbnailType = 2;
constexpr double kThumbnailHeight = 50;
constexpr Point kThumbnailOrigin{10, 7};
// The zero height is what counts: hasImage reads the thumbnail's height, so this frame means that
// no picture is attached.
constexpr Rect kNoThumbnail{{10, 5}, {75, 0}};
constexpr Rect kThumbnailBesideFile{{10, 7}, {75, 0}};
constexpr Point kChipOrigin{7, 7};
// The chip's left inset of 7, taken once for each side.
constexpr double kChipMargin = 14;
constexpr double kFileChipHeight = 50;
constexpr double kVoiceChipHeight = 34;
constexpr int kVoiceChipType = 2;
constexpr double kFontSize = 15;
constexpr double kLineSpacing = 4;
constexpr Rect kPlaceholderFrame{{12, 10}, {190, 15}};
// Used in scrollToCursor only: taken off the width in which text is measured and added below the
// measured height.
constexpr double kMeasureInset = 16;
constexpr const char* kRecognisedMark = "【智能翻译】";
constexpr const char* kRecordingName = "demo.amr";
constexpr const char* kVoiceMime = "voice";
constexpr int kRecordingRateKHz = 16;

}  // namespace

std::shared_ptr<HVRichTextEditView> HVRichTextEditView::initWithFrame(Rect frame) {
    std::shared_ptr<HVRichTextEditView> bar(new HVRichTextEditView(frame));
    // Building waits until a shared_ptr owns the bar: shared_from_this needs that owner, and
    // virtual steps such as initButton reach a subclass's override only once construction is over.
    bar->build();
    return bar;
}

HVRichTextEditView::HVRichTextEditView(Rect frame) : UIView({frame.origin, {frame.size.width, kHeight}}) {}

HVRichTextEditView::~HVRichTextEditView() {
    if (voiceRecControl_) {
        // The delegate goes first, so that cancelling reports nothing to a bar that is being
        // destroyed.
        voiceRecControl_->setDelegate(nullptr);
        voiceRecControl_->cancel();
    }
}

void HVRichTextEditView::build() {
    const auto self = std::static_pointer_cast<HVRichTextEditView>(shared_from_this());
    const UIFont font = UIFont::systemFontOfSize(kFontSize);
    // One row as the layout counts it. With a font line of 18 a row is 22, so five rows show 110
    // before the content scrolls.
    fLineHeight_ = TextMeasurer::current().lineHeight(font) + kLineSpacing;
    initMsgBg(bounds());

    scrollView_ = std::make_shared<UIScrollView>();
    scrollView_->setScrollEnabled(true);
    scrollView_->setBackgroundColor(std::nullopt);
    scrollView_->setTag(kScrollViewTag);
    scrollView_->setDelegate(self);

    textViewContent_ = std::make_shared<JXBackspaceFriendlyTextView>();
    // The outer scroll view does the scrolling, so that the attachment and the text move together.
    textViewContent_->setScrollEnabled(false);
    textViewContent_->setFont(font);
    textViewContent_->setBackgroundColor(std::nullopt);
    textViewContent_->setScrollsToTop(false);
    textViewContent_->setContentMode(UIViewContentMode::topLeft);
    textViewContent_->setContentInset({});
    textViewContent_->setAutoresizingMask(0);
    textViewContent_->setTag(kTextViewTag);
    textViewContent_->setDelegate(self);

    placeholderLabel_ = std::make_shared<UILabel>(kPlaceholderFrame);
    placeholderLabel_->setFont(font);
    placeholderLabel_->setTextColor(UIColor::white(0.7));
    placeholderLabel_->setBackgroundColor(std::nullopt);
    textViewContent_->addSubview(placeholderLabel_);
    scrollView_->addSubview(textViewContent_);
    addSubview(scrollView_);
    initButton();
    buildVoiceInput();

    thumbnailAnswers_ = std::make_shared<HVUIImageControlDelegate>();
    // The bar owns the callback object, so a strong pointer captured in it would form a cycle and
    // keep the bar alive for good.
    std::weak_ptr<HVRichTextEditView> weak = self;
    thumbnailAnswers_->imageClick = [weak](HVUIImageControl& thumbnail) {
        const auto bar = weak.lock();
        if (!bar) return;
        if (const auto owner = bar->delegate()) owner->changeImage(thumbnail);
    };
    imgViewContent_ = HVUIImageControl::initWithFrameAndImageType({}, kEditorThumbnailType);
    imgViewContent_->setDelegate(thumbnailAnswers_);
    scrollView_->addSubview(imgViewContent_);
    layoutViews();
}

void HVRichTextEditView::initMsgBg(Rect box) {
    imgViewBg_ = std::make_shared<UIImageView>(box);
    addSubview(imgViewBg_);
}

HVRichTextEditView::LayoutFigures HVRichTextEditView::layoutFigures() const {
    // The empty content of 35 and the border of 10 add up to kHeight, 45. A change to one of the
    // three must keep this sum, or an empty bar no longer fits its content.
    return {.emptyContentHeight = 35, .border = 10, .minHeightChange = 5, .growsUpwards = false, .followsCursor = false};
}

// Content ----------------------------------------------------------------------------------------

void HVRichTextEditView::setMsgText(const std::string& text, bool cursorAtStart) {
    textViewContent_->setText(text);
    // Positions count UTF-16 units, not characters or bytes: after "a😀" the end is 3, because the
    // emoji takes two units.
    const auto cursor = cursorAtStart ? 0 : UnicodeText::utf16Length(textViewContent_->text());
    cursorIndex_ = static_cast<int32_t>(cursor);
    selectedRange_ = {cursor, 0};
    textViewContent_->setSelectedRange(selectedRange_);
    // `filled` is brought up to date before textChanged, so the owner already sees the new state
    // when it hears of the change.
    checkSendBtnEnable();
    textChanged();
}

void HVRichTextEditView::insertMsgText(const std::string& text) {
    const TextRange range = getSelectedRange();
    // Runs the same check as typing, which also updates `filled` and the cursor index. A refused
    // insertion leaves text and selection as they were.
    if (!shouldChangeTextInRange(*textViewContent_, range, text)) return;
    textViewContent_->setText(textAfterEdit(range, text));
    // Selected text is replaced: "XY" inserted over range {2, 3} of "hello" gives "heXY" with the
    // cursor at 4.
    selectedRange_ = {range.location + UnicodeText::utf16Length(text), 0};
    textViewContent_->setSelectedRange(selectedRange_);
    checkSendBtnEnable();
    textChanged();
}

std::string HVRichTextEditView::getSendMsgText() {
    if (textViewContent_->text().empty()) {
        textViewContent_->setText("");
        return "";
    }
    return UnicodeText::trimmed(textViewContent_->text());
}

void HVRichTextEditView::addImageWithData(const Bytes& data) {
    const auto image = UIImage::imageWithData(data);
    if (!image) return;
    imgData_ = data;
    addImage(image);
}

void HVRichTextEditView::addImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return;
    // A file and a picture exclude each other; addFile removes the picture in the same way.
    if (fileControl_) {
        fileControl_->removeFromSuperview();
        fileControl_.reset();
    }
    const Size size = image->size();
    const double height = std::min(size.height, kThumbnailHeight);
    // A picture of 200 × 100 becomes 100 × 50. The test avoids a division by zero; a picture
    // without height ends up 0 × 0, which hasImage takes as none.
    const double width = size.height > 0 ? size.width * kThumbnailHeight / size.height : 0;
    imgViewContent_->setFrame({kThumbnailOrigin, {width, height}});
    imgViewContent_->setImage(image);
    layoutViews();
    checkSendBtnEnable();
}

void HVRichTextEditView::addFile(const HVModelDocument& document) {
    // Also drops the picture's bytes and scrolls back to the top, so nothing of the earlier
    // picture can be sent along with the file.
    removeImgCell();
    if (fileControl_) fileControl_->removeFromSuperview();
    imgViewContent_->setFrame(kThumbnailBesideFile);
    const double width = scrollView_->bounds().size.width - kChipMargin;
    if (CoreUtils::isVoiceWithMimeType(document.mimeType.value_or(""))) {
        fileControl_ = HVUIVoiceControl::initWithAction(HVUIFileControl::kActionSelect, document, kVoiceChipType);
        fileControl_->setFrame({kChipOrigin, {width, kVoiceChipHeight}});
    } else {
        fileControl_ = HVUIFileControl::initWithAction(HVUIFileControl::kActionSelect, document);
        fileControl_->setFrame({kChipOrigin, {width, kFileChipHeight}});
    }
    scrollView_->addSubview(fileControl_);
    // Set directly, not through checkSendBtnEnable, so a file marks the bar as filled even while
    // autoEnabledLogic is off.
    setFilled(true);
    layoutViews();
}

void HVRichTextEditView::removeImgCell() {
    // The frame must lose its height before the calls below, since both the `filled` check and the
    // layout ask hasImage.
    imgViewContent_->setFrame(kNoThumbnail);
    imgViewContent_->setImage(nullptr);
    imgData_.reset();
    if (scrollView_->contentOffset().y != 0) scrollView_->setContentOffset({0, 0});
    checkSendBtnEnable();
    layoutViews();
}

void HVRichTextEditView::removeFile() {
    if (fileControl_) {
        fileControl_->removeFromSuperview();
        fileControl_.reset();
    }
    checkSendBtnEnable();
    layoutViews();
}

void HVRichTextEditView::clearMsgData() {
    // The text goes first, so that the `filled` check inside either removal finds it empty. One
    // removal is enough, as there is at most one attachment; with none, removeImgCell still
    // updates `filled` and the layout.
    textViewContent_->setText("");
    if (fileControl_) {
        removeFile();
    } else {
        removeImgCell();
    }
}

bool HVRichTextEditView::hasImage() const { return imgViewContent_->frame().size.height > 0; }

void HVRichTextEditView::setFilled(bool filled) { filled_ = filled; }

void HVRichTextEditView::checkSendBtnEnable(const std::optional<std::string>& text) {
    if (!autoEnabledLogic_) return;
    // Text of white space alone does not count. A caller passes the coming text while an edit is
    // still pending, because the text view holds the old one until then.
    const bool hasText = !UnicodeText::trimmed(text ? *text : textViewContent_->text()).empty();
    setFilled(hasImage() || fileControl_ != nullptr || hasText);
}

void HVRichTextEditView::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    placeholderLabel_->setText(placeholder);
}

void HVRichTextEditView::setTextColor(UIColor colour) { textViewContent_->setTextColor(colour); }

void HVRichTextEditView::setEditable(bool editable) { textViewContent_->setEditable(editable); }

void HVRichTextEditView::setBackgroundImage(std::shared_ptr<UIImage> image) { imgViewBg_->setImage(std::move(image)); }

// Responder ------------------------------------------------------------------------------------

bool HVRichTextEditView::isResponder() const { return textViewContent_->isFirstResponder(); }

void HVRichTextEditView::becomeResponder() {
    if (!isResponder()) textViewContent_->becomeFirstResponder();
}

void HVRichTextEditView::resignResponder() {
    // Read before the keyboard goes: from then on getSelectedRange answers with this remembered
    // value.
    selectedRange_ = textViewContent_->selectedRange();
    textViewContent_->resignFirstResponder();
}

void HVRichTextEditView::scrollToTop() {
    if (isResponder()) return;
    scrollView_->setContentOffset({0, 0});
    textViewContent_->becomeFirstResponder();
}

TextRange HVRichTextEditView::getSelectedRange() const {
    const TextRange range = isResponder() ? textViewContent_->selectedRange() : selectedRange_;
    // The remembered selection can outlive its text, as clearMsgData does not reset it. It is
    // therefore cut to the text: {8, 4} becomes {8, 2} in a text of 10 units and {5, 0} in one of
    // 5.
    const size_t length = UnicodeText::utf16Length(textViewContent_->text());
    const size_t location = std::min(range.location, length);
    return {location, std::min(range.length, length - location)};
}

// Editing ----------------------------------------------------------------------------------------

bool HVRichTextEditView::rangeWithinLimit(TextRange range) const {
    // A negative maxLen counts as 0; cast directly to size_t it would become a huge limit.
    const auto limit = static_cast<size_t>(std::max(maxLen_, 0));
    return range.location <= limit && range.length <= limit;
}

bool HVRichTextEditView::withinLimit(TextRange range, std::string_view replacement) const {
    const auto limit = static_cast<size_t>(std::max(maxLen_, 0));
    if (!rangeWithinLimit(range)) return false;
    const size_t length = UnicodeText::utf16Length(textViewContent_->text());
    // With a limit of 2000, an emoji of two units is refused at 1999 units but accepted if it
    // replaces one selected unit. Adding first and capping the range at the text's length keeps
    // the unsigned sum from dropping below zero.
    return length + UnicodeText::utf16Length(replacement) - std::min(range.length, length) <= limit;
}

std::string HVRichTextEditView::textAfterEdit(TextRange range, std::string_view replacement) const {
    // Ranges are in UTF-16 units while the text is a UTF-8 string: "你好" has 2 units but 6 bytes,
    // so the edit has to be made on the converted text. The location is capped because replace
    // throws when it starts past the end.
    std::u16string text = UnicodeText::toUtf16(textViewContent_->text());
    const size_t location = std::min(range.location, text.size());
    text.replace(location, std::min(range.length, text.size() - location), UnicodeText::toUtf16(replacement));
    return UnicodeText::fromUtf16(text);
}

bool HVRichTextEditView::shouldChangeTextInRange(UITextView&, TextRange range, std::string_view replacement) {
    imgViewBg_->setFrame(bounds());
    // A refusal returns before `filled` and the cursor index are touched, so both still describe
    // the unchanged text.
    if (!withinLimit(range, replacement)) return false;
    checkSendBtnEnable(textAfterEdit(range, replacement));
    // Where the cursor will stand after the edit; the layout that follows the change uses it to
    // decide how to scroll. Deleting range {4, 1} gives 4.
    cursorIndex_ = static_cast<int32_t>(range.location + UnicodeText::utf16Length(replacement));
    return true;
}

void HVRichTextEditView::textViewDidChange(UITextView&) { textChanged(); }

void HVRichTextEditView::textViewDidChangeComposition(UITextView&) { showPlaceholderWhileEmpty(); }

void HVRichTextEditView::textChanged() {
    // The selection is stored before the owner is called, and the layout comes last so that it
    // measures whatever the owner left in the text. An owner that calls setMsgText or
    // insertMsgText from this callback enters it again.
    selectedRange_ = textViewContent_->selectedRange();
    if (const auto owner = delegate()) owner->richTextViewTextViewDidChange(*this, *textViewContent_);
    showPlaceholderWhileEmpty();
    layoutViews();
}

void HVRichTextEditView::showPlaceholderWhileEmpty() {
    placeholderLabel_->setHidden(!textViewContent_->text().empty());
}

void HVRichTextEditView::textViewDidBeginEditing(UITextView& textView) {
    if (const auto owner = delegate()) owner->richTextViewTextViewDidBeginEditing(*this, textView);
}

bool HVRichTextEditView::textViewShouldEndEditing(UITextView& textView) {
    if (textViewContent_->contentOffset().y != 0) textViewContent_->setContentOffset({0, 0});
    // The owner is told but has no say: editing may end whatever it does.
    if (const auto owner = delegate()) owner->richTextViewTextViewShouldEndEditing(*this, textView);
    return true;
}

void HVRichTextEditView::scrollViewDidScroll(UIScrollView& scrolled) {
    // The text view never scrolls by itself: its content moves only with the scroll view.
    if (&scrolled == textViewContent_.get() && textViewContent_->contentOffset() != Point{0, 0}) {
        // The bar is delegate to both scrolling views, hence the comparison of the sender. The
        // offset test ends the round if this reset is itself reported as a scroll.
        textViewContent_->setContentOffset({0, 0});
    }
}

void HVRichTextEditView::customTextView(JXBackspaceFriendlyTextView&, TextRange range) {
    // {0, 0} is a backspace at the very start with nothing selected. A selection from the start
    // has a length, so it deletes text and leaves the attachment.
    if (range != TextRange{0, 0}) return;
    if (fileControl_) {
        removeFile();
    } else if (hasImage()) {
        removeImgCell();
    }
}

// Layout ---------------------------------------------------------------------------------------

void HVRichTextEditView::layoutViews() {
    const LayoutFigures figures = layoutFigures();
    const bool hasText = !textViewContent_->text().empty();
    const double textWidth = textViewWidth(scrollView_->bounds().size.width);
    const double textHeight = textViewContent_->contentHeightForWidth(textWidth);
    // Without text the empty height still counts, which leaves room to type under an attachment:
    // 35 plus a picture of 50 gives 85, and a bar of 95.
    double content = hasText ? textHeight : figures.emptyContentHeight;
    const bool picture = hasImage();
    if (picture) {
        content += imgViewContent_->frame().size.height;
    } else if (fileControl_) {
        content += fileControl_->frame().size.height;
    }
    const bool attachment = picture || fileControl_;

    std::optional<double> newHeight;
    // An empty bar, or one limited to a single row, stays at kHeight; an attachment takes it out
    // of this case.
    if ((!hasText && !attachment) || (maxRows_ <= 1 && !attachment)) {
        newHeight = kHeight;
        content = figures.emptyContentHeight;
    } else if (!frameLock_) {
        // With rows of 22 and five of them, content of 60 gives a bar of 70 without scrolling,
        // while content of 200 gives 120 and scrolls.
        double visible = fLineHeight_ * maxRows_;
        const bool scrolls = content > visible;
        scrollView_->setScrollEnabled(scrolls);
        if (!scrolls) visible = content;
        newHeight = visible + figures.border;
    }
    const Rect frame = this->frame();
    // The lock is tested again because the first branch sets a height even when the frame is
    // locked. The comparison is strict: with a minimum of 5, going from 45 to 50 is ignored and to
    // 51 is applied.
    if (!frameLock_ && newHeight && std::abs(*newHeight - frame.size.height) > figures.minHeightChange) {
        // Growing upwards from y 400 and height 45 to height 67 moves y to 378, so the bottom edge
        // stays at 445.
        const double y = figures.growsUpwards ? frame.origin.y + frame.size.height - *newHeight : frame.origin.y;
        setFrame({{frame.origin.x, y}, {frame.size.width, *newHeight}});
        if (const auto owner = delegate()) owner->richTextViewHeightChanged(*this, *newHeight);
    }
    // An ignored height change can leave the bar taller than its content needs. Content of 57 in a
    // bar still 70 high is raised to 60, so that it fills the visible area.
    content = std::max(content, bounds().size.height - figures.border);

    imgViewBg_->setFrame(bounds());
    // Must come before the scroll size is read below, because it gives the scroll view its new
    // frame.
    layoutButton(content, figures.border);

    const Size scrollSize = scrollView_->bounds().size;
    scrollView_->setContentSize({scrollSize.width, content});
    if ((!hasText || content < fLineHeight_ * 2 || maxRows_ <= 1) && !picture) {
        scrollView_->setContentOffset({0, 0});
    } else if (figures.followsCursor) {
        scrollToCursor(content, textHeight);
    } else if (static_cast<size_t>(cursorIndex_) >= UnicodeText::utf16Length(textViewContent_->text())) {
        scrollView_->setContentOffset({0, std::abs(content - scrollSize.height)});
    }
    textViewContent_->setContentOffset({0, 0});
}

void HVRichTextEditView::scrollToCursor(double content, double textHeight) {
    const std::string& text = textViewContent_->text();
    const double scrollHeight = scrollView_->bounds().size.height;
    if (static_cast<size_t>(cursorIndex_) >= UnicodeText::utf16Length(text)) {
        scrollView_->setContentOffset({0, std::abs(content - scrollHeight)});
        return;
    }
    const auto& measurer = TextMeasurer::current();
    const UIFont& font = textViewContent_->font();
    const double width = textViewWidth(scrollView_->bounds().size.width) - kMeasureInset;
    // Takes in the unit after the cursor, so that the measured text reaches the line on which the
    // cursor stands.
    const std::string upToCursor = UnicodeText::utf16Prefix(text, static_cast<size_t>(cursorIndex_) + 1);
    const double upToCursorHeight =
        measurer.measure(upToCursor, font, {width, std::numeric_limits<double>::max()}, UILineBreakMode::wordWrap).height;
    // The difference is the space above the text. With content 300, text 250 and 84 measured up to
    // the cursor, the line ends at 50 + 84 + 16 = 150.
    const double lineBottom = (content - textHeight) + upToCursorHeight + kMeasureInset;
    const double offset = scrollView_->contentOffset().y;
    // Scrolls no further than needed. For a line ending at 150 in a view of 110, an offset of 0
    // becomes 40; with a line height of 18, an offset of 100 stays and one of 140 goes back to
    // 132.
    if (lineBottom - scrollHeight >= offset) {
        scrollView_->setContentOffset({0, lineBottom - scrollHeight});
    } else {
        const double lineHeight =
            measurer.measure("t", font, {width, std::numeric_limits<double>::max()}, UILineBreakMode::wordWrap).height;
        if (lineBottom - lineHeight < offset) scrollView_->setContentOffset({0, lineBottom - lineHeight});
    }
}

void HVRichTextEditView::layoutButton(double content, double border) {
    const Size size = bounds().size;
    // Half the border goes above and half below: a bar of 45 with border 10 puts the scroll view
    // at y 5, 35 high.
    placeContent({{0, border / 2}, {size.width, size.height - border}}, content);
}

void HVRichTextEditView::placeContent(Rect scrollFrame, double content) {
    scrollView_->setFrame(scrollFrame);
    // At most one of the two adds height, so this is the attachment's height and the text view
    // gets the rest: content of 85 with a picture of 50 puts the text at y 50, 35 high.
    const double above = (hasImage() ? imgViewContent_->frame().size.height : 0) +
                         (fileControl_ ? fileControl_->frame().size.height : 0);
    textViewContent_->setFrame({{0, above}, {textViewWidth(scrollFrame.size.width), content - above}});
}

// Voice input -------------------------------------------------------------------------------------

void HVRichTextEditView::buildVoiceInput() {
    voiceRecControl_ = SpeechRecognizer::create(SpeechSettings::applicationKey());
    voiceAnswers_ = std::make_shared<SpeechRecognizerDelegate>();
    // Weak for the same reason as the thumbnail's callback; a result that arrives after the bar is
    // gone is dropped.
    std::weak_ptr<HVRichTextEditView> weak = std::static_pointer_cast<HVRichTextEditView>(shared_from_this());
    voiceAnswers_->onResults = [weak](const std::string& text, bool) {
        if (const auto bar = weak.lock()) bar->insertRecognisedText(text);
    };
    // The argument is ignored, so the keyboard comes back however the dialog ended.
    voiceAnswers_->onEnd = [weak](const std::optional<std::string>&) {
        if (const auto bar = weak.lock()) bar->textViewContent_->becomeFirstResponder();
    };
    voiceAnswers_->onSpeech = [weak](const Bytes& speech) {
        if (const auto bar = weak.lock()) bar->attachRecording(speech);
    };
    voiceRecControl_->setDelegate(voiceAnswers_);
}

void HVRichTextEditView::startVoiceInput() {
    // Emptied before the dialog starts, so that the first recognised text finds an empty bar and
    // gets the mark.
    clearMsgData();
    if (const auto owner = delegate()) owner->resignResponder();
    resignResponder();
    voiceRecControl_->start(UIWindow::keyWindow());
}

void HVRichTextEditView::insertRecognisedText(const std::string& text) {
    // Later results find the mark already in the text: "你好" and then "吗" give "【智能翻译】你好吗".
    if (UnicodeText::trimmed(textViewContent_->text()).empty()) insertMsgText(kRecognisedMark);
    insertMsgText(text);
}

void HVRichTextEditView::attachRecording(const Bytes& speech) {
    // Too little speech for one frame makes no voice message.
    if (VoiceConverter::wavDataToAmr(kRecordingName, speech, kRecordingRateKHz) != 0) return;
    // Every recording has the same file name; the resource ID from the import is what the info and
    // the document below refer to it by. A failed import attaches nothing.
    const auto resourceId = CoreUtils::importDocToLocal(CoreUtils::getDocumentFullName(kRecordingName), kRecordingName);
    if (!resourceId) return;
    HVResourceInfo info;
    info.setResID(*resourceId);
    info.setResMimeType(kVoiceMime);
    info.setResName(kRecordingName);
    CoreUtils::setFileImmutable(CoreUtils::getDocFileNameWithResInfo(info));  // an own recording counts as played
    HVModelDocument document;
    document.mimeType = kVoiceMime;
    document.documentName = kRecordingName;
    document.resourceId = *resourceId;
    document.showSize = CoreUtils::getDocFileSizeNameWithResInfo(info);
    // Takes the normal file path, so the recording replaces an earlier attachment and marks the
    // bar as filled.
    addFile(document);
}

}  // namespace quenta
