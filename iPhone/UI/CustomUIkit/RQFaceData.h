#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

// The face table: 41 faces in a fixed order, each a text such as "[微笑]" bound to the picture
// "emo_<n>.png" (n = index + 1). Lookups are exact (brackets, case and width as in the table).
// Pictures load on first request and stay; the start-up preload (initCache) may run on a
// background queue while the main thread draws faces, so the loaded pictures are guarded by a lock.
class RQFaceData {
public:
    static constexpr int kFaceCount = 41;
    // The faces a picker offers: the first 40 (the last face is only recognised and drawn).
    static constexpr int kPickableFaceCount = 40;

    static std::shared_ptr<RQFaceData> getInstance();
    static void resetInstance();

    // Loads every face picture once, in table order.
    void initCache();

    std::optional<std::string> getFileNameFromText(std::string_view text) const;
    // The face's picture, loaded on first request; null when the text is no face.
    std::shared_ptr<UIImage> getImageFromText(std::string_view text);
    // Null outside 0 to 40.
    std::shared_ptr<UIImage> getImageFromIndex(int index);
    std::optional<std::string> getTextFromIndex(int index) const;

private:
    // The face's index, or nothing when the text is no face.
    static std::optional<int> indexOfText(std::string_view text);
    static std::string fileNameOfIndex(int index);
    // The cached picture of a face; `index` is in range.
    std::shared_ptr<UIImage> imageAt(int index);

    std::mutex mutex_;
    std::array<std::shared_ptr<UIImage>, kFaceCount> images_;
};

}  // namespace quenta
