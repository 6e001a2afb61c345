#include "Platform/UIKit/UIDevice.h"

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

void UIDevice::setProximityMonitoringEnabled(bool enabled) {
    proximityMonitoring_.store(enabled);
    if (!enabled) proximityState_.store(false);  // without monitoring the phone reads as away from the ear
}

void UIDevice::setProximityState(bool near) {
    if (!proximityMonitoring_.load() || proximityState_.exchange(near) == near) return;
    NotificationCenter::defaultCenter().post(Notification(kProximityStateDidChangeNotification, this, {}));
}

}  // namespace quenta
