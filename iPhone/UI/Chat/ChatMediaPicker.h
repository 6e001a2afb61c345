#pragma once

#include <memory>

#include "Platform/UIKit/UIImagePickerController.h"

namespace quenta {

class HVFaceRichTextEditView;
struct HVImageProcessControllerDelegate;
class UIViewController;

// The library and camera choosers of a conversation's input bar, one road for both conversation
// screens. A picked picture is shown first (HVImageProcessController, pushed over the owner with
// the tab bar hidden) and the bytes chosen there go into the bar. A film picked from the library
// is copied into the document cache under a new resource id and goes into the bar as a document
// named by the last piece of its URL, its MIME type from that name, so it is sent as a file. The
// bar becomes first responder either way. Main thread only.
class ChatMediaPicker {
public:
    static constexpr const char* kNoCameraTitle = "提示";
    static constexpr const char* kNoCameraText = "设备没有摄像头";
    static constexpr const char* kNoCameraButton = "关闭";

    ChatMediaPicker(std::weak_ptr<UIViewController> owner, std::weak_ptr<HVFaceRichTextEditView> bar);
    ChatMediaPicker(const ChatMediaPicker&) = delete;
    ChatMediaPicker& operator=(const ChatMediaPicker&) = delete;

    // Presents the picker: the photo library (pictures and films, animated) or the camera
    // (pictures, not animated). Without a camera the person is told so in an alert instead.
    void present(bool fromLibrary);

private:
    void picked(UIImagePickerController& picker, const PickedMedia& media);
    void preview(const std::shared_ptr<UIImage>& picture);
    void attachFilm(const std::string& mediaURL);

    std::weak_ptr<UIViewController> owner_;
    std::weak_ptr<HVFaceRichTextEditView> bar_;
    std::shared_ptr<UIImagePickerControllerDelegate> pickerAnswers_;
    std::shared_ptr<HVImageProcessControllerDelegate> previewAnswers_;
};

}  // namespace quenta
