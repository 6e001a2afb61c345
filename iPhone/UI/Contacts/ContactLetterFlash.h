#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

// The large letter shown in the middle of a personal contact list while the user scrolls or uses
// the index: it fades in (kFade) with the text and starts fading out kHold after the last flash,
// so steady scrolling keeps it shown. Main thread only.
class ContactLetterFlash : public UIImageView {
public:
    static constexpr double kFade = 0.3;
    static constexpr double kHold = 1.0;

    explicit ContactLetterFlash(Rect frame);
    ~ContactLetterFlash() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void flash(const std::string& text);
    void hiddenLabel();

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::optional<TimerId> hide_;
};

}  // namespace quenta
