/*
 * Lays out one row of thumbnails whose image controls belong to the HVUIMessagePhoto objects, not
 * to the cell. A control has one superview, so showing it here takes it from the row that had it;
 * removal and picture release therefore ask holds first.
 */
#include "iPhone/UI/Groups/HVUIGroupAlbumTableViewCell.h"

#include <algorithm>

#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Groups/HVUIMessagePhoto.h"

namespace quenta {

namespace {
constexpr int kAlbumRowWidth = 312;
constexpr double kEdge = 4;
}  // namespace

// The gap is an integer division: four columns give (312 - 300) / 3 = 4. A single column has no
// gap, which also avoids dividing by zero.
HVUIGroupAlbumTableViewCell::HVUIGroupAlbumTableViewCell(int maxColumn, std::string reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, std::move(reuseIdentifier)),
      maxColumn_(maxColumn < 2 ? 1 : maxColumn),
      photoSpace_(maxColumn < 2 ? 0.0
                                : static_cast<double>((kAlbumRowWidth - static_cast<int>(kThumbnailSide) * maxColumn) /
                                                      (maxColumn - 1))) {
    setSelectionStyle(SelectionStyle::none);
    contentView()->setBackgroundColor(std::nullopt);
}

Rect HVUIGroupAlbumTableViewCell::photoFrameInColum(int column) const {
    if (column < 0 || column >= maxColumn_) return Rect{};
    // Column 2 of four starts at 2 * (4 + 75) + 4 = 162.
    return Rect{column * (photoSpace_ + kThumbnailSide) + kEdge, kEdge, kThumbnailSide, kThumbnailSide};
}

bool HVUIGroupAlbumTableViewCell::holds(const HVUIMessagePhoto& photo) {
    return photo.photo()->superview() == contentView();
}

void HVUIGroupAlbumTableViewCell::showPhotos(const std::vector<std::shared_ptr<HVUIMessagePhoto>>& photos) {
    std::vector<std::shared_ptr<HVUIMessagePhoto>> shown(
        photos.begin(), photos.begin() + static_cast<std::ptrdiff_t>(std::min(photos.size(), static_cast<size_t>(maxColumn_))));
    // A thumbnail that moved on to another row since this cell last showed it is that row's now.
    for (const auto& earlier : photoArray_) {
        if (std::find(shown.begin(), shown.end(), earlier) == shown.end() && holds(*earlier))
            earlier->photo()->removeFromSuperview();
    }
    for (size_t column = 0; column < shown.size(); ++column) {
        const auto& photo = shown[column];
        photo->loadPicture();  // a row shown has its pictures read
        const Rect frame = photoFrameInColum(static_cast<int>(column));
        if (photo->photo()->frame() != frame) photo->photo()->setFrame(frame);
        if (!holds(*photo)) contentView()->addSubview(photo->photo());
    }
    // Replaced last, because the loop above compares against the previous row.
    photoArray_ = std::move(shown);
}

void HVUIGroupAlbumTableViewCell::didMoveToSuperview() {
    if (superview()) return;
    // Off the screen: the pictures go until the row is shown again.
    for (const auto& photo : photoArray_) {
        // A control now in another row keeps its picture, as that row is showing it.
        if (holds(*photo)) photo->releasePicture();
    }
}

}  // namespace quenta
