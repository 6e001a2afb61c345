#include "Platform/UIKit/UIAlertView.h"

#include <algorithm>

#include "Platform/UIKit/ShownList.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {

ShownList<UIAlertView>& visible() {
    static ShownList<UIAlertView> alerts;
    return alerts;
}

int lineCount(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)),
      hasCancelButton_(cancelButtonTitle.has_value()) {
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
}

std::shared_ptr<UITextField> UIAlertView::textField() const {
    for (const auto& subview : subviews()) {
        if (auto field = std::dynamic_pointer_cast<UITextField>(subview)) return field;
    }
    return nullptr;
}

void UIAlertView::show() {
    // Two buttons share a row; otherwise each has its own.
    const int buttonRows = numberOfButtons() == 2 ? 1 : numberOfButtons();
    const double height = 2 * kMargin + lineCount(title_) * kTitleLineHeight +
                          lineCount(message_) * kMessageLineHeight + buttonRows * kButtonRowHeight;
    setFrame({{0, 0}, {kWidth, height}});
    setCenter(UIScreen::mainScreen().bounds().center());
    visible().add(std::static_pointer_cast<UIAlertView>(shared_from_this()));
}

bool UIAlertView::isVisible() const { return visible().contains(this); }

void UIAlertView::pressButton(int32_t index) {
    if (index < 0 || index >= numberOfButtons() || !isVisible()) return;
    auto self = shared_from_this();  // the list may hold the last reference
    dismiss();
    if (auto listener = delegate()) listener->alertView(*this, index);
}

void UIAlertView::dismiss() { visible().remove(this); }

void UIAlertView::dismissAll() { visible().clear(); }

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() { return visible().all(); }

}  // namespace quenta
