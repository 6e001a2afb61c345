/*
 * Checks the plane geometry that views rest on: transforms, rectangles, insets, sizes and the
 * font's size rules. Expected values are small enough to work out by hand. Results that pass
 * through sines or square roots are compared within 1e-9, the others exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {
namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(AffineTransformTest, ConcatenationAppliesTheFirstTransformFirst) {
    // Order matters: (1, 1) scaled to (2, 3) and then moved gives (12, 23), while moved first to
    // (11, 21) and then scaled it gives (22, 63).
    const auto scaleThenMove = AffineTransform::scale(2, 3).concatenating(AffineTransform::translation(10, 20));
    const auto moveThenScale = AffineTransform::translation(10, 20).concatenating(AffineTransform::scale(2, 3));
    EXPECT_EQ(scaleThenMove.apply(Point{1, 1}), (Point{12, 23}));
    EXPECT_EQ(moveThenScale.apply(Point{1, 1}), (Point{22, 63}));
    expectNear(AffineTransform::rotation(std::numbers::pi / 2).apply(Point{1, 0}), {0, 1});
}

TEST(AffineTransformTest, InverseUndoesTheTransform) {
    const auto transform = AffineTransform::rotation(0.7)
                               .concatenating(AffineTransform::scale(2, 0.5))
                               .concatenating(AffineTransform::translation(-3, 8));
    const auto inverse = transform.inverted();
    ASSERT_TRUE(inverse);
    expectNear(inverse->apply(transform.apply(Point{4, -9})), {4, -9});
    // Joining a transform with its inverse must leave a point where it was, which also checks that
    // concatenating agrees with two separate apply calls.
    expectNear(transform.concatenating(*inverse).apply(Point{5, 6}), {5, 6});
}

TEST(AffineTransformTest, TransformsThatCannotBeInvertedAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The third transform has no zero among its first four numbers, yet 1 * 4 - 2 * 2 = 0, so it
    // flattens the plane onto a line. A NaN is refused even when it sits only in the translation.
    for (const auto& transform : {AffineTransform::scale(0, 1), AffineTransform::scale(0, 0), AffineTransform{1, 2, 2, 4, 0, 0},
                                  AffineTransform::scale(nan, 1), AffineTransform::translation(nan, 0)}) {
        EXPECT_FALSE(transform.inverted()) << transform.a << " " << transform.d;
    }
}

TEST(AffineTransformTest, RectangleBecomesTheBoxAroundItsTurnedCorners) {
    // The corners lie sqrt(2) from the origin, so an eighth of a turn puts them on the axes and
    // the box grows from 2 to 2 * sqrt(2) wide.
    const Rect turned = AffineTransform::rotation(std::numbers::pi / 4).apply(makeRect(-1, -1, 2, 2));
    EXPECT_NEAR(turned.size.width, 2 * std::sqrt(2), 1e-9);
    EXPECT_NEAR(turned.minX(), -std::sqrt(2), 1e-9);
}

TEST(GeometryTest, RectanglesAndInsets) {
    const Rect rect = makeRect(10, 20, 100, 50);
    EXPECT_TRUE(rect.contains({10, 20}));
    EXPECT_FALSE(rect.contains({110, 30}));  // the right edge is outside
    // The first rectangle ends at (110, 70) and the second starts at (100, 60), leaving a 10 by 10
    // overlap.
    EXPECT_EQ(rect.intersection(makeRect(100, 60, 50, 50)), makeRect(100, 60, 10, 10));
    EXPECT_EQ(rect.intersection(makeRect(200, 0, 5, 5)), Rect{});
    // The insets run top, left, bottom, right: the origin moves by (10, 5), the width loses 10 +
    // 20 and the height 5 + 15.
    EXPECT_EQ((UIEdgeInsets{5, 10, 15, 20}.inset(rect)), makeRect(20, 25, 70, 30));
    // Insets of 40 + 40 exceed the height of 50, so the height stops at 0, but the top edge still
    // moves the full 40.
    EXPECT_EQ((UIEdgeInsets{40, 0, 40, 0}.inset(rect)), makeRect(10, 60, 100, 0));
    EXPECT_EQ((Size{-3, std::numeric_limits<double>::quiet_NaN()}.sanitized()), (Size{0, 0}));
}

TEST(GeometryTest, FontKeepsFamilySizeAndWeightAndRefusesBadSizes) {
    const UIFont bold = UIFont::boldSystemFontOfSize(17);
    EXPECT_EQ(bold.family(), "System");
    EXPECT_EQ(bold.pointSize(), 17);
    EXPECT_EQ(bold.weight(), UIFont::Weight::bold);
    EXPECT_EQ(UIFont("Helvetica", -4).pointSize(), 0);
    EXPECT_EQ(UIFont("Helvetica", std::numeric_limits<double>::quiet_NaN()).pointSize(), 0);
}

}  // namespace
}  // namespace quenta
