// Qt adapters.
#include <gtest/gtest.h>

#include "rtl/datetime.h"
#include "rtl/qt/adapters.h"

using namespace rtl;

// The string mixes four kanji, a half-width katakana, an ideographic space (U+3000) and four ASCII
// characters, all in the basic plane, so its 22 UTF-8 bytes become ten UTF-16 units.
TEST(QtAdapters, StringsRoundTripAsUtf8) {
    const std::string s = "天引伝票 ｱ \xE3\x80\x80 x";
    const QString q = toQString(s);
    EXPECT_EQ(q.size(), 10);
    EXPECT_EQ(fromQString(q), s);
    EXPECT_EQ(fromQString(QString()), "");
}

TEST(QtAdapters, DateTimes) {
    // The last argument is 250 milliseconds, and it must survive the round trip through QTime.
    const TDateTime v = encodeDateTime(2024, 1, 15, 2, 0, 0, 250);
    const QDateTime q = toQDateTime(v);
    EXPECT_EQ(q.date(), QDate(2024, 1, 15));
    EXPECT_EQ(q.time(), QTime(2, 0, 0, 250));
    EXPECT_EQ(fromQDateTime(q), v);
    // fromQDate maps 1899-12-30 to 0.0, the zero day of TDateTime.
    EXPECT_EQ(fromQDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(toQDate(encodeDate(2014, 8, 5)), QDate(2014, 8, 5));
}
