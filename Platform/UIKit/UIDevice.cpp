#include "Platform/UIKit/UIDevice.h"

namespace quenta {

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

}  // namespace quenta
