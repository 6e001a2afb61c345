/*
 * Shows one day as a line of text between two arrows and moves it by taps. When a finger lifts,
 * UIControl calls endTracking, which picks a direction from the touch's position, changes the date
 * through setDate and sends valueChanged, all before UIControl sends touchUpInside.
 */
#include "Platform/UIKit/UIDatePicker.h"

#include <ctime>
#include <string>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
constexpr auto kDay = std::chrono::hours(24);
constexpr UIColor kWheel{0.96, 0.96, 0.97, 1};
constexpr UIColor kEdge{0.7, 0.7, 0.7, 1};

std::string dayText(UIDatePicker::Date date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];  // room for any int in each field
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024 and 01.
    std::snprintf(text, sizeof text, "%04d年 %02d月%02d日", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}
}  // namespace

// A frame without width takes the standard size, its height included, and keeps only its origin.
UIDatePicker::UIDatePicker(Rect frame) : UIControl(frame.size.width > 0 ? frame : Rect{frame.origin, kSize}) {}

void UIDatePicker::setDate(Date date, bool) {
    date_ = date;
    setNeedsDisplay();
}

void UIDatePicker::endTracking(const UITouch& touch) {
    if (!touchIsInside(touch)) return;
    const double x = touch.locationInView(this).x;
    // At a width of 320 a third is about 106.7: x = 100 goes back a day, 220 goes forward, and 160
    // leaves the date alone and sends no valueChanged.
    const double third = bounds().size.width / 3;
    if (x < third) {
        setDate(date_ - kDay);
    } else if (x > 2 * third) {
        setDate(date_ + kDay);
    } else {
        return;
    }
    sendActionsForControlEvents(valueChanged);
}

void UIDatePicker::drawContent(Canvas& canvas) const {
    const Rect area = bounds();
    canvas.fillRoundedRect(area, 8, kWheel);
    canvas.strokeRoundedRect(area, 8, 1, kEdge);
    TextStyle style;
    style.font = UIFont::systemFontOfSize(22);
    style.alignment = UITextAlignment::center;
    drawTextLine(canvas, dayText(date_), style, area);
    const Rect inset{{area.minX() + 16, area.minY()}, {area.size.width - 32, area.size.height}};
    style.alignment = UITextAlignment::left;
    drawTextLine(canvas, "‹", style, inset);
    style.alignment = UITextAlignment::right;
    drawTextLine(canvas, "›", style, inset);
}

}  // namespace quenta
