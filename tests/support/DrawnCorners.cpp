/*
 * Renders a view off screen at a picture's scale and compares its corner pixels with those of the
 * picture's stored bitmap. Each corner is measured from its own edges, so the two bitmaps may
 * differ in size.
 */
#include "tests/support/DrawnCorners.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

namespace quenta::test {

int cornerChannelsDifferingFromPicture(const UIView& view, const UIImage& picture, Size corner) {
    GraphicsContext context(view.bounds().size, picture.scale());
    view.renderInContext(context);
    const Bitmap& drawn = context.bitmap();
    const Bitmap& stored = picture.bitmap();
    // Points become whole pixels: a corner of 21 by 26 points at scale 2 covers 42 by 52 pixels.
    const int width = static_cast<int>(std::lround(corner.width * picture.scale()));
    const int height = static_cast<int>(std::lround(corner.height * picture.scale()));
    if (width > std::min(drawn.width, stored.width) || height > std::min(drawn.height, stored.height)) {
        return 4 * 4 * width * height;  // corners the picture or the view cannot hold all count as differing
    }
    int differing = 0;
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Right and bottom corners are read inwards from the edge: in a bitmap 100
                    // pixels wide, x = 0 reads column 99 and x = 1 column 98.
                    const uint8_t* shown = drawn.pixel(right ? drawn.width - 1 - x : x, bottom ? drawn.height - 1 - y : y);
                    const uint8_t* own = stored.pixel(right ? stored.width - 1 - x : x, bottom ? stored.height - 1 - y : y);
                    for (int channel = 0; channel < 4; ++channel) differing += std::abs(shown[channel] - own[channel]) > 2;
                }
            }
        }
    }
    return differing;
}

}  // namespace quenta::test
