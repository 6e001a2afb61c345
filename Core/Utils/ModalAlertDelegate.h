#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIAlertView.h"

namespace quenta {

// The delegate of a blocking question: records the pressed button and the text of the alert's
// input field (the subview tagged kTextFieldTag), and ends the wait on the kept run loop.
class ModalAlertDelegate : public UIAlertViewDelegate {
public:
    static constexpr int kTextFieldTag = 9999;

    // Keeps the run loop (not owned) that waits for the answer.
    explicit ModalAlertDelegate(RunLoop& runLoop) : currentLoop_(&runLoop) {}

    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    // True once a button was pressed; the run loop's wait checks it.
    bool answered() const { return answered_.load(); }
    uint32_t index() const { return index_.load(); }
    void setIndex(uint32_t index) { index_.store(index); }
    // The input field's text at the press; nothing when the alert has no field.
    std::optional<std::string> text() const;
    void setText(std::optional<std::string> text);

    // True when the device is held in either landscape orientation.
    bool isLandscape() const;
    // Raises the alert so that the keyboard fits below it — centre (160, 180) upright, (240, 90) in
    // landscape — and opens the keyboard for its input field.
    void moveAlert(UIAlertView& alert) const;

private:
    RunLoop* currentLoop_;
    std::atomic<uint32_t> index_{0};
    std::atomic<bool> answered_{false};
    mutable std::mutex textMutex_;
    std::optional<std::string> text_;
};

}  // namespace quenta
