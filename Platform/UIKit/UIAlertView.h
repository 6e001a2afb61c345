#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A message box with a title, a message and buttons. Headless: show() puts it on the list of
// visible alerts, where tests and the screens' driver read its title, message, buttons and text
// field (any UITextField added as a subview) and press a button as a person would. The list keeps
// the alert alive until it is dismissed. Button indexes: the cancel button, when there is one, is
// 0, and the other buttons follow in the order given. Alerts belong to the main thread.
class UIAlertView : public UIView {
public:
    // Fixed metrics of the laid-out box, in points.
    static constexpr double kWidth = 284;
    static constexpr double kMargin = 16;
    static constexpr double kButtonRowHeight = 44;

    // The title's and the message's fonts; their lines are as high as the installed TextMeasurer
    // makes them.
    static UIFont titleFont() { return UIFont::boldSystemFontOfSize(17); }
    static UIFont messageFont() { return UIFont::systemFontOfSize(15); }
    // The light box, and the dark colour of its title and message: text a screen adds to the alert
    // reads in it too.
    static constexpr UIColor kBoxColour{0.97, 0.97, 0.97, 1};
    static constexpr UIColor kTextColour{0, 0, 0, 1};

    UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // The titles in index order.
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    int32_t numberOfButtons() const { return static_cast<int32_t>(buttonTitles_.size()); }
    // -1 when there is no cancel button.
    int32_t cancelButtonIndex() const { return hasCancelButton_ ? 0 : -1; }
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The first text field among the subviews; nullptr when there is none.
    std::shared_ptr<UITextField> textField() const;

    // Lays the box out (centred on the screen; its height follows the title and the message, each
    // wrapped to the box's width with its line breaks kept, and the buttons, at most the screen's
    // height), tells the delegate it will present, and adds it to the visible alerts.
    void show();
    bool isVisible() const;
    // A person's tap on a button: takes the alert off the screen, then tells the delegate. Nothing
    // happens when the alert is not visible or the index is not a button, so a second tap is lost.
    void pressButton(int32_t index);
    // Takes the alert off the screen without telling the delegate.
    void dismiss();

    // The visible alerts, the oldest first (the last one is on top).
    static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
    // Takes every alert off the screen without telling delegates (tests start from none).
    static void dismissAll();

    // Where button `index` lies in the alert's bounds once shown: two buttons share the last row
    // (the cancel button on the left), otherwise each has a row of its own in index order.
    Rect buttonFrame(int32_t index) const;
    // The button at a point of the alert's bounds; -1 where there is none.
    int32_t buttonIndexAtPoint(Point point) const;
    // Where the title is drawn in the alert's bounds: at the top, as many lines as it needs while
    // the buttons and the message's first line stay on the screen.
    Rect titleFrame() const;
    // Where the message is drawn in the alert's bounds: between the title and the buttons.
    Rect messageFrame() const;

protected:
    // The rounded box, the title, the message and the buttons with their separator lines.
    void drawContent(Canvas& canvas) const override;
    // Shown over the windows: a change marks the screen.
    void subtreeNeedsDisplay(const UIView& changed) override;

private:
    double buttonRowsHeight() const;
    double titleHeight() const;
    // The height of everything but the message.
    double heightAroundMessage() const;

    std::string title_;
    std::string message_;
    std::weak_ptr<UIAlertViewDelegate> delegate_;
    bool hasCancelButton_;
    std::vector<std::string> buttonTitles_;
};

}  // namespace quenta
