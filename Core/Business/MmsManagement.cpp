/*
 * Makes a new HVMms for each call, fills its input and lets it pack or parse itself, so calls
 * share no state. The input must be set before the codec runs.
 */
#include "Core/Business/MmsManagement.h"

namespace quenta {

MmsManagement& MmsManagement::getInstance() {
    static MmsManagement instance;
    return instance;
}

std::shared_ptr<HVMms> MmsManagement::HVMmsAttachPack(Bytes picture, std::string text) const {
    auto mms = std::make_shared<HVMms>();
    mms->attachData = std::move(picture);
    mms->msgText = std::move(text);
    mms->HVMmsAttachPack();
    return mms;
}

std::shared_ptr<HVMms> MmsManagement::HVMmsAttachParse(std::string base64) const {
    auto mms = std::make_shared<HVMms>();
    mms->attachDataBase64 = std::move(base64);
    mms->HVMmsAttachParse();
    return mms;
}

}  // namespace quenta
