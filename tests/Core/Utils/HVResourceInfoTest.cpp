/*
 * Checks that a resource record tells an unset field from an empty one, and that a missing MIME
 * type is taken for an image.
 */
#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVResourceInfo.h"

namespace quenta {
namespace {

TEST(HVResourceInfoTest, FieldsAreAbsentUntilSetAndAnUntypedResourceIsAnImage) {
    HVResourceInfo info;
    EXPECT_FALSE(info.resID().has_value());
    EXPECT_FALSE(info.resName().has_value());
    EXPECT_FALSE(info.resMimeType().has_value());
    EXPECT_TRUE(CoreUtils::isImageWithMimeType(info.resMimeType()));

    info.setResID("id");
    info.setResName("");
    info.setResMimeType("application/pdf");
    EXPECT_EQ(info.resID(), "id");
    EXPECT_EQ(info.resName(), "");  // empty, not absent
    EXPECT_FALSE(CoreUtils::isImageWithMimeType(info.resMimeType()));
    // Passing nullopt clears a field that already holds a value, which an empty string does not
    // do.
    info.setResName(std::nullopt);
    EXPECT_FALSE(info.resName().has_value());
}

}  // namespace
}  // namespace quenta
