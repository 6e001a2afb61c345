#include "iPhone/UI/Groups/HVUIGroupAlbumTableViewCell.h"

#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Groups/HVUIMessagePhoto.h"

namespace quenta {

namespace {
constexpr int kRowWidth = 312;
constexpr double kEdge = 4;
}  // namespace

HVUIGroupAlbumTableViewCell::HVUIGroupAlbumTableViewCell(int maxColumn, std::string reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, std::move(reuseIdentifier)),
      maxColumn_(maxColumn < 2 ? 1 : maxColumn),
      photoSpace_(maxColumn < 2 ? 0.0
                                : static_cast<double>((kRowWidth - static_cast<int>(kThumbnailSide) * maxColumn) /
                                                      (maxColumn - 1))) {
    setSelectionStyle(SelectionStyle::none);
    contentView()->setBackgroundColor(std::nullopt);
}

Rect HVUIGroupAlbumTableViewCell::photoFrameInColum(int column) const {
    if (column < 0 || column >= maxColumn_) return Rect{};
    return Rect{column * (photoSpace_ + kThumbnailSide) + kEdge, kEdge, kThumbnailSide, kThumbnailSide};
}

void HVUIGroupAlbumTableViewCell::showPhotos(const std::vector<std::shared_ptr<HVUIMessagePhoto>>& photos) {
    const size_t count = std::min(photos.size(), static_cast<size_t>(maxColumn_));
    for (size_t i = 0; i < count; ++i) {
        photos[i]->loadPicture();  // a row shown has its pictures read
        if (i < photoArray_.size() && photoArray_[i]->messageID() == photos[i]->messageID()) continue;
        if (i < photoArray_.size()) photoArray_[i]->photo()->removeFromSuperview();
        const auto& shown = photos[i];
        shown->photo()->setFrame(photoFrameInColum(static_cast<int>(i)));
        contentView()->addSubview(shown->photo());
        if (i < photoArray_.size())
            photoArray_[i] = shown;
        else
            photoArray_.push_back(shown);
    }
    while (photoArray_.size() > count) {
        photoArray_.back()->photo()->removeFromSuperview();
        photoArray_.pop_back();
    }
}

}  // namespace quenta
