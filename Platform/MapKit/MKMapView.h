#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/MapKit/MKMapViewDelegate.h"
#include "Platform/MapKit/MapGeometry.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class MKAnnotationView;
class MKCalloutView;
class MKPointAnnotation;
class MKUserLocation;
class MapTiles;

// A map on the Web Mercator projection: the region's longitudes span the view's width, its centre
// sits in the middle. It draws the configured map pictures, else a neutral grid marked with
// coordinates; annotation views stand on their places, the selected one with its callout. A drag
// moves the map (the delegate hears the region will change when it starts and did change when the
// finger lifts); a tap on the map deselects. Showing the user's position adds its annotation,
// which takes the position the machine knows on a later turn of the main loop. Main thread only.
class MKMapView : public UIView {
public:
    // How far a finger moves before a touch becomes a drag.
    static constexpr double kDragDistance = 4;

    explicit MKMapView(Rect frame = {});
    ~MKMapView() override;

    void setDelegate(MKMapViewDelegate delegate) { delegate_ = std::move(delegate); }

    const MKCoordinateRegion& region() const { return region_; }
    void setRegion(MKCoordinateRegion region, bool animated);
    CLLocationCoordinate2D centerCoordinate() const { return region_.center; }
    void setCenterCoordinate(CLLocationCoordinate2D center, bool animated);
    // Between the view's points and coordinates.
    Point convertCoordinate(CLLocationCoordinate2D coordinate) const;
    CLLocationCoordinate2D convertPoint(Point point) const;

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<MKUserLocation>& userLocation() const { return userLocation_; }

    const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);
    void removeAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);
    std::shared_ptr<MKAnnotationView> viewForAnnotation(const MKPointAnnotation* annotation) const;

    // The selected annotation (one at most); selecting another deselects it first.
    std::vector<std::shared_ptr<MKPointAnnotation>> selectedAnnotations() const;
    void selectAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation, bool animated);
    // The callout shown now; null when none.
    std::shared_ptr<MKCalloutView> shownCallout() const;

    // Lays the callout out again after its annotation view's accessories changed their size.
    void updateCallout();
    // Moves the map as a drag by the distance would: the content follows the finger.
    void dragBy(Point distance);

    void layoutSubviews() override;
    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    friend class MKAnnotationView;
    struct Projection;

    Projection projection() const;
    void regionWillChange(bool animated);
    void regionDidChange(bool animated);
    void placeAnnotationViews();
    void attach(const std::shared_ptr<MKAnnotationView>& view);
    void drawGrid(Canvas& canvas) const;

    MKMapViewDelegate delegate_;
    MKCoordinateRegion region_{{0, 0}, {1, 1}};
    bool showsUserLocation_ = false;
    std::shared_ptr<MKUserLocation> userLocation_;
    std::vector<std::shared_ptr<MKPointAnnotation>> annotations_;
    std::map<const MKPointAnnotation*, std::shared_ptr<MKAnnotationView>> views_;
    std::shared_ptr<MKPointAnnotation> selected_;
    std::shared_ptr<MKCalloutView> callout_;
    std::unique_ptr<MapTiles> tiles_;
    std::optional<Point> touchStart_;
    Point lastTouch_;
    bool dragging_ = false;
};

}  // namespace quenta
