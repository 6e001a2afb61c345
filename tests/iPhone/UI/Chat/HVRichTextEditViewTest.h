/*
 * Puts an edit bar in notice mode on the fixture's screen and records what the bar reports to its
 * delegate. Height and content callbacks append their argument to a vector, so a case can check
 * order as well as number, while the others bump a counter. Two free helpers supply encoded
 * picture bytes and a filled-in document model as input.
 */
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/PNGCodec.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

// The fixture of the HVRichTextEditView cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

struct ScreenListener : HVRichTextEditDelegate {
    void richTextViewHeightChanged(HVRichTextEditView&, double height) override { heights.push_back(height); }
    void richTextViewTextViewDidChange(HVRichTextEditView&, UITextView&) override { ++changes; }
    void textViewContentChanged(const std::string& text) override { contents.push_back(text); }
    void sendMsg() override { ++sends; }
    void pushFaceView() override { ++faces; }
    void showMenu(UIButton&) override { ++menus; }
    std::vector<double> heights;
    std::vector<std::string> contents;
    int changes = 0;
    int sends = 0;
    int faces = 0;
    int menus = 0;
};

inline Bytes picture(int width, int height) {
    Bitmap bitmap(width, height);
    return PNGCodec::encode(bitmap);
}

// The size text and the resource id are fixed, so two documents made here differ in name and MIME
// type but share one id.
inline HVModelDocument document(const std::string& name, const std::string& mime) {
    HVModelDocument file;
    file.documentName = name;
    file.showSize = "1.50K";
    file.mimeType = mime;
    file.resourceId = "0b3a1f2e-1111-2222-3333-444455556666";
    return file;
}

class HVRichTextEditViewTest : public test::SharedPartFixture {
protected:
    HVRichTextEditViewTest() {
        // Both members are declared further down, but their initialisers run before this body, so
        // neither pointer is null here.
        bar->setDelegate(listener);
        screen->addSubview(bar);
    }

    std::shared_ptr<HVFaceRichTextEditView> bar =
        HVFaceRichTextEditView::initWithFrame({0, 200, 320, 45}, HVFaceRichTextEditView::kModeNotice);
    std::shared_ptr<ScreenListener> listener = std::make_shared<ScreenListener>();
};

}  // namespace quenta::test
