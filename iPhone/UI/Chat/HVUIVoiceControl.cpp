/*
 * Both factories end in one path: the control is constructed, then built from a document, so a
 * caller receives it already filled in.
 */
#include "iPhone/UI/Chat/HVUIVoiceControl.h"

namespace quenta {

std::shared_ptr<HVUIVoiceControl> HVUIVoiceControl::initWithAction(int action, const HVModelDocument& document,
                                                                   int controlType) {
    // make_shared cannot reach the protected constructor, so plain new is used here.
    std::shared_ptr<HVUIVoiceControl> control(new HVUIVoiceControl(action, controlType));
    control->build(document);
    return control;
}

std::shared_ptr<HVUIVoiceControl> HVUIVoiceControl::initWithAction(int action, const std::string& fileName,
                                                                   const std::string& fileSize, int controlType) {
    // Just the name and size are set; the document's other fields keep their defaults.
    HVModelDocument document;
    document.documentName = fileName;
    document.showSize = fileSize;
    return initWithAction(action, document, controlType);
}

HVUIVoiceControl::HVUIVoiceControl(int action, int controlType) : HVUIFileControl(action), controlType_(controlType) {}

}  // namespace quenta
