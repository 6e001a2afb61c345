/*
 * Answers where this machine is: a reported position wins over the configured one until reset()
 * drops it.
 */
#include "Platform/MapKit/CLLocationManager.h"

#include "Platform/Foundation/ProcessState.h"
#include "Platform/MapKit/MapSettings.h"

namespace quenta {
namespace {

struct Reported {
    // Keeps a report of no position apart from no report: after reportLocation(std::nullopt),
    // location() gives none and does not fall back to the configured position.
    bool set = false;
    std::optional<CLLocationCoordinate2D> location;
};

Reported& reported() {
    static Reported state;
    return state;
}

const ProcessState::Registration registration{&reported(), [] { CLLocationManager::reset(); }};
}  // namespace

std::optional<CLLocationCoordinate2D> CLLocationManager::location() {
    if (reported().set) return reported().location;
    return MapSettings::configuredPosition();
}

void CLLocationManager::reportLocation(std::optional<CLLocationCoordinate2D> location) {
    reported() = {true, location};
}

void CLLocationManager::reset() { reported() = {}; }

}  // namespace quenta
