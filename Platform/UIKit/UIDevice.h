#pragma once

#include <atomic>

namespace quenta {

// The device the program runs on. Headless: the orientation and the proximity sensor are settings
// that drivers and tests change as a person turning the phone or holding it to the ear would.
class UIDevice {
public:
    static constexpr const char* kProximityStateDidChangeNotification = "UIDeviceProximityStateDidChangeNotification";

    enum class Orientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown };

    static UIDevice& currentDevice();

    Orientation orientation() const { return orientation_.load(); }
    void setOrientation(Orientation orientation) { orientation_.store(orientation); }

    bool isProximityMonitoringEnabled() const { return proximityMonitoring_.load(); }
    void setProximityMonitoringEnabled(bool enabled);
    // True while the phone is near the ear.
    bool proximityState() const { return proximityState_.load(); }
    // A change while monitoring is on is posted on the default notification centre (object: this
    // device), on the calling thread.
    void setProximityState(bool near);

private:
    UIDevice() = default;

    std::atomic<bool> proximityMonitoring_{false};
    std::atomic<bool> proximityState_{false};
    std::atomic<Orientation> orientation_{Orientation::portrait};
};

}  // namespace quenta
