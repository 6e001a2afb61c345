#pragma once

#include <memory>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the map screen showing one named place: records the name and the coordinates.
class MapViewController : public StandInViewController {
public:
    static std::shared_ptr<MapViewController> initWithName(const std::string& name, double latitude, double longtitude);

    MapViewController();

    const std::string& name() const { return name_; }
    double latitude() const { return latitude_; }
    double longtitude() const { return longtitude_; }

private:
    std::string name_;
    double latitude_ = 0;
    double longtitude_ = 0;
};

}  // namespace quenta
