/*
 * Creates the editor and runs build() on it before setting send behaviour, colour and font, so a
 * caller gets a finished view from initWithFrame.
 */
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"

namespace quenta {

std::shared_ptr<HVUIActivityRichTextView> HVUIActivityRichTextView::initWithFrame(Rect frame) {
    std::shared_ptr<HVUIActivityRichTextView> editor(new HVUIActivityRichTextView(frame));
    editor->build();
    editor->setAutoEnabledLogic(false);
    editor->setTextColor(UIColor::rgba(49.0 / 255, 49.0 / 255, 102.0 / 255, 1));
    editor->textViewContent()->setFont(UIFont::systemFontOfSize(14));
    return editor;
}

}  // namespace quenta
