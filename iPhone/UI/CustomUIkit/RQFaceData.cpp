/*
 * Maps between face texts, indices and images. A text's position in kFaceTexts is its index, and
 * the index gives the file name, so the order of the table must match the numbered image files.
 * The shared instance is created on demand under one mutex, and images are loaded on first use and
 * cached under another that belongs to the instance.
 */
#include "iPhone/UI/CustomUIkit/RQFaceData.h"

#include <algorithm>

#include "Platform/Foundation/ProcessState.h"

namespace quenta {
namespace {

// More than kFaceCount entries would not compile; fewer would leave empty texts at the end.
constexpr std::array<std::string_view, RQFaceData::kFaceCount> kFaceTexts = {
#include "Resources/Faces/FaceTexts.inc"
};

std::mutex faceDataMutex;
std::shared_ptr<RQFaceData> sharedFaceData;

}  // namespace

std::shared_ptr<RQFaceData> RQFaceData::getInstance() {
    std::lock_guard lock(faceDataMutex);
    if (!sharedFaceData) {
        sharedFaceData = std::make_shared<RQFaceData>();
        ProcessState::addReset(&sharedFaceData, [] { resetInstance(); });
    }
    return sharedFaceData;
}

void RQFaceData::resetInstance() {
    std::lock_guard lock(faceDataMutex);
    // Drops only this reference: a caller that still holds the pointer keeps the old object, and
    // the next getInstance() makes a new one with an empty cache.
    sharedFaceData.reset();
}

void RQFaceData::initCache() {
    // The results can be ignored because imageAt() keeps each loaded image.
    for (int index = 0; index < kFaceCount; ++index) getImageFromIndex(index);
}

std::optional<int> RQFaceData::indexOfText(std::string_view text) {
    // If a text occurred twice, the first index would win.
    const auto found = std::find(kFaceTexts.begin(), kFaceTexts.end(), text);
    if (found == kFaceTexts.end()) return std::nullopt;
    return static_cast<int>(found - kFaceTexts.begin());
}

// File numbers start at 1, so index 0 is emo_1.png.
std::string RQFaceData::fileNameOfIndex(int index) { return "emo_" + std::to_string(index + 1) + ".png"; }

std::optional<std::string> RQFaceData::getFileNameFromText(std::string_view text) const {
    const auto index = indexOfText(text);
    if (!index) return std::nullopt;
    return fileNameOfIndex(*index);
}

std::shared_ptr<UIImage> RQFaceData::getImageFromText(std::string_view text) {
    const auto index = indexOfText(text);
    return index ? imageAt(*index) : nullptr;
}

std::shared_ptr<UIImage> RQFaceData::getImageFromIndex(int index) {
    return index >= 0 && index < kFaceCount ? imageAt(index) : nullptr;
}

std::shared_ptr<UIImage> RQFaceData::imageAt(int index) {
    // Held during the load too, so two threads asking for the same face load it once. The index
    // must be in range already; the callers see to that.
    std::lock_guard lock(mutex_);
    auto& image = images_[static_cast<size_t>(index)];
    // A null result is not remembered, so the next request tries the load again.
    if (!image) image = UIImage::imageNamed(fileNameOfIndex(index));
    return image;
}

std::optional<std::string> RQFaceData::getTextFromIndex(int index) const {
    if (index < 0 || index >= kFaceCount) return std::nullopt;
    return std::string(kFaceTexts[static_cast<size_t>(index)]);
}

}  // namespace quenta
