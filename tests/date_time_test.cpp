#include "common/date_time.h"

#include <gtest/gtest.h>

namespace orfzelk {
namespace {

TEST(date_time_test, writes_day_month_two_digit_year_and_time) {
    EXPECT_EQ(dateTimeText({2027, 1, 1, 3, 12, 44}), "01 Jan 27 03:12:44");
    EXPECT_EQ(dateTimeText({1999, 12, 31, 23, 59, 59}), "31 Dec 99 23:59:59");
    EXPECT_EQ(dateTimeText({2100, 6, 15, 0, 0, 0}), "15 Jun 00 00:00:00");
    EXPECT_EQ(dateTimeText({2027, 13, 1, 0, 0, 0}), "01 ??? 27 00:00:00");
}

}  // namespace
}  // namespace orfzelk
