#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIImage;

// Reads the album's thumbnails off the main thread: the picture file is decoded on the global queue
// and reduced to the pixels it is shown at (the shown size times the screen's scale, the picture
// covering it, cropped at the centre) and readied for drawing there, so neither decoding, scaling
// nor the drawing's copy holds up the main thread.
// The last kKept thumbnails read are kept by file and size and handed out at once. Main thread only;
// answers come on the main loop.
class ThumbnailReader {
public:
    static constexpr size_t kKept = 256;
    using Done = std::function<void(std::shared_ptr<UIImage> thumbnail)>;

    static ThumbnailReader& shared();

    // The thumbnail kept for the file at that size; none when it has not been read (or was pushed out).
    std::shared_ptr<UIImage> kept(const std::string& file, Size shown);
    // Reads it; `done` gets the thumbnail, or none when the file holds no picture.
    void read(const std::string& file, Size shown, Done done);

private:
    using Key = std::pair<std::string, std::pair<double, double>>;
    struct Entry {
        std::shared_ptr<UIImage> thumbnail;
        std::list<Key>::iterator used;
    };

    void keep(const Key& key, std::shared_ptr<UIImage> thumbnail);

    std::map<Key, Entry> entries_;
    std::list<Key> recentFirst_;
};

}  // namespace quenta
