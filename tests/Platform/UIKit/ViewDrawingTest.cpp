/*
 * These tests draw small view trees into a bitmap in memory and read single pixels back, to check
 * blending, borders, transforms, content modes and buttons. Two others need no drawing: one
 * compares the slices a stretchable image is cut into, and one looks up images by name in a
 * temporary folder. Most contexts are as large as the view they draw and have scale 1, so a point
 * in the view is the pixel with the same coordinates. Where nothing was drawn, alpha stays 0.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/ImageSlices.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

// Filling every byte with 255 gives opaque white, so an alpha of 255 in a result shows where the
// picture landed. Width and height are pixels; the size in points is these divided by the scale.
std::shared_ptr<UIImage> solid(int width, int height, double scale = 1) {
    Bitmap bitmap(width, height);
    std::fill(bitmap.rgba.begin(), bitmap.rgba.end(), 255);
    return UIImage::imageWithBitmap(std::move(bitmap), scale);
}

using ViewDrawingTest = ScreenTest;

TEST_F(ViewDrawingTest, StretchableImagesKeepTheirCapsAndStretchTheMiddlePoint) {
    const auto plain = solid(40, 60, 2);  // 20 × 30 points
    // An image without caps gives one slice. Its source is in pixels, 40 by 60, although the image
    // measures 20 by 30 points.
    const auto slices = imageSlices(*plain, makeRect(5, 5, 100, 100));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].sourcePixels, makeRect(0, 0, 40, 60));

    struct Case {
        Rect drawn;
        Rect firstDestination, middleDestination, lastDestination;
    };
    const auto capped = plain->stretchableImageWithLeftCapWidth(8, 10);  // caps 8 | 1 | 11 and 10 | 1 | 19
    // At 100 by 200 the corners keep their size and the middle takes the rest: 100 - 8 - 11 = 81
    // and 200 - 10 - 19 = 171. At 19 by 29 the caps fill everything and the middle is empty. At
    // 9.5 by 14.5, half of that, the caps shrink by half too, so 8 and 11 become 4 and 5.5.
    for (const Case& c : {Case{makeRect(0, 0, 100, 200), makeRect(0, 0, 8, 10), makeRect(8, 10, 81, 171), makeRect(89, 181, 11, 19)},
                          Case{makeRect(0, 0, 19, 29), makeRect(0, 0, 8, 10), makeRect(8, 10, 0, 0), makeRect(8, 10, 11, 19)},
                          Case{makeRect(0, 0, 9.5, 14.5), makeRect(0, 0, 4, 5), makeRect(4, 5, 0, 0), makeRect(4, 5, 5.5, 9.5)}}) {
        const auto parts = imageSlices(*capped, c.drawn);
        ASSERT_FALSE(parts.empty());
        // Sources stay the same whatever the drawn size. At scale 2 the first corner is 8 by 10
        // points, or 16 by 20 pixels, and the last starts after cap and middle, at (8 + 1) * 2 =
        // 18 and (10 + 1) * 2 = 22.
        EXPECT_EQ(parts.front().sourcePixels, makeRect(0, 0, 16, 20));
        EXPECT_EQ(parts.front().destination, c.firstDestination);
        EXPECT_EQ(parts.back().destination, c.lastDestination);
        EXPECT_EQ(parts.back().sourcePixels, makeRect(18, 22, 22, 38));
        // Nine parts are three rows of three, so index 4 is the centre. With no room for a middle,
        // the four corners are left.
        if (parts.size() == 9) {
            EXPECT_EQ(parts[4].destination, c.middleDestination);
        } else {
            EXPECT_EQ(parts.size(), 4u) << "a squeezed image has no middle";
        }
    }
}

TEST_F(ViewDrawingTest, ATranslucentViewIsLaidOverWhatIsBelowAsOnePicture) {
    UIView root(makeRect(0, 0, 10, 10));
    root.setBackgroundColor(UIColor::white(1));
    auto translucent = std::make_shared<UIView>(makeRect(0, 0, 10, 10));
    translucent->setBackgroundColor(UIColor::rgba(1, 0, 0));
    translucent->setAlpha(0.5);
    auto inner = std::make_shared<UIView>(makeRect(0, 0, 5, 10));
    inner->setBackgroundColor(UIColor::rgba(0, 0, 1));
    translucent->addSubview(inner);
    root.addSubview(translucent);

    GraphicsContext context({10, 10}, 1);
    root.renderInContext(context);
    // Blended as a group, blue hides red first and half of it over white gives about (128, 128,
    // 255). Fading the two views one after the other would let red through and leave blue near
    // 192. The tolerance of 2 allows for rounding.
    const uint8_t* left = context.bitmap().pixel(2, 5);  // blue over red, then half over white
    EXPECT_NEAR(left[0], 128, 2);
    EXPECT_NEAR(left[2], 255, 2);
    const uint8_t* right = context.bitmap().pixel(8, 5);
    EXPECT_NEAR(right[0], 255, 2);
    EXPECT_NEAR(right[2], 128, 2);
}

TEST_F(ViewDrawingTest, BordersLieInsideTheEdgeAndSubviewsFollowTheirCentreAndTransform) {
    UIView root(makeRect(0, 0, 20, 20));
    root.layer().borderWidth = 2;
    root.layer().borderColor = UIColor::rgba(0, 1, 0);
    auto moved = std::make_shared<UIView>(makeRect(0, 0, 4, 4));
    moved->setBackgroundColor(UIColor::rgba(1, 0, 0));
    moved->setTransform(AffineTransform::scale(2, 2));  // about its centre (2, 2): covers -2..6
    moved->setCenter({10, 10});                          // now 6..14
    root.addSubview(moved);

    GraphicsContext context({20, 20}, 1);
    root.renderInContext(context);
    // The border takes up pixels 0 and 1 of the row. Pixel 2 is already inside it and stays
    // transparent, because the root has no background.
    EXPECT_EQ(context.bitmap().pixel(1, 10)[1], 255);
    EXPECT_EQ(context.bitmap().pixel(2, 10)[3], 0);
    // Pixels 6 and 13 are the first and last of the range 6 to 14, whose end is exclusive, so
    // pixel 14 is bare.
    EXPECT_EQ(context.bitmap().pixel(6, 6)[0], 255);
    EXPECT_EQ(context.bitmap().pixel(13, 13)[0], 255);
    EXPECT_EQ(context.bitmap().pixel(14, 14)[3], 0);
}

TEST_F(ViewDrawingTest, ImageViewsPlacePicturesByContentMode) {
    struct Case {
        UIViewContentMode mode;
        int x, y;
        bool drawn;
    };
    // Each point is chosen to tell the modes apart. The fitted picture covers rows 5 to 14, so row
    // 1 is bare and row 6 drawn. Centred at its own size it covers x 8 to 11 and y 9 to 10, which
    // leaves out x 4. At the top it covers rows 0 and 1, at the bottom rows 18 and 19.
    for (const Case& c : {Case{UIViewContentMode::scaleAspectFit, 10, 1, false}, Case{UIViewContentMode::scaleAspectFit, 10, 6, true},
                          Case{UIViewContentMode::scaleToFill, 10, 1, true}, Case{UIViewContentMode::center, 4, 10, false},
                          Case{UIViewContentMode::center, 9, 10, true}, Case{UIViewContentMode::top, 10, 1, true},
                          Case{UIViewContentMode::bottom, 10, 2, false}}) {
        UIImageView view(makeRect(0, 0, 20, 20));
        view.setImage(solid(4, 2));  // 2:1, fitted as 20 × 10 in the middle
        view.setContentMode(c.mode);
        GraphicsContext context({20, 20}, 1);
        view.renderInContext(context);
        EXPECT_EQ(context.bitmap().pixel(c.x, c.y)[3] == 255, c.drawn) << static_cast<int>(c.mode) << " at " << c.x << "," << c.y;
    }
}

TEST_F(ViewDrawingTest, NamedImagesComeFromTheImagesFolderOrAsAPlaceholder) {
    // The images folder is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const auto saved = UIImage::imagesFolder();
    UIImage::setImagesFolder(home());
    const auto write = [&](const char* name, int side) {
        const Bytes png = solid(side, side)->pngData();
        std::ofstream(home() / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    };
    write("face.png", 10);
    write("bubble@2x.png", 20);
    // This file has an odd size on purpose: if it were picked over the "@2x" one, the size would
    // be 99 instead of 20 / 2 = 10 points.
    write("bubble.png", 99);
    std::ofstream(home() / "broken.png") << "not a picture";

    const auto face = UIImage::imageNamed("face");
    EXPECT_EQ(face->size(), (Size{10, 10}));
    EXPECT_FALSE(face->isPlaceholder());
    EXPECT_EQ(UIImage::imageNamed("face.png")->size(), (Size{10, 10}));
    const auto bubble = UIImage::imageNamed("bubble");
    EXPECT_EQ(bubble->scale(), 2);
    EXPECT_EQ(bubble->size(), (Size{10, 10}));
    // A name that says "@2x" itself is the same picture, at its scale.
    for (const char* named : {"bubble@2x", "bubble@2x.png"}) {
        EXPECT_EQ(UIImage::imageNamed(named)->scale(), 2) << named;
        EXPECT_EQ(UIImage::imageNamed(named)->size(), (Size{10, 10})) << named;
    }
    std::vector<std::string> reported;
    // The observer holds a reference to the local list, so it is removed before the list goes out
    // of scope.
    UIImage::setMissingImageObserver([&reported](const std::string& name) { reported.push_back(name); });
    for (const char* missing : {"missing", "broken", "../face", "", "sub/face"}) {
        const auto image = UIImage::imageNamed(missing);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isPlaceholder()) << missing;
        EXPECT_EQ(image->size(), UIImage::kPlaceholderSize);
    }
    // A picture that loads must not be reported. The comparison below would show it as a sixth
    // entry, and it also checks that names arrive unchanged, in order and once per lookup.
    UIImage::imageNamed("face");
    UIImage::setMissingImageObserver(nullptr);
    EXPECT_EQ(reported, (std::vector<std::string>{"missing", "broken", "../face", "", "sub/face"}));
    UIImage::setImagesFolder(saved);
}

// A button smaller than its picture (the section index's magnifier in its 20-point strip) draws the
// picture shrunk inside its frame, nothing of it beyond.
TEST_F(ViewDrawingTest, AButtonSmallerThanItsPictureDrawsItWholeInsideItsFrame) {
    UIView root(makeRect(0, 0, 40, 40));
    auto button = std::make_shared<UIButton>(makeRect(10, 12, 20, 16));
    button->setImage(solid(30, 30), UIControl::normal);
    root.addSubview(button);
    // Layout is run by hand, root first and then the button, so that the button's contents are in
    // place before drawing.
    root.layoutIfNeeded();
    button->layoutIfNeeded();
    GraphicsContext context({40, 40}, 1);
    root.renderInContext(context);
    EXPECT_EQ(context.bitmap().pixel(20, 20)[3], 255) << "drawn in the middle";
    // The button covers x 10 to 30 and y 12 to 28. These four points lie one or two pixels outside
    // its left, right, top and bottom edges, where the 30-point picture would show at full size.
    for (const auto& [x, y] : {std::pair{8, 20}, {32, 20}, {20, 10}, {20, 29}}) {
        EXPECT_EQ(context.bitmap().pixel(x, y)[3], 0) << "drawn beyond the frame at " << x << "," << y;
    }
}

}  // namespace
}  // namespace quenta::test
