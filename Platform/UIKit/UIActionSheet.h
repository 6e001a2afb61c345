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
    // Fixed metrics of the laid-out sheet, in points.
    static constexpr double kMargin = 8;
    static constexpr double kTitleHeight = 36;
    static constexpr double kButtonHeight = 44;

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

    // Lays the sheet out across the bottom of the screen (its height follows the title and the
    // buttons) and shows it over `view` (the application's first window or a screen's view).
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

    // Where button `index` lies in the sheet's bounds once shown: a row each in index order, the
    // cancel button set apart below the others.
    Rect buttonFrame(int32_t index) const;
    // The button at a point of the sheet's bounds; -1 where there is none.
    int32_t buttonIndexAtPoint(Point point) const;

protected:
    // The box, the title, and the buttons (the destructive one's title in red, the cancel one's bold).
    void drawContent(Canvas& canvas) const override;
    // Shown over the windows: a change marks the screen.
    void subtreeNeedsDisplay(const UIView& changed) override;

private:
    double titleHeight() const { return title_.empty() ? 0 : kTitleHeight; }

    std::string title_;
    std::weak_ptr<UIActionSheetDelegate> delegate_;
    bool hasCancel_;
    bool hasDestructive_;
    std::vector<std::string> buttonTitles_;
    std::weak_ptr<UIView> shownIn_;
};

}  // namespace quenta
