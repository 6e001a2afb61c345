#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class Canvas;
class HTTPGetRequest;
class UIImage;

// The map's pictures from an XYZ tile server: 256-pixel tiles of the Web Mercator world, fetched
// once each over HTTP and kept for the map's life. Tiles not yet here are left out; `arrived` is
// called when one comes, so the map draws again. Main thread only.
class MapTiles {
public:
    static constexpr int kMaxZoom = 19;
    static constexpr size_t kMaxKept = 256;

    explicit MapTiles(std::string urlTemplate) : template_(std::move(urlTemplate)) {}
    ~MapTiles();

    // The address of a tile.
    std::string tileURL(int zoom, int x, int y) const;
    // Draws the tiles covering the view whose top left corner lies at `origin` of a world
    // `worldWidth` points wide.
    void draw(Canvas& canvas, double worldWidth, Point origin, Size viewSize, const std::function<void()>& arrived);

private:
    void fetch(int zoom, int x, int y, const std::function<void()>& arrived);

    std::string template_;
    std::map<std::string, std::shared_ptr<UIImage>> kept_;
    std::map<std::string, std::shared_ptr<HTTPGetRequest>> loading_;
    std::set<std::string> failed_;
};

}  // namespace quenta
