/*
 * Draws a map from square pictures, fetching those it lacks. draw() picks a zoom, paints the tiles
 * in kept_ and passes the others to fetch(); when a picture comes, `arrived` lets the owner draw
 * again, and that pass finds it. The tile's URL is the key in kept_, loading_ and failed_ alike.
 */
#include "Platform/MapKit/MapTiles.h"

#include <algorithm>
#include <cmath>

#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

MapTiles::~MapTiles() {
    // The requests' callbacks capture `this`, so they must be cut off before the object goes.
    for (const auto& [key, request] : loading_) request->clearDelegatesAndCancel();
}

std::string MapTiles::tileURL(int zoom, int x, int y) const {
    std::string url = template_;
    replaceAll(url, "{z}", std::to_string(zoom));
    replaceAll(url, "{x}", std::to_string(x));
    replaceAll(url, "{y}", std::to_string(y));
    return url;
}

void MapTiles::draw(Canvas& canvas, double worldWidth, Point origin, Size viewSize, const std::function<void()>& arrived) {
    // Takes the zoom whose tiles come closest to 256 points: a world 1000 wide gives log2(3.9),
    // about 1.97, so zoom 2 with 4 tiles of 250 points a side.
    const int zoom = std::clamp(static_cast<int>(std::lround(std::log2(worldWidth / 256))), 0, kMaxZoom);
    const int count = 1 << zoom;
    const double tile = worldWidth / count;
    const int firstX = static_cast<int>(std::floor(origin.x / tile));
    const int lastX = static_cast<int>(std::floor((origin.x + viewSize.width) / tile));
    // Rows stop at the world's top and bottom edges, while columns run on, as the world repeats
    // sideways.
    const int firstY = std::max(0, static_cast<int>(std::floor(origin.y / tile)));
    const int lastY = std::min(count - 1, static_cast<int>(std::floor((origin.y + viewSize.height) / tile)));
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // % keeps the sign of a negative column, so count is added: with 4 columns, -1 becomes
            // 3 and 5 becomes 1. Drawing still uses the unwrapped x, which puts the repeated tile
            // in its own place.
            const int wrapped = ((x % count) + count) % count;
            const std::string key = tileURL(zoom, wrapped, y);
            const auto found = kept_.find(key);
            if (found == kept_.end()) {
                fetch(zoom, wrapped, y, arrived);
                continue;
            }
            canvas.drawImage(*found->second, {x * tile - origin.x, y * tile - origin.y, tile, tile});
        }
    }
}

void MapTiles::fetch(int zoom, int x, int y, const std::function<void()>& arrived) {
    const std::string key = tileURL(zoom, x, y);
    // A failed tile is not asked for again by this object, so redrawing does not repeat the
    // request.
    if (loading_.count(key) || failed_.count(key)) return;
    auto request = std::make_shared<HTTPGetRequest>(key);
    HTTPGetRequest::Delegate answers;
    answers.requestFinished = [this, key, arrived](const CachedURLResponse& response) {
        loading_.erase(key);
        auto image = UIImage::imageWithData(response.data);
        if (!image) {
            failed_.insert(key);
            return;
        }
        // A full store is emptied at once; tiles still in view are fetched again at the next draw.
        if (kept_.size() >= kMaxKept) kept_.clear();
        kept_[key] = std::move(image);
        if (arrived) arrived();
    };
    answers.requestFailed = [this, key](const std::string&) {
        loading_.erase(key);
        failed_.insert(key);
    };
    request->setDelegate(std::move(answers));
    // Entered before the start, so that the answer's erase finds it however early it comes.
    loading_[key] = request;
    request->startAsynchronous();
}

}  // namespace quenta
