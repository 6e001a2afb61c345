/*
 * Draws windows and single views by wrapping a QPainter in a PainterCanvas on which they render
 * themselves. paintWindows layers the whole screen on a painter it is given; renderScreen runs it
 * over a white image, and renderView draws one view on a transparent image. Both return early with
 * a null image when blankImage refuses the size.
 */
#include "Platform/Graphics/ViewRenderer.h"

#include <cmath>

#include <QPainter>

#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
// The veil between the windows and a visible alert or action sheet.
constexpr UIColor kVeil{0, 0, 0, 0.4};

// An image of the size in points × scale; null when a side is empty or it would be too large.
QImage blankImage(Size size, double scale, const QColor& fill) {
    // The small allowance absorbs rounding noise in the product: 320.0000000001 gives 320 pixels,
    // not 321, while 320.5 still gives 321.
    const double width = std::ceil(size.width * scale - 1e-6), height = std::ceil(size.height * scale - 1e-6);
    // Negating the comparison refuses a NaN scale as well as zero and negative ones.
    if (!(scale > 0) || size.isEmpty() || !Bitmap::fits(static_cast<int64_t>(width), static_cast<int64_t>(height))) {
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}
}  // namespace

void ViewRenderer::paintWindows(QPainter& painter, double scale) {
    // Paired with the restore at the end, so the caller's painter gets its own transform back.
    painter.save();
    painter.scale(scale, scale);
    PainterCanvas canvas(painter, scale);
    for (const auto& window : UIWindow::windows()) window->renderInSuperview(canvas);
    UIMenuController::sharedMenuController().draw(canvas);
    const auto sheets = UIActionSheet::visibleSheets();
    const auto alerts = UIAlertView::visibleAlerts();
    // One veil is drawn however many sheets and alerts are visible. It covers the windows and the
    // edit menu, and alerts come after sheets, so they end up on top.
    if (!sheets.empty() || !alerts.empty()) canvas.fillRoundedRect(UIScreen::mainScreen().bounds(), 0, kVeil);
    for (const auto& sheet : sheets) sheet->renderInSuperview(canvas);
    for (const auto& alert : alerts) alert->renderInSuperview(canvas);
    painter.restore();
}

QImage ViewRenderer::renderScreen(Size screen, double scale) {
    QImage image = blankImage(screen, scale, Qt::white);
    if (image.isNull()) return image;
    QPainter painter(&image);
    paintWindows(painter, scale);
    return image;
}

QImage ViewRenderer::renderView(const UIView& view, double scale) {
    QImage image = blankImage(view.bounds().size, scale, Qt::transparent);
    if (image.isNull()) return image;
    QPainter painter(&image);
    painter.scale(scale, scale);
    PainterCanvas canvas(painter, scale);
    view.renderInContext(canvas);
    return image;
}

}  // namespace quenta
