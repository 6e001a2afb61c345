/*
 * Shows a Web Mercator map. projection() turns the region and bounds into a scale and an origin,
 * and drawing, placing and converting coordinates go through it. Each annotation shown has a view
 * in views_, entered by attach() and moved by placeAnnotationViews() when the region, the layout
 * or an annotation changes. At most one annotation is selected, and a single callout, reused
 * between selections, follows its view. A touch becomes either a drag, which moves the region
 * between one will-change and one did-change call to the delegate, or a tap, which clears the
 * selection.
 */
#include "Platform/MapKit/MKMapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/MapKit/CLLocationManager.h"
#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKCalloutView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/MapKit/MapSettings.h"
#include "Platform/MapKit/MapTiles.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLatitude = 85.05112878;  // where the square Web Mercator world ends

// Runs from 0 at longitude -180 to worldWidth at 180, with longitude 0 in the middle.
double worldX(double longitude, double worldWidth) { return (longitude + 180) / 360 * worldWidth; }

// Grows southwards as view coordinates do: 0 at kMaxLatitude, half of worldWidth at the equator.
// The clamp keeps the poles, where the projection runs off to infinity, on the edge of the world.
double worldY(double latitude, double worldWidth) {
    const double radians = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180;
    return (1 - std::asinh(std::tan(radians)) / kPi) / 2 * worldWidth;
}

// The controls inside an accessory view, which report their taps to the map's delegate.
void collectControls(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIControl>>& found) {
    if (!view) return;
    if (auto control = std::dynamic_pointer_cast<UIControl>(view)) found.push_back(control);
    for (const auto& subview : view->subviews()) collectControls(subview, found);
}

// A grid step in degrees from 1, 2 and 5 times a power of ten, so lines stand 60 or more points apart.
double gridStep(double pointsPerDegree) {
    // Steps are tried from the smallest up and the first wide enough is taken: at 320 points per
    // degree 0.1 gives 32 points and is passed over, 0.2 gives 64 and is used.
    for (double decade = 1e-5; decade < 1000; decade *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (decade * factor * pointsPerDegree >= 60) return decade * factor;
        }
    }
    return 90;
}

}  // namespace

// A snapshot of the scale and origin, made afresh for each use; one kept across a change of region
// or size would be out of date.
struct MKMapView::Projection {
    double worldWidth;
    Point origin;  // the world coordinate of the view's top left corner

    Point toView(CLLocationCoordinate2D coordinate) const {
        return {worldX(coordinate.longitude, worldWidth) - origin.x, worldY(coordinate.latitude, worldWidth) - origin.y};
    }
    CLLocationCoordinate2D toCoordinate(Point point) const {
        const double x = point.x + origin.x;
        const double y = point.y + origin.y;
        // Wraps into -180 up to, but not including, 180: a point 1.25 world widths along has the
        // raw value 270 and becomes -90, and the 180th meridian reads as -180.
        const double longitude = std::remainder(x / worldWidth * 360 - 180, 360);
        // The inverse of worldY(). A point above or below the world gives a latitude beyond
        // kMaxLatitude, which worldY() clamps when it is projected again.
        const double latitude = std::atan(std::sinh(kPi * (1 - 2 * y / worldWidth))) * 180 / kPi;
        return {latitude, longitude == 180 ? -180 : longitude};
    }
};

MKMapView::MKMapView(Rect frame) : UIView(frame), userLocation_(std::make_shared<MKUserLocation>()) {
    setBackgroundColor(UIColor::rgba(0.93, 0.92, 0.89));
    // Annotation views are placed even when their spot lies outside the bounds, so they must be
    // clipped.
    setClipsToBounds(true);
    // Whether the map draws tiles or the grid is settled here, once for its lifetime.
    if (const auto tiles = MapSettings::tileURLTemplate()) tiles_ = std::make_unique<MapTiles>(*tiles);
}

MKMapView::~MKMapView() {
    // The observers hold a bare pointer to this map, and annotations can outlive it in other
    // hands. The user's location is not in annotations_, so it is released separately.
    for (const auto& annotation : annotations_) annotation->setChangeObserver(nullptr);
    userLocation_->setChangeObserver(nullptr);
}

MKMapView::Projection MKMapView::projection() const {
    const Size size = bounds().size;
    // A map without a size or a span still gets a finite scale, from a width of 320 points and a
    // span of one degree.
    const double width = size.width > 0 ? size.width : 320;
    const double span = region_.span.longitudeDelta > 0 ? region_.span.longitudeDelta : 1;
    // Only the longitude span sets the scale: 320 points showing 1 degree make a world of 360 *
    // 320 / 1 = 115200 points. The limits hold for the scale alone; region_ keeps the span it was
    // given.
    const double worldWidth = std::clamp(360 * width / span, 256.0, 256.0 * (1 << 22));
    return {worldWidth, {worldX(region_.center.longitude, worldWidth) - size.width / 2,
                         worldY(region_.center.latitude, worldWidth) - size.height / 2}};
}

Point MKMapView::convertCoordinate(CLLocationCoordinate2D coordinate) const { return projection().toView(coordinate); }

CLLocationCoordinate2D MKMapView::convertPoint(Point point) const { return projection().toCoordinate(point); }

void MKMapView::regionWillChange(bool animated) {
    if (delegate_.regionWillChangeAnimated) delegate_.regionWillChangeAnimated(*this, animated);
}

// The views are moved before the delegate is told, so it finds them at their new places.
void MKMapView::regionDidChange(bool animated) {
    placeAnnotationViews();
    setNeedsDisplay();
    if (delegate_.regionDidChangeAnimated) delegate_.regionDidChangeAnimated(*this, animated);
}

// The change takes effect at once; animated is only handed on to the delegate.
void MKMapView::setRegion(MKCoordinateRegion region, bool animated) {
    regionWillChange(animated);
    region.center.latitude = std::clamp(region.center.latitude, -kMaxLatitude, kMaxLatitude);
    region_ = region;
    regionDidChange(animated);
}

void MKMapView::setCenterCoordinate(CLLocationCoordinate2D center, bool animated) {
    setRegion({center, region_.span}, animated);
}

void MKMapView::dragBy(Point distance) {
    const Size size = bounds().size;
    // The centre moves against the finger: on a map 320 wide, a drag of 10 to the right makes the
    // point at x 150 the new centre. The delegate is not told here, since one drag takes many of
    // these steps; the touch methods report its start and end.
    region_.center = convertPoint({size.width / 2 - distance.x, size.height / 2 - distance.y});
    placeAnnotationViews();
    setNeedsDisplay();
}

// Annotations ----------------------------------------------------------------------------------

void MKMapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (!shows) {
        // Deselecting comes before the view leaves views_, because deselectAnnotation() looks it
        // up there to reset it and tell the delegate.
        if (selected_ == userLocation_) deselectAnnotation(userLocation_, false);
        if (const auto view = viewForAnnotation(userLocation_.get())) view->removeFromSuperview();
        views_.erase(userLocation_.get());
        userLocation_->setChangeObserver(nullptr);
        return;
    }
    auto view = std::make_shared<MKUserLocationView>(userLocation_);
    view->setCanShowCallout(true);
    attach(view);
    // The position arrives as a fix does: after the map is shown, not while it is being made.
    std::weak_ptr<UIView> weak = weak_from_this();
    // The task may run after the map is gone or the setting is off again, so it holds the map
    // weakly and checks both. Until there is a fix, placeAnnotationViews() keeps the dot hidden.
    RunLoop::main().post([weak] {
        const auto map = std::dynamic_pointer_cast<MKMapView>(weak.lock());
        if (!map || !map->showsUserLocation_) return;
        if (const auto position = CLLocationManager::location()) map->userLocation_->setLocation(*position);
    });
}

void MKMapView::addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation) {
    // An annotation already on the map is ignored, so it never gets a second view.
    if (!annotation || views_.count(annotation.get())) return;
    annotations_.push_back(annotation);
    std::shared_ptr<MKAnnotationView> view;
    // The delegate chooses the view, and the red pin stands in when it gives none. The view must
    // carry this annotation, as attach() files it under view->annotation().
    if (delegate_.viewForAnnotation) view = delegate_.viewForAnnotation(*this, annotation);
    if (!view) view = std::make_shared<MKPinAnnotationView>(annotation, "");
    attach(view);
}

void MKMapView::attach(const std::shared_ptr<MKAnnotationView>& view) {
    const auto& annotation = view->annotation();
    views_[annotation.get()] = view;
    view->map_ = this;
    // A bare pointer, used only for comparing, so that the annotation does not own itself through
    // its observer.
    MKPointAnnotation* raw = annotation.get();
    annotation->setChangeObserver([this, raw] {
        placeAnnotationViews();
        if (selected_.get() == raw) updateCallout();
    });
    // The user's position stays under the places.
    if (annotation == userLocation_) {
        insertSubviewAtIndex(view, 0);
    } else {
        addSubview(view);
    }
    // The view just added would otherwise cover a callout that is already up.
    if (callout_ && callout_->superview()) bringSubviewToFront(callout_);
    placeAnnotationViews();
    if (delegate_.didAddAnnotationViews) delegate_.didAddAnnotationViews(*this, {view});
}

void MKMapView::removeAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation) {
    const auto found = std::find(annotations_.begin(), annotations_.end(), annotation);
    if (found == annotations_.end()) return;
    // Done while the view is still in views_, so that the callout goes and the delegate hears of
    // it with the view at hand.
    if (selected_ == annotation) deselectAnnotation(annotation, false);
    annotation->setChangeObserver(nullptr);
    if (const auto view = viewForAnnotation(annotation.get())) {
        // The view may live on elsewhere; without the map pointer a later tap or accessory change
        // no longer reaches this map.
        view->map_ = nullptr;
        view->removeFromSuperview();
    }
    views_.erase(annotation.get());
    annotations_.erase(found);
}

// Looks up by the annotation's address, so an equal but separate annotation is not found; null
// when it is not on the map.
std::shared_ptr<MKAnnotationView> MKMapView::viewForAnnotation(const MKPointAnnotation* annotation) const {
    const auto found = views_.find(annotation);
    return found == views_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<MKPointAnnotation>> MKMapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MKMapView::selectAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation, bool animated) {
    const auto view = annotation ? viewForAnnotation(annotation.get()) : nullptr;
    if (!view || !view->isEnabled() || selected_ == annotation) return;
    // The old selection ends first, so the delegate hears of the deselection before the new
    // selection and the shared callout has given its accessories back.
    if (selected_) deselectAnnotation(selected_, animated);
    selected_ = annotation;
    view->selected_ = true;
    updateCallout();
    if (delegate_.didSelectAnnotationView) delegate_.didSelectAnnotationView(*this, *view);
}

void MKMapView::deselectAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation, bool) {
    if (!annotation || selected_ != annotation) return;
    // The view is looked up before selected_ is cleared: some callers pass selected_ itself by
    // reference, and then annotation turns null along with it.
    const auto view = viewForAnnotation(annotation.get());
    selected_ = nullptr;
    if (callout_) {
        callout_->clear();
        callout_->removeFromSuperview();
    }
    if (!view) return;
    view->selected_ = false;
    if (delegate_.didDeselectAnnotationView) delegate_.didDeselectAnnotationView(*this, *view);
}

// The callout object is kept after a deselection, so having a superview is what tells that it is
// shown.
std::shared_ptr<MKCalloutView> MKMapView::shownCallout() const {
    return callout_ && callout_->superview() ? callout_ : nullptr;
}

void MKMapView::updateCallout() {
    const auto view = selected_ ? viewForAnnotation(selected_.get()) : nullptr;
    // A view that cannot show a callout is still selected, just without a bubble.
    if (!view || !view->canShowCallout()) return;
    if (!callout_) callout_ = MKCalloutView::make();
    callout_->setHidden(view->isHidden());
    const Rect frame = view->frame();
    // The tip is the middle of the view's top edge, moved by its offset. Annotation views and
    // callout are both direct subviews of the map, so the frame needs no conversion.
    callout_->show(*view, {frame.center().x + view->calloutOffset().x, frame.minY() + view->calloutOffset().y});
    if (callout_->superview().get() != this) addSubview(callout_);
    bringSubviewToFront(callout_);
    std::vector<std::shared_ptr<UIControl>> controls;
    collectControls(view->leftCalloutAccessoryView(), controls);
    collectControls(view->rightCalloutAccessoryView(), controls);
    for (const auto& control : controls) {
        UIControl* raw = control.get();
        // This runs again on every move of the map while a callout is up; without removing the old
        // target first, one tap would be reported several times.
        control->removeTarget(this, UIControl::touchUpInside);
        control->addTarget(this, [this, raw](UIControl&) {
            // The selected view is looked up when the tap comes, not remembered from when the
            // callout was built.
            const auto shown = selected_ ? viewForAnnotation(selected_.get()) : nullptr;
            if (shown && delegate_.calloutAccessoryControlTapped) delegate_.calloutAccessoryControlTapped(*this, *shown, *raw);
        }, UIControl::touchUpInside);
    }
}

void MKMapView::placeAnnotationViews() {
    const Projection at = projection();
    for (const auto& [annotation, view] : views_) {
        const Point place = at.toView(annotation->coordinate());
        const Point offset = view->centerOffset();
        view->setCenter({place.x + offset.x, place.y + offset.y});
        if (annotation == userLocation_.get()) view->setHidden(!userLocation_->hasFix());
    }
    // The callout follows its view by being rebuilt at the view's new frame, so this has to come
    // after the loop.
    if (selected_ && callout_ && callout_->superview()) updateCallout();
}

void MKMapView::layoutSubviews() { placeAnnotationViews(); }

// Touches ----------------------------------------------------------------------------------------

void MKMapView::touchesBegan(const UITouch& touch) {
    touchStart_ = touch.locationInView(this);
    // dragBy() gets distances between successive touches, so the start counts as the last one.
    lastTouch_ = *touchStart_;
    dragging_ = false;
}

void MKMapView::touchesMoved(const UITouch& touch) {
    if (!touchStart_) return;
    const Point now = touch.locationInView(this);
    if (!dragging_) {
        // Smaller movements still count as a tap. lastTouch_ stays at the start meanwhile, so the
        // first drag step makes up the whole distance and the map does not lag behind the finger.
        if (std::hypot(now.x - touchStart_->x, now.y - touchStart_->y) < kDragDistance) return;
        dragging_ = true;
        regionWillChange(false);
    }
    dragBy({now.x - lastTouch_.x, now.y - lastTouch_.y});
    lastTouch_ = now;
}

void MKMapView::touchesEnded(const UITouch& touch) {
    // The lifting point may differ from the last move, so it is applied first; this needs
    // touchStart_, which is reset only afterwards.
    touchesMoved(touch);
    touchStart_.reset();
    if (dragging_) {
        dragging_ = false;
        regionDidChange(false);
    } else if (selected_) {
        deselectAnnotation(selected_, true);
    }
}

void MKMapView::touchesCancelled(const UITouch&) {
    touchStart_.reset();
    // A drag cut short keeps the region it reached and still reports its end, to match the start
    // already reported. Unlike a lifted finger, a cancelled touch leaves the selection alone.
    if (dragging_) {
        dragging_ = false;
        regionDidChange(false);
    }
}

// Drawing ----------------------------------------------------------------------------------------

void MKMapView::drawContent(Canvas& canvas) const {
    if (tiles_) {
        const Projection at = projection();
        // The callback holds the map weakly, so it neither keeps the map alive nor touches one
        // that is gone.
        std::weak_ptr<const UIView> weak = weak_from_this();
        tiles_->draw(canvas, at.worldWidth, at.origin, bounds().size, [weak] {
            if (const auto map = std::const_pointer_cast<UIView>(weak.lock())) map->setNeedsDisplay();
        });
        return;
    }
    drawGrid(canvas);
}

void MKMapView::drawGrid(Canvas& canvas) const {
    const Projection at = projection();
    const Size size = bounds().size;
    const UIColor line = UIColor::rgba(0.80, 0.79, 0.75);
    const TextStyle label{UIFont::systemFontOfSize(9), UIColor::rgba(0.55, 0.54, 0.50)};
    // The step comes from the longitude scale and serves latitude too: Mercator stretches
    // latitudes away from the equator, so those lines stand at least as far apart.
    const double step = gridStep(at.worldWidth / 360);
    const CLLocationCoordinate2D topLeft = at.toCoordinate({0, 0});
    const CLLocationCoordinate2D bottomRight = at.toCoordinate({size.width, size.height});
    char text[32];
    // Starts at the first multiple of the step inside the left edge: with a step of 0.2 and an
    // edge at 9.5 that is 9.6. Lines thus keep to fixed coordinates while the map is dragged.
    for (double longitude = std::ceil(topLeft.longitude / step) * step; longitude <= bottomRight.longitude; longitude += step) {
        const double x = at.toView({0, longitude}).x;
        canvas.fillRoundedRect({x, 0, 1, size.height}, 0, line);
        std::snprintf(text, sizeof text, "%.4f", longitude);
        canvas.drawText(text, label, {x + 3, size.height - 14, 80, 12});
    }
    // Latitude grows upwards while y grows downwards, so the loop starts from the bottom edge.
    for (double latitude = std::ceil(bottomRight.latitude / step) * step; latitude <= topLeft.latitude; latitude += step) {
        const double y = at.toView({latitude, 0}).y;
        canvas.fillRoundedRect({0, y, size.width, 1}, 0, line);
        std::snprintf(text, sizeof text, "%.4f", latitude);
        canvas.drawText(text, label, {3, y + 2, 80, 12});
    }
}

}  // namespace quenta
