#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

namespace quenta {

// Stand-in for the voice message chip until voice playback exists: a chip showing the voice
// file's name and length that records what it was given.
class HVUIVoiceControl : public UIButton {
public:
    // `controlType` 2 for the user's own messages, 1 for received ones.
    static std::shared_ptr<HVUIVoiceControl> initWithAction(int action, const std::string& fileName,
                                                            const std::string& fileSize, int controlType);

    HVUIVoiceControl(int action, int controlType);

    int action() const { return action_; }
    int controlType() const { return controlType_; }
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& fileName);
    const std::string& resourceID() const { return resourceID_; }
    void setResourceID(const std::string& resourceID) { resourceID_ = resourceID; }
    const std::string& mimeType() const { return mimeType_; }
    void setMimeType(const std::string& mimeType) { mimeType_ = mimeType; }
    // Shows the name and length.
    void updateState();

private:
    const int action_;
    const int controlType_;
    std::string fileName_;
    std::string fileSize_;
    std::string resourceID_;
    std::string mimeType_;
};

}  // namespace quenta
