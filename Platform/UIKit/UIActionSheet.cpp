#include "Platform/UIKit/UIActionSheet.h"

#include "Platform/UIKit/ShownList.h"

namespace quenta {

namespace {
ShownList<UIActionSheet>& visible() {
    static ShownList<UIActionSheet> sheets;
    return sheets;
}
}  // namespace

UIActionSheet::UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
                             std::optional<std::string> cancelButtonTitle,
                             std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)),
      delegate_(std::move(delegate)),
      hasCancel_(cancelButtonTitle.has_value()),
      hasDestructive_(destructiveButtonTitle.has_value()) {
    if (destructiveButtonTitle) buttonTitles_.push_back(std::move(*destructiveButtonTitle));
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
    shownIn_ = view;
    visible().add(std::static_pointer_cast<UIActionSheet>(shared_from_this()));
}

bool UIActionSheet::isVisible() const { return visible().contains(this); }

void UIActionSheet::pressButton(int32_t index) {
    if (index < 0 || index >= numberOfButtons() || !isVisible()) return;
    const auto self = shared_from_this();  // the list may hold the last reference
    if (const auto listener = delegate()) listener->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void UIActionSheet::dismissWithClickedButtonIndex(int32_t index, bool /*animated*/) {
    const auto self = shared_from_this();
    if (!visible().remove(this)) return;
    if (const auto listener = delegate()) listener->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<UIActionSheet>> UIActionSheet::visibleSheets() { return visible().all(); }

void UIActionSheet::dismissAll() { visible().clear(); }

}  // namespace quenta
