#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceViewDelegate.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"
#include "iPhone/UI/Shared/MapViewControllerDelegate.h"

namespace quenta {

class HVUIActivityRichTextView;
class HVUIFaceView;
class HVWaitingView;
class UIImageView;

// What the post and comment composers share: a fixed-size rich text at the top, a 40-point toolbar
// at the bottom that rides above the keyboard or the face panel while the user writes (input mode)
// and sits at the bottom otherwise (view mode), the face panel parked below the view, and the
// waiting view. A face or a place is inserted at the text's cursor. Main thread only; the
// keyboard is observed while the screen is shown.
class RichTextComposer : public UIViewController,
                         public HVRichTextEditDelegate,
                         public HVUIFaceViewDelegate,
                         public MapViewControllerDelegate {
public:
    static constexpr double kToolbarHeight = 40;
    static constexpr double kFacePanelHeight = 186;
    static constexpr double kPanelSeconds = 0.25;

    ~RichTextComposer() override;

    const std::shared_ptr<HVUIActivityRichTextView>& textView() const { return textView_; }
    const std::shared_ptr<UIImageView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<HVUIFaceView>& faceView() const { return faceView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    bool inputMode() const { return inputMode_; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getFace();
    void getPosition();
    void insertMsgText(const std::string& text) override;
    void refocusTextView() override;
    void richTextViewHeightChanged(HVRichTextEditView& bar, double height) override;

protected:
    struct ToolButton {
        const char* image;
        std::function<void()> action;
    };
    struct TextLook {
        double height;
        std::string placeholder;
        int32_t maxRows;
    };
    // Builds the text, the toolbar with its 50 x 40 buttons from x 0, the face panel and the
    // waiting view, then gives the text the keyboard.
    void buildComposer(const TextLook& look, const std::vector<ToolButton>& buttons);
    // Moves the toolbar's bottom to `edge` and parks the face panel: input mode.
    void adjustToEditMode(double edge, double duration);
    // The text gives up the keyboard, the face panel is parked and the toolbar goes to the bottom.
    void adjustToViewMode(double duration);
    // The same without touching the keyboard.
    void adjustToViewModeWithoutResign(double duration);

private:
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void parkFacePanel();

    std::shared_ptr<HVUIActivityRichTextView> textView_;
    std::shared_ptr<UIImageView> toolbar_;
    std::shared_ptr<HVUIFaceView> faceView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    bool inputMode_ = false;
    // Identifies this screen's keyboard observers.
    int keyboardObserver_ = 0;
};

}  // namespace quenta
