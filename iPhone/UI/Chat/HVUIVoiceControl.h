#pragma once

#include <memory>
#include <string>

#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"

namespace quenta {

// The voice message chip, built on the file chip: for now it shows the recording's name and size
// like a file chip.
class HVUIVoiceControl : public HVUIFileControl {
public:
    // `controlType` 2 for the user's own messages and recordings, 1 for received ones.
    static std::shared_ptr<HVUIVoiceControl> initWithAction(int action, const HVModelDocument& document,
                                                            int controlType);
    static std::shared_ptr<HVUIVoiceControl> initWithAction(int action, const std::string& fileName,
                                                            const std::string& fileSize, int controlType);

    int controlType() const { return controlType_; }

protected:
    HVUIVoiceControl(int action, int controlType);

private:
    const int controlType_;
};

}  // namespace quenta
