#include "iPhone/UI/Documents/MapViewController.h"

namespace quenta {

MapViewController::MapViewController() : StandInViewController("位置") {}

std::shared_ptr<MapViewController> MapViewController::initWithName(const std::string& name, double latitude,
                                                                   double longtitude) {
    auto controller = std::make_shared<MapViewController>();
    controller->name_ = name;
    controller->latitude_ = latitude;
    controller->longtitude_ = longtitude;
    controller->record("name", name);
    return controller;
}

}  // namespace quenta
