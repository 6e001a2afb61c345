/*
 * Draws the marks on a map and passes their taps on to it. A view keeps its own settings, but
 * selection is the map's: a finished touch asks map_ to select the annotation, and the map sets
 * selected_ and shows the callout. Without a map, taps and accessory changes have no effect beyond
 * the view.
 */
#include "Platform/MapKit/MKAnnotationView.h"

#include "Platform/MapKit/MKMapView.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

MKAnnotationView::MKAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void MKAnnotationView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    // The centre is read before the frame changes, so a picture of another size stays on the same
    // spot. No picture gives an empty frame around that point.
    const Point middle = center();
    const Size size = image_ ? image_->size() : Size{};
    setFrame({{middle.x - size.width / 2, middle.y - size.height / 2}, size});
    setNeedsDisplay();
}

void MKAnnotationView::setLeftCalloutAccessoryView(std::shared_ptr<UIView> view) {
    left_ = std::move(view);
    accessoryChanged();
}

void MKAnnotationView::setRightCalloutAccessoryView(std::shared_ptr<UIView> view) {
    right_ = std::move(view);
    accessoryChanged();
}

void MKAnnotationView::accessoryChanged() {
    // Only a selected view can have its callout up; otherwise the new accessory is picked up when
    // the view is next selected.
    if (map_ && selected_) map_->updateCallout();
}

// A touch that lands on the view selects it: the map does not see it as a drag or a tap.
void MKAnnotationView::touchesBegan(const UITouch&) {}

void MKAnnotationView::touchesEnded(const UITouch&) {
    if (map_ && enabled_) map_->selectAnnotation(annotation_, true);
}

void MKAnnotationView::drawContent(Canvas& canvas) const {
    if (image_) canvas.drawImage(*image_, bounds());
}

MKPinAnnotationView::MKPinAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier)
    : MKAnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    // For a place at (160, 200) the offset of -19.5 puts the centre at y 180.5, so the 39 point
    // high view runs from 161 to 200 and its lower edge meets the place.
    setFrame({{0, 0}, kSize});
    // The pin's point, at the bottom middle, stands on the place.
    setCenterOffset({0, -kSize.height / 2});
    setCalloutOffset({0, 0});
}

void MKPinAnnotationView::drawContent(Canvas& canvas) const {
    const double middle = kSize.width / 2;
    // The stem goes first so that the head, a dark disc with a lighter one inset by a point and a
    // highlight, covers its upper end.
    canvas.fillRoundedRect({middle - 1, 12, 2, kSize.height - 12}, 1, UIColor::rgba(0.45, 0.45, 0.45));
    canvas.fillRoundedRect({middle - 8, 1, 16, 16}, 8, UIColor::rgba(0.55, 0, 0));
    canvas.fillRoundedRect({middle - 7, 2, 14, 14}, 7, UIColor::rgba(0.9, 0.1, 0.1));
    canvas.fillRoundedRect({middle - 4, 4, 5, 5}, 2.5, UIColor::rgba(1, 0.6, 0.6));
}

MKUserLocationView::MKUserLocationView(std::shared_ptr<MKPointAnnotation> annotation)
    : MKAnnotationView(std::move(annotation), "") {
    setFrame({0, 0, kDiameter, kDiameter});
}

void MKUserLocationView::drawContent(Canvas& canvas) const {
    canvas.fillRoundedRect(bounds(), kDiameter / 2, UIColor::white(1));
    canvas.fillRoundedRect({3, 3, kDiameter - 6, kDiameter - 6}, (kDiameter - 6) / 2, UIColor::rgba(0.1, 0.45, 0.95));
}

}  // namespace quenta
