#pragma once

#include <memory>

#include "iPhone/UI/Shared/HVRichTextEditView.h"

namespace quenta {

// The text editor of the activity, survey, microblog and comment screens: the plain input bar in
// dark blue 14-point text that leaves the send state to its screen (no automatic `filled`).
class HVUIActivityRichTextView : public HVRichTextEditView {
public:
    static std::shared_ptr<HVUIActivityRichTextView> initWithFrame(Rect frame);

protected:
    using HVRichTextEditView::HVRichTextEditView;
};

}  // namespace quenta
