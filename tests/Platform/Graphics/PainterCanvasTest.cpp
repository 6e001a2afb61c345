/*
 * Compares what PainterCanvas draws with what Qt's own painter is expected to give. One test reads
 * a gradient's colours at three heights; the other runs a table of cases, each holding the same
 * drawing twice, once for the canvas and once for a bare QPainter, and demands images equal pixel
 * for pixel. Both paint on 80 by 40 pixels at scale 2, so coordinates are points in a space of 40
 * by 20. Each case starts from a fresh image and painter, so no clip or move carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {
namespace {

TEST(PainterCanvasTest, AVerticalGradientRunsFromTheTopColourToTheBottomOneInsideTheRoundedRect) {
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painting before the pixels are read; the canvas goes first, then the
        // painter it refers to.
        QPainter painter(&image);
        painter.scale(2, 2);  // points to pixels, as the window sets it
        PainterCanvas canvas(painter, 2);
        canvas.fillRoundedRectWithVerticalGradient(makeRect(0, 0, 40, 20), 10, UIColor::rgba(1, 0, 0), UIColor::rgba(0, 0, 1));
    }
    // Rows 0, 20 and 39 are the first, middle and last of 40. Row 0 has its centre at 0.5 / 40,
    // which gives a red of about 252 and a blue of about 3; row 20, at 20.5 / 40, gives about 124
    // and 131, within the 8 allowed.
    const QColor top = image.pixelColor(40, 0), middle = image.pixelColor(40, 20), bottom = image.pixelColor(40, 39);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.blue(), 15);
    EXPECT_NEAR(middle.red(), 128, 8);
    EXPECT_NEAR(middle.blue(), 128, 8);
    EXPECT_LT(bottom.red(), 15);
    EXPECT_GT(bottom.blue(), 240);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // outside the rounded corner
}

// Plain fills and pictures take the painter's quicker paths where they land on whole pixels; each
// case must give the very pixels a smoothing painter gives for the same drawing.
TEST(PainterCanvasTest, FillsAndPicturesGiveTheSmoothingPaintersPixels) {
    Bitmap bitmap(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            uint8_t* p = bitmap.pixel(x, y);
            // No two pixels are alike, the largest value being 29 * 4 = 116, so a shifted or
            // flipped picture cannot match. With alpha at 255, premultiplied and plain values are
            // the same.
            p[0] = static_cast<uint8_t>(x * 4), p[1] = 0, p[2] = static_cast<uint8_t>(y * 4), p[3] = 255;
        }
    }
    const auto picture = UIImage::imageWithBitmap(std::move(bitmap));
    const QColor kFill(30, 120, 200), kSeeThrough(200, 40, 40, 128);
    // At scale 2 the box runs from pixel (4, 6) to (64, 36), so its edges lie on whole pixels.
    const QRectF kBox(2, 3, 30, 15);
    QPainterPath rounded;
    rounded.addRoundedRect(kBox, 6, 6);
    struct Case {
        const char* name;
        std::function<void(PainterCanvas&)> draw;
        std::function<void(QPainter&)> expected;
    };
    const Case cases[] = {
        {"whole pixels", [&](PainterCanvas& c) { c.fillRoundedRect(makeRect(2, 3, 30, 15), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0)); },
         [&](QPainter& p) { p.fillRect(kBox, kFill); }},
        {"see-through on whole pixels",
         [&](PainterCanvas& c) { c.fillRoundedRect(makeRect(2, 3, 30, 15), 0, UIColor::rgba(200 / 255.0, 40 / 255.0, 40 / 255.0, 128 / 255.0)); },
         [&](QPainter& p) { p.fillRect(kBox, kSeeThrough); }},
        {"part pixels", [&](PainterCanvas& c) { c.fillRoundedRect(makeRect(2.3, 3.1, 30.1, 15.2), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0)); },
         [&](QPainter& p) { p.fillRect(QRectF(2.3, 3.1, 30.1, 15.2), kFill); }},
        {"inside a rounded clip",
         [&](PainterCanvas& c) {
             // The clip has the fill's own box, so only the four rounded corners differ from a
             // plain fill.
             c.clipToRoundedRect(makeRect(2, 3, 30, 15), 6);
             c.fillRoundedRect(makeRect(2, 3, 30, 15), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
         },
         [&](QPainter& p) {
             p.setClipPath(rounded);
             p.fillRect(kBox, kFill);
         }},
        {"after a rounded clip is restored",
         [&](PainterCanvas& c) {
             c.save();
             c.clipToRoundedRect(makeRect(2, 3, 30, 15), 6);
             c.restore();
             // A clip left behind by restore() would round the corners of this fill.
             c.fillRoundedRect(makeRect(2, 3, 30, 15), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
         },
         [&](QPainter& p) { p.fillRect(kBox, kFill); }},
        {"a clip set under a turn",
         [&](PainterCanvas& c) {
             c.save();
             c.concatenate(AffineTransform::rotation(0.3));
             c.clipToRoundedRect(makeRect(10, -5, 20, 20), 0);
             c.restore();
             c.save();  // the clip stays, the turn goes
             // This clip is the whole 40 by 20 surface, so it cuts nothing from the box.
             c.clipToRoundedRect(makeRect(0, 0, 40, 20), 0);
             c.fillRoundedRect(makeRect(2, 3, 30, 15), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
             c.restore();
         },
         [&](QPainter& p) {
             p.save();
             // Qt turns by degrees, the canvas by radians: 0.3 becomes about 17.19.
             p.rotate(0.3 * 180 / M_PI);
             p.setClipRect(QRectF(10, -5, 20, 20), Qt::IntersectClip);
             p.restore();
             // restore() brings back the painter's state from before save(), clip included, so the
             // box is filled whole.
             p.fillRect(kBox, kFill);
         }},
        {"a move and a clip made within a save both end with it",
         [&](PainterCanvas& c) {
             c.save();
             c.translate(4, 2);
             // Under the move this clip covers (4, 2) to (14, 12), which cuts the fill of 20
             // points to 10.
             c.clipToRoundedRect(makeRect(0, 0, 10, 10), 0);
             c.fillRoundedRect(makeRect(0, 0, 20, 10), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
             c.restore();
             // A clip left over would hide this fill, and a move left over would put it at (24,
             // 14).
             c.fillRoundedRect(makeRect(20, 12, 10, 5), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
         },
         [&](QPainter& p) {
             p.save();
             p.translate(4, 2);
             p.setClipRect(QRectF(0, 0, 10, 10), Qt::IntersectClip);
             p.fillRect(QRectF(0, 0, 20, 10), kFill);
             p.restore();
             p.fillRect(QRectF(20, 12, 10, 5), kFill);
         }},
        {"nested saves: the inner one takes its clip back, the outer one its move",
         [&](PainterCanvas& c) {
             c.save();
             c.translate(3, 1);
             c.save();
             c.clipToRoundedRect(makeRect(0, 0, 8, 8), 3);
             c.fillRoundedRect(makeRect(0, 0, 30, 15), 0, UIColor::rgba(30 / 255.0, 120 / 255.0, 200 / 255.0));
             c.restore();
             // Still moved, so it starts at (13, 6), to the right of the inner clip, which ended
             // at x 11.
             c.fillRoundedRect(makeRect(10, 5, 20, 10), 0, UIColor::rgba(200 / 255.0, 40 / 255.0, 40 / 255.0, 128 / 255.0));
             c.restore();
             // Both saves are undone, so this one starts at the origin. It is see-through and
             // overlaps the first fill, so blending is compared as well.
             c.fillRoundedRect(makeRect(0, 0, 5, 5), 0, UIColor::rgba(200 / 255.0, 40 / 255.0, 40 / 255.0, 128 / 255.0));
         },
         [&](QPainter& p) {
             p.save();
             p.translate(3, 1);
             p.save();
             QPainterPath corner;
             corner.addRoundedRect(QRectF(0, 0, 8, 8), 3, 3);
             p.setClipPath(corner, Qt::IntersectClip);
             p.fillRect(QRectF(0, 0, 30, 15), kFill);
             p.restore();
             p.fillRect(QRectF(10, 5, 20, 10), kSeeThrough);
             p.restore();
             p.fillRect(QRectF(0, 0, 5, 5), kSeeThrough);
         }},
        {"picture inside a rounded clip",
         [&](PainterCanvas& c) {
             c.clipToRoundedRect(makeRect(2, 3, 30, 15), 6);
             // 15 points are 30 pixels here, so the picture is drawn at its own size.
             c.drawImage(*picture, makeRect(2, 3, 15, 15));
         },
         [&](QPainter& p) {
             p.setClipPath(rounded);
             // A row is 30 * 4 = 120 bytes. This QImage uses the bitmap's bytes without copying
             // them, so picture has to outlive the drawing.
             p.drawImage(QRectF(2, 3, 15, 15), QImage(picture->bitmap().rgba.data(), 30, 30, 120, QImage::Format_RGBA8888_Premultiplied));
         }},
    };
    // The canvas cases get a painter with the same smoothing hints as the expected ones, so a
    // quicker path inside the canvas must not change a pixel. The white ground makes partly
    // covered edges show as blends.
    const auto paint = [](const std::function<void(QPainter&)>& draw) {
        QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(2, 2);
        draw(painter);
        painter.end();
        return image;
    };
    for (const Case& c : cases) {
        const QImage drawn = paint([&](QPainter& painter) {
            PainterCanvas canvas(painter, 2);
            c.draw(canvas);
        });
        EXPECT_TRUE(drawn == paint(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace quenta
