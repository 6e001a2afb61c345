#include "Core/Utils/DateFormatter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include "Core/Utils/IcuString.h"

namespace quenta {

namespace {

UDate toUDate(Date date) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count()) / 1000.0;
}

Date fromUDate(UDate millis) {
    return Date(std::chrono::microseconds(static_cast<int64_t>(std::llround(millis * 1000.0))));
}

// The calendar fields a span of time is cut on, coarsest first.
constexpr UCalendarDateFields kFields[] = {UCAL_EXTENDED_YEAR, UCAL_MONTH, UCAL_DATE, UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND};
constexpr int kYear = 0;
// A pattern whose text may change inside any of those spans.
constexpr int kNoSpan = -1;

// The index in kFields of the finest field the pattern shows (kYear for text alone), or kNoSpan
// when it shows another field (milliseconds, weekday, time zone).
int finestFieldOf(std::string_view pattern) {
    int finest = kYear;
    bool quoted = false;
    for (const char c : pattern) {
        if (c == '\'') quoted = !quoted;
        if (quoted || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) continue;
        const std::string_view fields[] = {"y", "M", "d", "HhKka", "m", "s"};
        int field = kNoSpan;
        for (int i = 0; i < static_cast<int>(std::size(fields)); ++i)
            if (fields[i].find(c) != std::string_view::npos) field = i;
        if (field == kNoSpan) return kNoSpan;
        finest = std::max(finest, field);
    }
    return finest;
}

}  // namespace

struct DateFormatter::Icu {
    // [from, to) in ICU milliseconds.
    struct Span {
        UDate from = 0;
        UDate to = 0;
        bool holds(UDate at) const { return from <= at && at < to; }
    };

    // A value made from a date, kept for the span in which every date makes the same value.
    template <typename Value>
    struct Kept {
        Span span;
        Value value{};
    };

    struct Format {
        std::unique_ptr<icu::SimpleDateFormat> format;
        int finest = kNoSpan;
        Kept<std::string> last;
    };

    // The span of the instants around `at` that show the same calendar fields down to `finest`,
    // cut where the zone's offset changes (a wall time repeated or skipped by a clock change, or a
    // field that changes twice inside it, stays outside); none when the calendar fails.
    std::optional<Span> spanOf(UDate at, int finest) {
        const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar->getTimeZone());
        if (!zone) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0, saving = 0;
        zone->getOffset(at, false, raw, saving, status);
        const UDate offset = raw + saving;
        // The span of the wall time's fields, found on a calendar without clock changes.
        wall->setTime(at + offset, status);
        int32_t values[std::size(kFields)];
        for (int i = 0; i <= finest; ++i) values[i] = wall->get(kFields[i], status);
        wall->clear();
        for (int i = 0; i <= finest; ++i) wall->set(kFields[i], values[i]);
        Span span;
        span.from = wall->getTime(status) - offset;
        wall->add(finest == kYear ? UCAL_YEAR : kFields[finest], 1, status);
        span.to = wall->getTime(status) - offset;
        icu::TimeZoneTransition change;
        if (zone->getPreviousTransition(at, true, change)) span.from = std::max(span.from, change.getTime());
        if (zone->getNextTransition(at, false, change)) span.to = std::min(span.to, change.getTime());
        return U_SUCCESS(status) ? std::optional(span) : std::nullopt;
    }

    // The kept value when the date lies in its span, else the value `make` makes, kept for the
    // date's span of the field `finest` (not kept for kNoSpan, nor when the calendar fails).
    template <typename Value, typename Make>
    const Value& keep(Kept<Value>& kept, UDate at, int finest, Make make) {
        if (kept.span.holds(at)) return kept.value;
        kept.value = make();
        kept.span = {};
        if (finest == kNoSpan) return kept.value;
        if (const auto span = spanOf(at, finest); span && span->holds(at)) kept.span = *span;
        return kept.value;
    }

    std::unique_ptr<icu::GregorianCalendar> calendar;
    // The same calendar in GMT, for wall-time arithmetic.
    std::unique_ptr<icu::GregorianCalendar> wall;
    // One format per pattern used: applying a pattern costs far more than formatting a date, and
    // the texts of a screen take turns between a few patterns.
    std::unordered_map<std::string, Format> formats;
    Format* format = nullptr;
    // Two years: the texts compare a date's year with now's.
    Kept<int> years[2];
    size_t olderYear = 0;
};

DateFormatter::DateFormatter(const std::string& timeZone) : timeZone_(timeZone), icu_(std::make_unique<Icu>()) {
    UErrorCode status = U_ZERO_ERROR;
    icu_->calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(icuString(timeZone)), icu::Locale::getRoot(), status);
    icu_->wall = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), icu::Locale::getRoot(), status);
    setDateFormat("yyyy-MM-dd HH:mm:ss");
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string_view pattern) {
    auto& format = icu_->formats[std::string(pattern)];
    if (!format.format) {
        UErrorCode status = U_ZERO_ERROR;
        format.format = std::make_unique<icu::SimpleDateFormat>(icuString(pattern), icu::Locale::getRoot(), status);
        format.format->setCalendar(*icu_->calendar);
        format.finest = finestFieldOf(pattern);
    }
    icu_->format = &format;
}

std::string DateFormatter::stringFromDate(Date date) {
    const UDate at = toUDate(date);
    Icu::Format& format = *icu_->format;
    return icu_->keep(format.last, at, format.finest, [&] {
        icu::UnicodeString text;
        format.format->format(at, text);
        std::string out;
        return text.toUTF8String(out);
    });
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
    const UDate at = toUDate(date);
    for (const auto& kept : icu_->years)
        if (kept.span.holds(at)) return kept.value;
    Icu::Kept<int>& replaced = icu_->years[icu_->olderYear];
    icu_->olderYear = 1 - icu_->olderYear;
    return icu_->keep(replaced, at, kYear, [&] {
        UErrorCode status = U_ZERO_ERROR;
        icu_->calendar->setTime(at, status);
        return icu_->calendar->get(UCAL_EXTENDED_YEAR, status);
    });
}

}  // namespace quenta
