/*
 * Checks the date texts of CoreUtils and Utils against a clock and a device zone that the fixture
 * controls, then the text keeping of DateFormatter. Each fixture test sets the current time first,
 * since words such as 今天 depend on it, and may switch the zone midway. Expected moments are
 * written as wall times in China and turned into UTC by china(). The formatter test needs no
 * clock: it compares one long-lived formatter with fresh ones over pairs of dates.
 */
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/Utils.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A wall time in China (UTC+8, no daylight saving).
Date china(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    // Taking off 8 hours gives the UTC instant: china(2026, 3, 15) is 16:00 UTC on 14 March.
    return Date(sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss) - 8h);
}

class DateTextsTest : public test::ManualClockTest {
protected:
    // Tests start in China's zone, so device-zone and China-zone texts agree until a test changes
    // the zone.
    DateTextsTest() { setDeviceZone("Asia/Shanghai"); }

    void setDeviceZone(const std::string& zone) {
        // Starts from the real machine's facts and replaces the zone alone, so the other facts
        // stay filled in.
        DeviceFacts facts = DeviceFacts::thisMachine();
        facts.timeZone = zone;
        DeviceFacts::setCurrent(facts);
    }
    void setNow(Date now) { clock().setWallMillis(CoreUtils::getLongFormatWithDate(now)); }
};

TEST_F(DateTextsTest, MonthDayTextsAroundTodayAndYesterday) {
    setNow(china(2026, 3, 15, 10, 30));
    const Date today = china(2026, 3, 15), yesterday = china(2026, 3, 14);
    // The cases sit on both sides of each limit: one second before today's midnight is already
    // yesterday, and one second before yesterday's midnight is a plain date.
    const std::pair<Date, std::string> cases[] = {
        {today, "今天"},
        {today - 1s, "昨天"},
        {yesterday, "昨天"},
        {yesterday - 1s, "03月13日"},
        {today + 24h, "今天"},  // up to 24 hours after today's start
        {today + 24h + 1s, "03月16日"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(CoreUtils::getMonthDayStringWithDate(date), text) << text;
    // The interval counts back from today's midnight, so an earlier date gives a positive number,
    // here one day of seconds.
    EXPECT_DOUBLE_EQ(CoreUtils::timeIntervalWithZeroTodayDate(yesterday), 86400);
}

TEST_F(DateTextsTest, DaysAgoCountsWholeDaysNotCalendarDays) {
    const Date now = china(2026, 3, 15, 10, 30);
    setNow(now);
    // Elapsed time is cut to whole days: 23 hours give 0, 25 give 1 and 49 give 2, whatever
    // midnights lie between.
    EXPECT_EQ(CoreUtils::getStringWithDate(now - 23h), "今天");  // fell on the previous calendar day
    EXPECT_EQ(CoreUtils::getStringWithDate(now - 25h), "昨天");
    EXPECT_EQ(CoreUtils::getStringWithDate(now - 49h), "2026年03月13日");
    // Future dates count negative and are cut toward zero: -49 hours are -2 days, where rounding
    // down would give -3.
    EXPECT_EQ(CoreUtils::daysAgoWithDate(now + 49h), -2);
}

TEST_F(DateTextsTest, FormatsInTheDeviceZone) {
    const Date now = china(2026, 3, 15, 7, 5, 9);
    setNow(now);
    // The year is left out for a date in the current year and shown for any other, so the result
    // depends on setNow.
    EXPECT_EQ(CoreUtils::getMonthDayStringWithDateEx(china(2026, 1, 2)), "01月02日");
    EXPECT_EQ(CoreUtils::getMonthDayStringWithDateEx(china(2025, 12, 31, 23)), "2025年12月31日");
    EXPECT_EQ(CoreUtils::getMonthDayStringWithDateEx2(now), "03-15 07:05");
    EXPECT_EQ(CoreUtils::getStringWithNormalDate(now), "2026年03月15日");
    EXPECT_EQ(CoreUtils::getTimeStringWithDate(now), "07:05");

    setDeviceZone("UTC");  // the thread's formatter follows the device
    // 07:05 in China is 23:05 UTC on the day before, so both the day and the hour must change.
    EXPECT_EQ(CoreUtils::getMonthDayStringWithDateEx2(now), "03-14 23:05");
    EXPECT_EQ(Utils::getStringWithNormalDate(now), "2026年 03月14日");
    EXPECT_EQ(Utils::getTimeStringWithDate(now), "07:05:09");  // always China's time
}

TEST_F(DateTextsTest, ChinaDayTextsWhateverTheDeviceZone) {
    setDeviceZone("America/New_York");
    setNow(china(2026, 3, 15, 0, 30));  // still the 14th in New York
    const Date today = china(2026, 3, 15), yesterday = china(2026, 3, 14);
    // Utils sets no upper limit on today: even 72 hours after midnight reads 今天, unlike the
    // 24-hour limit CoreUtils keeps.
    const std::pair<Date, std::string> cases[] = {
        {today, "今天"}, {today + 72h, "今天"}, {today - 1s, "昨天"}, {yesterday, "昨天"}, {yesterday - 1s, "2026年 03月13日"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(Utils::getStringWithDate(date), text) << text;
    EXPECT_DOUBLE_EQ(Utils::timeIntervalWithZeroTodayDate(today - 90s), 90);
}

TEST_F(DateTextsTest, MillisecondsSince1970) {
    EXPECT_EQ(CoreUtils::getDateFormatWithLong(1999), Date(1s));
    // The milliseconds are cut to whole seconds toward zero, so -1999 gives -1 second and not -2.
    EXPECT_EQ(CoreUtils::getDateFormatWithLong(-1999), Date(-1s));
    EXPECT_EQ(CoreUtils::getLongFormatWithDate(Date(1234567us)), 1234);
    EXPECT_EQ(CoreUtils::getLongFormatWithDate(Date(-1234567us)), -1234);  // toward zero
    setNow(china(2026, 3, 15));
    // Midnight in China on 15 March 2026, which is 16:00 UTC on the 14th.
    EXPECT_EQ(CoreUtils::getLongFormatWithNowDate(), 1773504000000);

    // A time from the network beyond what a date holds reads as the farthest one it holds, in its
    // own direction: never as 1970 or as a wrapped-around date.
    for (const int64_t far : {int64_t{1} << 62, INT64_MAX}) {
        EXPECT_EQ(CoreUtils::getStringWithNormalDate(dateFromMillis(far)), "2261年04月11日") << far;
        EXPECT_EQ(CoreUtils::getStringWithNormalDate(CoreUtils::getDateFormatWithLong(far)), "2261年04月11日") << far;
        EXPECT_GT(dateFromMillis(far), china(2261, 1, 1));
    }
    for (const int64_t far : {-(int64_t{1} << 62), INT64_MIN}) EXPECT_LT(dateFromMillis(far), china(1679, 1, 1)) << far;
}

// A formatter keeps a text for the span of its pattern's finest field: after any date, what it
// answers for any other must be what a fresh formatter answers, around midnights, a new year and
// clock changes (whole hours, half an hour, at midnight), with patterns taking turns;
// the same for the year.
TEST(DateFormatterTest, KeptTextsAreAFreshFormattersAroundDayYearAndClockChanges) {
    const auto utc = [](int y, unsigned m, unsigned d, int hh, int mm) {
        return Date(sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm));
    };
    // The edges are UTC instants: local midnight and new year in Shanghai, one-hour changes in New
    // York, half-hour changes on Lord Howe, and Havana's changes, which skip midnight in March and
    // return to it in November.
    const std::pair<std::string, std::vector<Date>> zones[] = {
        {"Asia/Shanghai", {utc(2026, 3, 15, 16, 0), utc(2025, 12, 31, 16, 0)}},
        {"America/New_York", {utc(2026, 3, 8, 7, 0), utc(2026, 11, 1, 6, 0)}},
        {"Australia/Lord_Howe", {utc(2026, 4, 4, 15, 0), utc(2026, 10, 3, 15, 30)}},
        {"America/Havana", {utc(2026, 3, 8, 5, 0), utc(2026, 11, 1, 5, 0)}},
    };
    const char* const patterns[] = {"MM月dd日", "yyyy年MM月dd日", "HH:mm", "MM-dd HH:mm",
                                    "hh:mm a",  "'day' dd",      "H",     "HH:mm:ss.SSS"};
    // Offsets fall just before, on and just after each edge, and near half an hour, an hour and a
    // day, where a text kept too long would show.
    const milliseconds steps[] = {-26h, -5401s, -1801s, -61s, -1ms, 0ms, 1ms, 59s, 1799s, 3600s, 5400s, 21h + 30min, 23h, 25h};
    const Date elsewhere = utc(2000, 6, 1, 0, 0);
    for (const auto& [zone, edges] : zones) {
        std::vector<Date> dates;
        for (const Date edge : edges)
            for (const auto step : steps) dates.push_back(edge + step);
        std::vector<std::vector<std::string>> texts;
        for (const Date date : dates) {
            // A new formatter for each date has nothing kept from another date, so its texts serve
            // as the reference.
            DateFormatter fresh(zone);
            auto& shown = texts.emplace_back();
            for (const char* pattern : patterns) {
                fresh.setDateFormat(pattern);
                shown.push_back(fresh.stringFromDate(date));
            }
            shown.push_back(std::to_string(fresh.year(date)));
        }
        DateFormatter kept(zone);
        const auto show = [&](Date date) {
            std::vector<std::string> shown;
            for (const char* pattern : patterns) {
                kept.setDateFormat(pattern);
                shown.push_back(kept.stringFromDate(date));
            }
            shown.push_back(std::to_string(kept.year(date)));
            return shown;
        };
        for (const Date first : dates) {
            // Two edges with 14 steps give 28 dates per zone, so 784 ordered pairs are tried, each
            // date also being followed by itself.
            for (size_t then = 0; then < dates.size(); ++then) {
                // Moving to a distant date first drops what the previous pair left, so that only
                // the step from first to the next date is under test.
                show(elsewhere);
                show(first);
                EXPECT_EQ(show(dates[then]), texts[then]) << zone << " " << CoreUtils::getLongFormatWithDate(first) << " then "
                                                          << CoreUtils::getLongFormatWithDate(dates[then]);
            }
        }
    }
}

}  // namespace
}  // namespace quenta
