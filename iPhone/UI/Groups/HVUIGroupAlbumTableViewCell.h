#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVUIMessagePhoto;

// One row of album thumbnails: up to `maxColumn` of them, 75 points square, 4 points from the top,
// spread over the 312 points after a 4-point margin.
class HVUIGroupAlbumTableViewCell : public UITableViewCell {
public:
    static constexpr double kThumbnailSide = 75;
    static constexpr double kRowHeight = 79;

    HVUIGroupAlbumTableViewCell(int maxColumn, std::string reuseIdentifier);

    int maxColumn() const { return maxColumn_; }
    double photoSpace() const { return photoSpace_; }
    // The frame of column k; the zero rectangle beyond the last column.
    Rect photoFrameInColum(int column) const;

    // Shows exactly these thumbnails (at most maxColumn) and has their pictures read; a thumbnail
    // shown before keeps its control, and with it a picture already loaded.
    void showPhotos(const std::vector<std::shared_ptr<HVUIMessagePhoto>>& photos);
    const std::vector<std::shared_ptr<HVUIMessagePhoto>>& photoArray() const { return photoArray_; }

    // Taken off the table (the row scrolled away): its thumbnails give up their pictures.
    void didMoveToSuperview() override;

private:
    // The thumbnail's control is in this cell (another row may have taken it since).
    bool holds(const HVUIMessagePhoto& photo);

    int maxColumn_;
    double photoSpace_;
    std::vector<std::shared_ptr<HVUIMessagePhoto>> photoArray_;
};

}  // namespace quenta
