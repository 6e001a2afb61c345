#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A choice of buttons rising from the bottom of the screen. Button indexes: the destructive
// button, when there is one, is 0, the other buttons follow in the order given, and the cancel
// button, when there is one, is last. Headless like UIAlertView: showInView() puts it on the list
// of visible sheets, where tests and the screens' driver press its buttons. Main thread only.
class UIActionSheet : public UIView {
public:
    UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
                  std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                  std::vector<std::string> otherButtonTitles);

    const std::string& title() const { return title_; }
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    int32_t numberOfButtons() const { return static_cast<int32_t>(buttonTitles_.size()); }
    // -1 when there is none.
    int32_t cancelButtonIndex() const { return hasCancel_ ? numberOfButtons() - 1 : -1; }
    int32_t destructiveButtonIndex() const { return hasDestructive_ ? 0 : -1; }
    std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }

    // Shows the sheet over `view` (the application's first window or a screen's view).
    void showInView(const std::shared_ptr<UIView>& view);
    bool isVisible() const;
    std::shared_ptr<UIView> shownInView() const { return shownIn_.lock(); }
    // A person's tap: the delegate hears the click, then the sheet goes (unless the delegate took
    // it away already). Nothing happens when it is not visible or the index is not a button.
    void pressButton(int32_t index);
    // Takes the sheet away and tells the delegate it has gone with that index.
    void dismissWithClickedButtonIndex(int32_t index, bool animated);

    static std::vector<std::shared_ptr<UIActionSheet>> visibleSheets();
    // Takes every sheet off the screen without telling delegates (tests start from none).
    static void dismissAll();

private:
    std::string title_;
    std::weak_ptr<UIActionSheetDelegate> delegate_;
    bool hasCancel_;
    bool hasDestructive_;
    std::vector<std::string> buttonTitles_;
    std::weak_ptr<UIView> shownIn_;
};

}  // namespace quenta
