#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISearchBarDelegate.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class UISearchDisplayController;

// A bar with a search field and, when asked, a cancel button at its right (both subviews of the
// bar, so screens may restyle them). Typing in the field is reported to the delegate and to the
// search display controller the bar belongs to. Main thread only.
class UISearchBar : public UIView {
public:
    static constexpr double kHeight = 44;
    static constexpr double kCancelButtonWidth = 60;
    static constexpr const char* kCancelTitle = "Cancel";

    explicit UISearchBar(Rect frame = makeRect(0, 0, 320, kHeight));
    ~UISearchBar() override;

    const std::string& text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    // The field's look and keyboard are set on the field (placeholder, autocorrection, ...).
    const std::shared_ptr<UITextField>& searchField();
    const std::shared_ptr<UIButton>& cancelButton();
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated);

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UISearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The field takes or gives up the typing.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return field_->isFirstResponder(); }

    void layoutSubviews() override;
    void didMoveToSuperview() override { attachParts(); }

protected:
    // The bar's grey under the field, unless the bar has a background colour of its own.
    void drawContent(Canvas& canvas) const override;

private:
    friend class UISearchDisplayController;
    class FieldDelegate;

    void attachParts();
    template <typename Member, typename... Args>
    void tell(Member member, Args&&... args);

    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<UISearchBarDelegate> delegate_;
    UISearchDisplayController* displayController_ = nullptr;  // it detaches itself when it goes
    bool translucent_ = false;
    bool showsCancelButton_ = false;
};

}  // namespace quenta
