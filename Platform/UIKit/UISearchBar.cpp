/*
 * Joins a text field and a cancel button to two listeners: the delegate's optional callbacks and
 * the search display controller. Editing questions and reports arrive through FieldDelegate, while
 * text changes and cancel taps arrive through control targets. Where both listeners hear of an
 * event, the delegate comes first. The constructor creates the parts, but attachParts makes them
 * subviews later, when the bar changes superview or a part is asked for.
 */
#include "Platform/UIKit/UISearchBar.h"

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UISearchDisplayController.h"

namespace quenta {

namespace {
constexpr double kFieldMargin = 6;
constexpr double kFieldHeight = 30;
constexpr UIColor kSearchBarColour{0.78, 0.8, 0.83, 1};
constexpr UIColor kCancelTitleColour{0.22, 0.33, 0.53, 1};  // dark blue, readable on the bar's grey
}  // namespace

// Hands the field's questions and reports on to the bar's delegate and display controller.
class UISearchBar::FieldDelegate : public UITextFieldDelegate {
public:
    explicit FieldDelegate(UISearchBar& bar) : bar_(bar) {}

    bool textFieldShouldBeginEditing(UITextField&) override {
        const auto delegate = bar_.delegate();
        // An unset function must be tested for, since calling an empty std::function throws.
        return !delegate || !delegate->searchBarShouldBeginEditing || delegate->searchBarShouldBeginEditing(bar_);
    }
    void textFieldDidBeginEditing(UITextField&) override {
        bar_.tell(&UISearchBarDelegate::searchBarTextDidBeginEditing);
        if (bar_.displayController_) bar_.displayController_->searchBarDidBeginEditing();
    }
    void textFieldDidEndEditing(UITextField&) override { bar_.tell(&UISearchBarDelegate::searchBarTextDidEndEditing); }
    bool shouldChangeCharactersInRange(UITextField&, TextRange range, std::string_view replacement) override {
        const auto delegate = bar_.delegate();
        return !delegate || !delegate->shouldChangeTextInRange || delegate->shouldChangeTextInRange(bar_, range, replacement);
    }
    bool textFieldShouldReturn(UITextField&) override {
        bar_.tell(&UISearchBarDelegate::searchBarSearchButtonClicked);
        return true;
    }

private:
    UISearchBar& bar_;
};

UISearchBar::UISearchBar(Rect frame)
    : UIView(frame),
      field_(std::make_shared<UITextField>()),
      cancelButton_(std::make_shared<UIButton>()),
      fieldDelegate_(std::make_shared<FieldDelegate>(*this)) {
    field_->borderStyle = UITextField::BorderStyle::roundedRect;
    field_->setDelegate(fieldDelegate_);
    field_->addTarget(this, [this](UIControl&) {
        // Copied because text() refers to the field's own string; a delegate that sets the text
        // during the call would otherwise change its argument.
        const std::string searchText = text();
        tell(&UISearchBarDelegate::textDidChange, searchText);
        if (displayController_) displayController_->searchBarTextDidChange();
    }, UIControl::editingChanged);
    cancelButton_->setTitle(std::string(kCancelTitle), UIControl::normal);
    cancelButton_->setTitleColor(kCancelTitleColour, UIControl::normal);
    cancelButton_->setHidden(true);
    cancelButton_->addTarget(this, [this](UIControl&) {
        tell(&UISearchBarDelegate::searchBarCancelButtonClicked);
        if (displayController_) displayController_->searchBarCancelButtonClicked();
    }, UIControl::touchUpInside);
}

UISearchBar::~UISearchBar() {
    // The field and button are shared and may outlive the bar, while their handlers hold a bare
    // this.
    field_->removeTarget(this, UIControl::editingChanged);
    cancelButton_->removeTarget(this, UIControl::touchUpInside);
    // The controller keeps a plain pointer to the bar, so it has to be cleared here.
    if (displayController_) displayController_->searchBar_ = nullptr;
}

template <typename Member, typename... Args>
void UISearchBar::tell(Member member, Args&&... args) {
    const auto delegate = delegate_.lock();
    // The member is a pointer to one of the delegate's std::function fields: the first use tests
    // whether it is set, the second calls it with the bar ahead of the other arguments.
    if (delegate && (*delegate).*member) ((*delegate).*member)(*this, std::forward<Args>(args)...);
}

void UISearchBar::attachParts() {
    // Makes repeated calls harmless, as each accessor and each change of superview comes through
    // here.
    if (field_->superview().get() == this) return;
    addSubview(field_);
    addSubview(cancelButton_);
    setNeedsLayout();
    // Lays out at once, so a caller of searchField() or cancelButton() gets a part that already
    // has its frame.
    layoutIfNeeded();
}

const std::shared_ptr<UITextField>& UISearchBar::searchField() {
    attachParts();
    return field_;
}

const std::shared_ptr<UIButton>& UISearchBar::cancelButton() {
    attachParts();
    return cancelButton_;
}

// The second argument is ignored: the button and the field's width change at once.
void UISearchBar::setShowsCancelButton(bool shows, bool) {
    showsCancelButton_ = shows;
    cancelButton_->setHidden(!shows);
    setNeedsLayout();
    layoutIfNeeded();
}

// Goes through searchField() so that the field is inside the bar before it takes the typing.
// Giving it up needs no such step and uses the field directly.
bool UISearchBar::becomeFirstResponder() { return searchField()->becomeFirstResponder(); }

bool UISearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

void UISearchBar::drawContent(Canvas& canvas) const {
    if (!backgroundColor()) canvas.fillRoundedRect(bounds(), 0, kSearchBarColour);
}

void UISearchBar::layoutSubviews() {
    const Size size = bounds().size;
    // In a 320 × 44 bar the parts sit at (44 - 30) / 2 = 7 from the top. The field is 320 - 12 =
    // 308 wide, or 242 with the cancel button, which then starts at 254 and leaves a margin of 6
    // after the field's end at 248.
    const double cancelRoom = showsCancelButton_ ? kCancelButtonWidth + kFieldMargin : 0;
    const double fieldTop = (size.height - kFieldHeight) / 2;
    field_->setFrame(makeRect(kFieldMargin, fieldTop, size.width - 2 * kFieldMargin - cancelRoom, kFieldHeight));
    cancelButton_->setFrame(makeRect(size.width - kFieldMargin - kCancelButtonWidth, fieldTop, kCancelButtonWidth, kFieldHeight));
}

}  // namespace quenta
