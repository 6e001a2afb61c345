#pragma once

#include <memory>
#include <string>

#include "Core/Business/HVMms.h"

namespace quenta {

// The front of the multimedia-message body codec.
class MmsManagement {
public:
    static MmsManagement& getInstance();

    // A body packed from the picture and the text; read its attachDataBase64.
    std::shared_ptr<HVMms> HVMmsAttachPack(Bytes picture, std::string text) const;
    // A body unpacked from Base64 text; read its msgText, attachPath and attachData.
    std::shared_ptr<HVMms> HVMmsAttachParse(std::string base64) const;
};

}  // namespace quenta
