/*
 * Decodes and shrinks pictures on a background queue and keeps the results in a store that drops
 * the least recently used. `read` does not look into the store, so a caller asks `kept` first and
 * reads only on a miss. The map and the order list are touched on the main thread alone, which is
 * why there is no lock.
 */
#include "iPhone/UI/Groups/ThumbnailReader.h"

#include <cmath>

#include "Core/Utils/ImageHelper.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/MainThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

ThumbnailReader& ThumbnailReader::shared() {
    static ThumbnailReader reader;
    return reader;
}

std::shared_ptr<UIImage> ThumbnailReader::kept(const std::string& file, Size shown) {
    requireMainThread("ThumbnailReader::kept");
    const auto found = entries_.find({file, {shown.width, shown.height}});
    if (found == entries_.end()) return nullptr;
    // Splicing moves the list node without invalidating iterators, so the entry's `used` stays
    // correct.
    recentFirst_.splice(recentFirst_.begin(), recentFirst_, found->second.used);
    return found->second.thumbnail;
}

void ThumbnailReader::read(const std::string& file, Size shown, Done done) {
    requireMainThread("ThumbnailReader::read");
    // Taken on the main thread, before the work leaves it.
    const double scale = UIScreen::mainScreen().scale();
    Dispatch::globalQueue().async([file, shown, scale, done = std::move(done)]() mutable {
        auto thumbnail = UIImage::imageWithContentsOfFile(file);
        if (thumbnail && !shown.isEmpty()) {
            // A size of 75 points at scale 2 becomes 150 pixels. With an empty size, or when the
            // reduction fails, the picture goes on at full size.
            const Size pixels{std::round(shown.width * scale), std::round(shown.height * scale)};
            const auto reduced = ImageHelper::imageFillSize(thumbnail, pixels);
            if (reduced) {
                thumbnail = UIImage::imageWithBitmap(reduced->bitmap(), scale);
                thumbnail->prepareForDrawing(shown, scale);
            }
        }
        Dispatch::async_main([file, shown, thumbnail, done = std::move(done)] {
            if (thumbnail) shared().keep({file, {shown.width, shown.height}}, thumbnail);
            done(thumbnail);
        });
    });
}

void ThumbnailReader::keep(const Key& key, std::shared_ptr<UIImage> thumbnail) {
    // Two reads of the same file and size may both finish; the later one replaces the picture
    // instead of adding a second list node for the key.
    if (const auto found = entries_.find(key); found != entries_.end()) {
        found->second.thumbnail = std::move(thumbnail);
        recentFirst_.splice(recentFirst_.begin(), recentFirst_, found->second.used);
        return;
    }
    recentFirst_.push_front(key);
    entries_.emplace(key, Entry{std::move(thumbnail), recentFirst_.begin()});
    while (entries_.size() > kKept) {
        // The map entry goes first, since its key is read from the list node that is popped next.
        entries_.erase(recentFirst_.back());
        recentFirst_.pop_back();
    }
}

}  // namespace quenta
