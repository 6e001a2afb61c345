// Any bytes as an archived notification: unarchiving must not crash, and a notification read from
// an archive archives to bytes that read back to the same notification.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Core/Utils/HVNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto notification = quenta::HVNotification::unarchive(quenta::Bytes(data, data + size));
    if (!notification) return 0;
    const quenta::Bytes archived = notification->archive();
    const auto again = quenta::HVNotification::unarchive(archived);
    if (!again || again->archive() != archived) std::abort();
    return 0;
}
