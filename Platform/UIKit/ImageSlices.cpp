/*
 * Splits each axis into spans on its own, then pairs every row span with every column span.
 * Lengths are in points until the source side is multiplied by the image's scale.
 */
#include "Platform/UIKit/ImageSlices.h"

#include <algorithm>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace {

struct SliceSpan {
    double sourceStart;
    double sourceLength;
    double start;
    double length;
};

// One axis: the picture's length and its leading cap in points, the drawn length. The trailing
// cap is what is left after the leading cap and the one stretched point.
std::vector<SliceSpan> axisSpans(double picture, double cap, double drawn) {
    if (cap <= 0 || picture <= 1) return {{0, picture, 0, drawn}};
    // A picture of 21 with a cap of 10 drawn at 50 gives caps of 10 and a middle of 30. Drawn at
    // 10, the squeeze is 0.5: caps of 5 and no middle.
    const double leading = std::min(cap, picture - 1);
    const double trailing = picture - leading - 1;
    const double squeeze = drawn < leading + trailing ? drawn / (leading + trailing) : 1;
    const double middle = drawn - (leading + trailing) * squeeze;
    std::vector<SliceSpan> spans{{0, leading, 0, leading * squeeze},
                            {leading, 1, leading * squeeze, middle},
                            {leading + 1, trailing, drawn - trailing * squeeze, trailing * squeeze}};
    // Drops the parts with nothing to show, such as the trailing cap of a picture of 11 with a cap
    // of 10.
    std::erase_if(spans, [](const SliceSpan& span) { return span.sourceLength <= 0 || span.length <= 0; });
    return spans;
}

}  // namespace

std::vector<ImageSlice> imageSlices(const UIImage& image, Rect rect) {
    const Size size = image.size();
    const double scale = image.scale();
    std::vector<ImageSlice> slices;
    for (const SliceSpan& row : axisSpans(size.height, image.topCapHeight(), rect.size.height)) {
        for (const SliceSpan& column : axisSpans(size.width, image.leftCapWidth(), rect.size.width)) {
            slices.push_back({{{column.sourceStart * scale, row.sourceStart * scale},
                               {column.sourceLength * scale, row.sourceLength * scale}},
                              {{rect.minX() + column.start, rect.minY() + row.start}, {column.length, row.length}}});
        }
    }
    return slices;
}

}  // namespace quenta
