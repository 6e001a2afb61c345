/*
 * Registers newly made frame objects as the implementations behind ScreenNavigation and
 * HVOrganizationSources, which screens need before they open one another.
 */
#include "iPhone/UI/Frame/ScreenFaces.h"

#include <memory>

#include "iPhone/UI/Frame/FrameOrganizationSources.h"
#include "iPhone/UI/Frame/FrameScreenNavigation.h"

namespace quenta::ScreenFaces {

void install() {
    ScreenNavigation::install(std::make_shared<FrameScreenNavigation>());
    HVOrganizationSources::install(std::make_shared<FrameOrganizationSources>());
}

}  // namespace quenta::ScreenFaces
