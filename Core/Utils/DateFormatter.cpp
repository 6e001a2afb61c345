#include "Core/Utils/DateFormatter.h"

#include <cmath>
#include <unordered_map>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace quenta {

namespace {

UDate toUDate(Date date) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count()) / 1000.0;
}

Date fromUDate(UDate millis) {
    return Date(std::chrono::microseconds(static_cast<int64_t>(std::llround(millis * 1000.0))));
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

struct DateFormatter::Icu {
    std::unique_ptr<icu::GregorianCalendar> calendar;
    // One format per pattern used: applying a pattern costs far more than formatting a date, and
    // the texts of a screen take turns between a few patterns.
    std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formats;
    icu::SimpleDateFormat* format = nullptr;
};

DateFormatter::DateFormatter(const std::string& timeZone) : timeZone_(timeZone), icu_(std::make_unique<Icu>()) {
    UErrorCode status = U_ZERO_ERROR;
    icu_->calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(unicode(timeZone)), icu::Locale::getRoot(), status);
    setDateFormat("yyyy-MM-dd HH:mm:ss");
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string_view pattern) {
    auto& format = icu_->formats[std::string(pattern)];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), icu::Locale::getRoot(), status);
        format->setCalendar(*icu_->calendar);
    }
    icu_->format = format.get();
}

std::string DateFormatter::stringFromDate(Date date) {
    icu::UnicodeString text;
    icu_->format->format(toUDate(date), text);
    std::string out;
    return text.toUTF8String(out);
}

Date DateFormatter::startOfDay(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Calendar& calendar = *icu_->calendar;
    calendar.setTime(toUDate(date), status);
    const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status), month = calendar.get(UCAL_MONTH, status),
                  day = calendar.get(UCAL_DATE, status);
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, year);
    calendar.set(UCAL_MONTH, month);
    calendar.set(UCAL_DATE, day);
    const UDate start = calendar.getTime(status);
    return U_SUCCESS(status) ? fromUDate(start) : date;
}

int64_t DateFormatter::wholeDaysBetween(Date from, Date to) {
    UErrorCode status = U_ZERO_ERROR;
    icu_->calendar->setTime(toUDate(from), status);
    const int32_t days = icu_->calendar->fieldDifference(toUDate(to), UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

int DateFormatter::year(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu_->calendar->setTime(toUDate(date), status);
    return icu_->calendar->get(UCAL_EXTENDED_YEAR, status);
}

}  // namespace quenta
