#pragma once

#include <string>

namespace quenta {

// A screen that composes text and takes a place from the map as a location token.
class MapViewControllerDelegate {
public:
    virtual ~MapViewControllerDelegate() = default;
    virtual void insertMsgText(const std::string& text) = 0;
};

}  // namespace quenta
