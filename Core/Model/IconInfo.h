#pragma once

#include <cstdint>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// What the icon controls of the screens show for a record: a picture, a name, the image kind and
// an optional tag line.
class IconInfo {
public:
    virtual ~IconInfo() = default;

    virtual Text iconResId() const = 0;
    virtual Text iconName() const = 0;
    virtual int64_t iconType() const = 0;
    // The tag is optional: a record without one answers false and the control shows no tag.
    virtual bool hasIconTag() const { return false; }
    virtual Text iconTag() const { return {}; }
};

}  // namespace quenta
