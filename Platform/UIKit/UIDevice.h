#pragma once

#include <atomic>

namespace quenta {

// The device the program runs on. Headless: the orientation is a setting that drivers and tests
// change as a person turning the phone would.
class UIDevice {
public:
    enum class Orientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown };

    static UIDevice& currentDevice();

    Orientation orientation() const { return orientation_.load(); }
    void setOrientation(Orientation orientation) { orientation_.store(orientation); }

private:
    UIDevice() = default;

    std::atomic<Orientation> orientation_{Orientation::portrait};
};

}  // namespace quenta
