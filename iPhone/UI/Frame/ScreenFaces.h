#pragma once

namespace quenta {

// The faces through which one area's screens reach another's (ScreenNavigation,
// HVOrganizationSources), as the frame implements them.
namespace ScreenFaces {

// Installs the frame's navigation and organisation sources: at launch, and in a program or test that
// opens screens across areas. Main thread.
void install();

}  // namespace ScreenFaces
}  // namespace quenta
