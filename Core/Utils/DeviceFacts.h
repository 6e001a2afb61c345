#pragma once

#include <string>

namespace quenta {

// What the platform tells about the device: the hook behind device detection, the client's
// native identifier and the device's time zone. The program reads this machine's values; tests
// install others. The screen's scale is UIScreen's.
struct DeviceFacts {
    std::string model;          // "iPhone", "iPod touch", "iPad", "iPhone Simulator"; here the system name
    std::string machine;        // the hardware name ("iPhone1,1"); here the processor architecture
    std::string systemName;     // "iPhone OS"; here the kernel's name ("Linux")
    std::string systemVersion;  // "6.1.3"; here the kernel release
    // A stable identifier of the device for this application: a keyed hash of the machine's id in
    // the form of a UUID, so the machine's own id never leaves it.
    std::string identifier;
    std::string timeZone;  // the device's time zone ("Asia/Shanghai")

    static DeviceFacts thisMachine();
    // The facts in force (this machine's until a test installs others).
    static DeviceFacts current();
    static void setCurrent(DeviceFacts facts);
    static void resetCurrent();
};

}  // namespace quenta
