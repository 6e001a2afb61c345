#include "iPhone/UI/Chat/HVUIVoiceControl.h"

namespace quenta {

std::shared_ptr<HVUIVoiceControl> HVUIVoiceControl::initWithAction(int action, const std::string& fileName,
                                                                   const std::string& fileSize, int controlType) {
    auto control = std::make_shared<HVUIVoiceControl>(action, controlType);
    control->fileName_ = fileName;
    control->fileSize_ = fileSize;
    control->updateState();
    return control;
}

HVUIVoiceControl::HVUIVoiceControl(int action, int controlType) : action_(action), controlType_(controlType) {
    setBackgroundColor(UIColor::white(1));
    layer().cornerRadius = 6;
}

void HVUIVoiceControl::setFileName(const std::string& fileName) {
    fileName_ = fileName;
    updateState();
}

void HVUIVoiceControl::updateState() {
    setTitle("▶ " + fileSize_, UIControl::normal);
    setTitleColor(UIColor::white(0.3), UIControl::normal);
    titleLabel()->setFont(UIFont::systemFontOfSize(14));
}

}  // namespace quenta
