/*
 * Turns dates into milliseconds, day counts and display texts. Everything that depends on the
 * calendar goes through one formatter per thread, which is shared and changeable: its pattern is
 * whatever the last call set, and it is replaced when the device's zone changes.
 */
#include <memory>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Core/Utils/DeviceFacts.h"

namespace quenta {

namespace {

constexpr double kSecondsPerDay = 86400;

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

std::string formatted(Date date, std::string_view pattern) {
    // The pattern is set before each use because the shared formatter keeps the one from the
    // previous caller.
    DateFormatter& formatter = CoreUtils::threadDateFormatter();
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}

}  // namespace

DateFormatter& CoreUtils::threadDateFormatter() {
    // "HVDateFormatter" of the thread: made on first use in the device's zone.
    thread_local std::unique_ptr<DateFormatter> formatter;
    const std::string zone = DeviceFacts::current().timeZone;
    // Replacing the formatter destroys the old one, so a reference from an earlier call must not
    // be kept.
    if (!formatter || formatter->timeZone() != zone) formatter = std::make_unique<DateFormatter>(zone);
    return *formatter;
}

int64_t CoreUtils::getLongFormatWithDate(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

int64_t CoreUtils::getLongFormatWithNowDate() { return getLongFormatWithDate(dateNow()); }

// Integer division drops the rest: 1999 becomes 1000, and -1500 becomes -1000.
Date CoreUtils::getDateFormatWithLong(int64_t millis) { return dateFromMillis(millis / 1000 * 1000); }

double CoreUtils::timeIntervalWithZeroTodayDate(Date date) {
    return secondsBetween(date, threadDateFormatter().startOfDay(dateNow()));
}

int64_t CoreUtils::daysAgoWithDate(Date date) { return threadDateFormatter().wholeDaysBetween(date, dateNow()); }

std::string CoreUtils::getStringWithDate(Date date) {
    // Counts elapsed 24-hour spans, not midnights: at 01:00, a date at 23:00 the evening before is
    // 0 days ago and reads "今天", where getMonthDayStringWithDate says "昨天".
    switch (daysAgoWithDate(date)) {
        case 0: return "今天";
        case 1: return "昨天";
        default: return getStringWithNormalDate(date);
    }
}

std::string CoreUtils::getMonthDayStringWithDate(Date date) {
    const double beforeToday = timeIntervalWithZeroTodayDate(date);
    // The sign is reversed from what one may expect: 08:00 today gives -28800, 20:00 yesterday
    // gives 14400. Midnight itself gives 0 and belongs to today.
    if (beforeToday >= -kSecondsPerDay && beforeToday <= 0) return "今天";
    if (beforeToday > 0 && beforeToday <= kSecondsPerDay) return "昨天";
    return formatted(date, "MM月dd日");
}

std::string CoreUtils::getMonthDayStringWithDateEx(Date date) {
    const bool thisYear = threadDateFormatter().year(date) == threadDateFormatter().year(dateNow());
    return formatted(date, thisYear ? "MM月dd日" : "yyyy年MM月dd日");
}

std::string CoreUtils::getMonthDayStringWithDateEx2(Date date) { return formatted(date, "MM-dd HH:mm"); }

std::string CoreUtils::getStringWithNormalDate(Date date) { return formatted(date, "yyyy年MM月dd日"); }

std::string CoreUtils::getTimeStringWithDate(Date date) { return formatted(date, "HH:mm"); }

}  // namespace quenta
