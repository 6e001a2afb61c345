#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/ScriptedAudioSource.h"
#include "Platform/Speech/RecordingSpeechDialog.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// A window with the conversation's grey over the bars; each bar keeps its bottom edge at `bottom`.
std::shared_ptr<UIWindow> bars(const std::vector<std::pair<std::shared_ptr<HVFaceRichTextEditView>, double>>& list) {
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(0.93, 0.93, 0.95));
    for (const auto& [bar, bottom] : list) {
        const Rect frame = bar->frame();
        bar->setFrame({{0, bottom - frame.size.height}, frame.size});
        window->addSubview(bar);
    }
    return window;
}

std::shared_ptr<HVFaceRichTextEditView> bar(int mode) {
    return HVFaceRichTextEditView::initWithFrame({0, 0, 320, 45}, mode);
}

// A landscape photograph stand-in: sky over a field.
Bytes photo() {
    Bitmap bitmap(160, 100);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            uint8_t* pixel = bitmap.pixel(x, y);
            const bool sky = y < 60;
            pixel[0] = sky ? 110 : 70;
            pixel[1] = sky ? 170 : 150;
            pixel[2] = sky ? 230 : 60;
            pixel[3] = 255;
        }
    }
    return PNGCodec::encode(bitmap);
}

HVModelDocument file(const std::string& name, const std::string& mime) {
    HVModelDocument document;
    document.documentName = name;
    document.showSize = "1.50K";
    document.mimeType = mime;
    return document;
}

// Voice input: the dialog records over the conversation, three seconds in.
std::shared_ptr<UIWindow> recording() {
    auto window = bars({{bar(HVFaceRichTextEditView::kModeNotice), 568}});
    const auto source = std::make_shared<ScriptedAudioSource>();
    AudioDevices::installSourceFactory([source] { return source; });
    // The dialog stays until the program ends (it is not destroyed at exit, after the run loop).
    static auto* const dialog = new RecordingSpeechDialog("");
    dialog->start(window);
    AudioDevices::installSourceFactory(nullptr);
    dialog->timeLabel()->setText("0:03");
    return window;
}

const GalleryRegistration chatInputBarRegistration("ChatInputBar", [] {
    return std::vector<GalleryState>{
        // The group bar with its notice switch, the one-to-one bar below it.
        {"chat-input-bar-empty", [] {
             auto plain = bar(HVFaceRichTextEditView::kModePlain);
             plain->setPlaceholder("说点什么吧");
             return bars({{bar(HVFaceRichTextEditView::kModeNotice), 250}, {plain, 568}});
         }},
        // Two lines, then six lines: the bar stops at five rows and its content scrolls.
        {"chat-input-bar-multi-line", [] {
             auto two = bar(HVFaceRichTextEditView::kModePlain);
             two->setMsgText("今天下午三点在三楼会议室开会，\n请带上季度报表。");
             auto six = bar(HVFaceRichTextEditView::kModePlain);
             six->setMsgText("第一行\n第二行\n第三行\n第四行\n第五行\n第六行");
             return bars({{two, 250}, {six, 568}});
         }},
        // A reply: the quote follows the cursor at the start.
        {"chat-input-bar-reply", [] {
             auto reply = bar(HVFaceRichTextEditView::kModeNotice);
             reply->setMsgText("「李明：明天的会几点开始？」", true);
             return bars({{reply, 568}});
         }},
        // A picture with a line of text, a file, a voice recording.
        {"chat-input-bar-attachments", [] {
             auto picture = bar(HVFaceRichTextEditView::kModePlain);
             picture->addImageWithData(photo());
             picture->setMsgText("看看这张");
             auto document = bar(HVFaceRichTextEditView::kModePlain);
             document->addFile(file("季度报表.xlsx", "application/vnd.ms-excel"));
             auto voice = bar(HVFaceRichTextEditView::kModePlain);
             voice->addFile(file("demo.amr", "voice"));
             return bars({{picture, 200}, {document, 380}, {voice, 568}});
         }},
        {"chat-input-bar-recording", recording},
    };
});

}  // namespace
}  // namespace quenta
