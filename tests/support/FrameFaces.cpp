// Linked into a test program whose screens open other areas' screens: installs the frame's faces
// before the first test, so an opener pushes the real screen as in the application.
#include <gtest/gtest.h>

#include "iPhone/UI/Frame/ScreenFaces.h"

namespace {

class FrameFaces : public ::testing::Environment {
public:
    void SetUp() override { quenta::ScreenFaces::install(); }
};

const auto* const kFrameFaces = ::testing::AddGlobalTestEnvironment(new FrameFaces);

}  // namespace
