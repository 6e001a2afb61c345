#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Core/Utils/Date.h"

namespace quenta {

// Formats dates with a pattern ("yyyy年MM月dd日", "HH:mm") in one time zone, in the Gregorian
// calendar with Western digits, and answers the calendar questions of the date texts. A pattern of
// calendar fields down to the second keeps its last text for the span of its finest field (the
// day of "MM月dd日", the minute of "HH:mm"): the messages of a conversation mostly share their day
// and minute. Not for use by two threads at once: keep one per thread.
class DateFormatter {
public:
    // An unknown zone name reads as GMT.
    explicit DateFormatter(const std::string& timeZone);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    const std::string& timeZone() const { return timeZone_; }
    void setDateFormat(std::string_view pattern);
    std::string stringFromDate(Date date);

    // 00:00:00 of the date's day.
    Date startOfDay(Date date);
    // Whole days from `from` to `to` by the calendar (negative when `to` is earlier).
    int64_t wholeDaysBetween(Date from, Date to);
    int year(Date date);

private:
    struct Icu;
    std::string timeZone_;
    std::unique_ptr<Icu> icu_;
};

}  // namespace quenta
