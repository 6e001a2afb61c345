#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class MKMapView;
class MKPointAnnotation;
class UIImage;

// The view of one annotation on a map: a picture (none: nothing is drawn) centred on the
// annotation's place and moved by centerOffset; a tap selects it, and a selected view that can
// show a callout shows one above it, moved by calloutOffset, with the accessory views at its
// sides. Main thread only.
class MKAnnotationView : public UIView {
public:
    MKAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<MKPointAnnotation>& annotation() const { return annotation_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // The view takes the picture's size.
    void setImage(std::shared_ptr<UIImage> image);
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point offset) { centerOffset_ = offset; }
    Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(Point offset) { calloutOffset_ = offset; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can) { canShowCallout_ = can; }
    const std::shared_ptr<UIView>& leftCalloutAccessoryView() const { return left_; }
    void setLeftCalloutAccessoryView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& rightCalloutAccessoryView() const { return right_; }
    void setRightCalloutAccessoryView(std::shared_ptr<UIView> view);
    bool isSelected() const { return selected_; }
    // A view that is not enabled cannot be selected.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    void touchesBegan(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    friend class MKMapView;
    void accessoryChanged();

    std::shared_ptr<MKPointAnnotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIImage> image_;
    Point centerOffset_;
    Point calloutOffset_;
    bool canShowCallout_ = false;
    std::shared_ptr<UIView> left_;
    std::shared_ptr<UIView> right_;
    bool selected_ = false;
    bool enabled_ = true;
    MKMapView* map_ = nullptr;  // the map showing the view, which outlives it there
};

// The red pin a place is marked with.
class MKPinAnnotationView : public MKAnnotationView {
public:
    static constexpr Size kSize{32, 39};

    MKPinAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier);

protected:
    void drawContent(Canvas& canvas) const override;
};

// The user's position: a blue dot in a white ring.
class MKUserLocationView : public MKAnnotationView {
public:
    static constexpr double kDiameter = 22;

    explicit MKUserLocationView(std::shared_ptr<MKPointAnnotation> annotation);

protected:
    void drawContent(Canvas& canvas) const override;
};

}  // namespace quenta
