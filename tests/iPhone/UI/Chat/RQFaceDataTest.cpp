/*
 * Checks the table that ties face texts to numbered pictures, in both directions of lookup: by
 * text and by index. The fixture writes its own picture files and then resets the shared instance,
 * so lookups work on those files. Misses have to come back as an empty optional or a null image.
 * The last case lets two threads load the pictures at once and compares the resulting pointers.
 */
#include "iPhone/UI/CustomUIkit/RQFaceData.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/ScreenTest.h"
#include "tests/support/TemporaryImagesFolder.h"

namespace quenta {
namespace {

// Face pictures of their own: picture n is n pixels wide, so a test can tell which file a face
// was drawn from.
class RQFaceDataTest : public test::ScreenTest {
protected:
    RQFaceDataTest() {
        for (int n = 1; n <= RQFaceData::kFaceCount; ++n) images_.addPicture("emo_" + std::to_string(n) + ".png", n);
        // Must follow the writing of the pictures: an instance left by an earlier test could still
        // hold images loaded from other files.
        RQFaceData::resetInstance();
    }

    std::shared_ptr<RQFaceData> faces() { return RQFaceData::getInstance(); }

private:
    test::TemporaryImagesFolder images_;
};

TEST_F(RQFaceDataTest, FaceTextsNameTheirNumberedPictures) {
    const struct {
        std::string text;
        std::string fileName;
        int width;
    } cases[] = {{"[微笑]", "emo_1.png", 1}, {"[糗大了]", "emo_21.png", 21}, {"[OK]", "emo_37.png", 37},
                 {"[旗帜]", "emo_41.png", 41}};
    for (const auto& face : cases) {
        SCOPED_TRACE(face.text);
        EXPECT_EQ(faces()->getFileNameFromText(face.text), face.fileName);
        auto image = faces()->getImageFromText(face.text);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitmap().width, face.width);
    }
}

TEST_F(RQFaceDataTest, TextsThatAreNotExactlyAFaceAreNoFace) {
    // Near misses: a missing bracket, no brackets, an inner space, a different letter case,
    // full-width brackets, nothing at all, and two faces in a row. Matching is exact and never
    // takes a part of the text.
    for (const std::string text : {"[微笑", "微笑", "[ 微笑]", "[Ok]", "［微笑］", "", "[微笑][得意]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(faces()->getFileNameFromText(text), std::nullopt);
        EXPECT_EQ(faces()->getImageFromText(text), nullptr);
    }
}

TEST_F(RQFaceDataTest, IndexesOutsideTheTableGiveNothing) {
    // Indexes start at 0 and file numbers at 1, so index 39 is emo_40.png, which is 40 pixels
    // wide. The last valid index is 40.
    EXPECT_EQ(faces()->getTextFromIndex(0), "[微笑]");
    EXPECT_EQ(faces()->getTextFromIndex(40), "[旗帜]");
    EXPECT_EQ(faces()->getTextFromIndex(-1), std::nullopt);
    EXPECT_EQ(faces()->getTextFromIndex(41), std::nullopt);
    EXPECT_EQ(faces()->getImageFromIndex(-1), nullptr);
    EXPECT_EQ(faces()->getImageFromIndex(41), nullptr);
    ASSERT_TRUE(faces()->getImageFromIndex(39));
    EXPECT_EQ(faces()->getImageFromIndex(39)->bitmap().width, 40);
}

TEST_F(RQFaceDataTest, APictureIsLoadedOnceAndSharedWithThePreloadOfAnotherThread) {
    // The lambda holds its own shared pointer, so the instance stays alive for the thread. Both
    // threads ask for the same pictures without any agreed order.
    std::thread preload([faces = faces()] { faces->initCache(); });
    std::vector<std::shared_ptr<UIImage>> seenByMainThread;
    for (int index = 0; index < RQFaceData::kFaceCount; ++index) seenByMainThread.push_back(faces()->getImageFromIndex(index));
    // Joined before the comparison, so a preload that replaced an image already handed out would
    // be noticed.
    preload.join();
    for (int index = 0; index < RQFaceData::kFaceCount; ++index) {
        // Compares pointers, not pixels: an equal picture loaded a second time would fail.
        EXPECT_EQ(faces()->getImageFromIndex(index), seenByMainThread[static_cast<size_t>(index)]) << index;
    }
}

}  // namespace
}  // namespace quenta
