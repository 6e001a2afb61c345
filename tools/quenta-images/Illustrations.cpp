/*
 * Paints the larger pictures of the catalogue straight onto a QPainter: the logo, the splash,
 * plain backgrounds, the guide pages and the empty-list picture. The functions keep no state of
 * their own; each derives its layout from the size passed in, painting the background first and
 * later shapes over it. The splash reuses the logo by moving the painter's origin, and a guide
 * page takes its icon and texts from a constant table indexed by page number. Pens and brushes set
 * here are not reset at the end, so a caller that draws on afterwards must save and restore the
 * painter.
 */
#include "tools/quenta-images/Illustrations.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <iterator>

#include "iPhone/UI/Base/Palette.h"
#include "tools/quenta-images/Material.h"
#include "tools/quenta-images/Shapes.h"

namespace quenta::images::Illustrations {
namespace {

using Shapes::kWhite;

struct GuideStep {
    const char* icon;
    const char* title;
    const char* caption;
};

// Page order: entry 0 is page 1. The last entry shares its page with the start button, and the
// line break in a caption sets its two lines.
constexpr GuideStep kSteps[kGuidePages] = {
    {"forum", "随时沟通", "文字、图片、语音和文件，\n同事之间一对一即时收发"},
    {"apartment", "组织通讯录", "按部门找到每一位同事，\n电话、邮箱一查便知"},
    {"groups", "工作群", "为项目建一个群，\n讨论、通知和文件都在一起"},
    {"phone_in_talk", "电话会议", "一键邀请多人通话，\n不在电脑前也能开会"},
    {"rocket_launch", "开始使用", "用手机号登录，\n马上和同事保持联系"},
};

void softBackground(QPainter& painter, QSizeF size) {
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(250, 251, 253));
    gradient.setColorAt(1, toQColor(Palette::kBackground));
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

}  // namespace

// The artwork is laid out in fractions of a centred square on the shorter side, so 139 x 133 gives
// a side of 133 with 3 points free left and right.
void logo(QPainter& painter, QSizeF size) {
    const double side = std::min(size.width(), size.height());
    const QRectF box((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, toQColor(Palette::kButton));
    gradient.setColorAt(1, toQColor(Palette::kNavigationBar));
    painter.setBrush(gradient);
    painter.drawRoundedRect(box.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02), side * 0.22, side * 0.22);
    // A speech bubble holding a "Q".
    const QRectF bubble = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.26);
    QPainterPath path;
    path.addEllipse(bubble);
    QPainterPath tail;
    tail.moveTo(bubble.center().x() + side * 0.08, bubble.bottom() - side * 0.06);
    tail.lineTo(bubble.right() - side * 0.02, box.bottom() - side * 0.16);
    tail.lineTo(bubble.center().x() + side * 0.22, bubble.bottom() - side * 0.14);
    tail.closeSubpath();
    // Uniting the outlines first matters: the tail overlaps the ellipse, and under the path's
    // default odd-even fill the shared area would stay unpainted.
    painter.fillPath(path.united(tail), Qt::white);
    Material::text(painter, bubble, "Q", side * 0.36, Palette::kNavigationBar, true);
}

void splash(QPainter& painter, QSizeF size) {
    Shapes::fill(painter, size, Palette::kNavigationBar);
    const double side = 96;
    painter.save();
    // Centres the logo at 34% of the height. It reaches 48 points below that line, so the title
    // starting at 60 clears it on both splash heights.
    painter.translate((size.width() - side) / 2, size.height() * 0.34 - side / 2);
    logo(painter, QSizeF(side, side));
    painter.restore();
    Material::text(painter, QRectF(0, size.height() * 0.34 + 60, size.width(), 36), "Quenta", 28, kWhite, true);
    Material::text(painter, QRectF(0, size.height() * 0.34 + 98, size.width(), 24), "企业即时通讯", 15, kWhite);
    Material::text(painter, QRectF(0, size.height() - 48, size.width(), 20), "正在启动…", 12, kWhite);
}

void startBackground(QPainter& painter, QSizeF size) { softBackground(painter, size); }

void guideBackground(QPainter& painter, QSizeF size) { softBackground(painter, size); }

void guidePage(QPainter& painter, QSizeF size, int page) {
    // Pages count from 1; a number outside the range shows the nearest page's texts.
    const GuideStep& step = kSteps[std::clamp(page, 1, kGuidePages) - 1];
    // Vertical positions and the disc scale by this factor, about 1.18 at height 568, while font
    // sizes and side margins stay fixed.
    const double unit = size.height() / 480;  // the pages are laid out on the 3.5-inch height
    softBackground(painter, size);
    // A wide coloured disc holding the step's icon, on a paler halo.
    const UIColor accent = Palette::kAccents[(page - 1) % std::size(Palette::kAccents)];
    const QPointF centre(size.width() / 2, 150 * unit);
    painter.setPen(Qt::NoPen);
    QColor halo = toQColor(accent);
    halo.setAlphaF(0.12);
    painter.setBrush(halo);
    painter.drawEllipse(centre, 96 * unit, 96 * unit);
    painter.setBrush(toQColor(accent));
    painter.drawEllipse(centre, 66 * unit, 66 * unit);
    Material::icon(painter, QRectF(centre.x() - 40 * unit, centre.y() - 40 * unit, 80 * unit, 80 * unit), step.icon, kWhite);
    Material::text(painter, QRectF(0, 272 * unit, size.width(), 34 * unit), step.title, 24, Palette::kText, true);
    Material::text(painter, QRectF(30, 310 * unit, size.width() - 60, 48 * unit), step.caption, 15, Palette::kTextSecondary);
    // Where the reader is: one dot a page.
    const double dots = 14 * unit, y = (page == kGuidePages ? 440 : 420) * unit;
    for (int index = 1; index <= kGuidePages; ++index) {
        // Centres the row on the middle index: with five pages the offsets run from -2 to 2 steps,
        // so page 3's dot sits at half the width.
        const double x = size.width() / 2 + (index - (kGuidePages + 1) / 2.0) * dots;
        painter.setBrush(toQColor(index == page ? Palette::kNavigationBar : Palette::kLine));
        painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
    }
    // Only the last page goes on to the button, which ends at 410 units; its dots therefore sit at
    // 440, not 420.
    if (page != kGuidePages) return;
    // The button the guide puts over this page: 130 × 30 at (95, 380), on the 3.5-inch height.
    const QRectF button(95, 380 * unit, 130, 30 * unit);
    // The button's x and width are not scaled: 95 + 130 + 95 makes 320, so it is centred only on a
    // picture of that width.
    painter.setBrush(toQColor(Palette::kButton));
    painter.drawRoundedRect(button, Palette::kButtonCornerRadius, Palette::kButtonCornerRadius);
    Material::text(painter, button, "立即体验", 15, kWhite, true);
}

void noData(QPainter& painter, QSizeF size) {
    Material::icon(painter, QRectF(QPointF(0, 0), size), "inbox", Palette::kIconMuted);
}

}  // namespace quenta::images::Illustrations
