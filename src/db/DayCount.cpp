/*
 * Converts between a QDateTime and a day count from 30 December 1899. The whole part counts days
 * and the fraction is the time of day, taken with the sign of the day.
 */
#include "db/DayCount.h"

#include <cmath>

namespace kov {

namespace {
const QDate kBaseDay(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double daysFromDateTime(const QDateTime& dateTime) {
  const auto day = double(kBaseDay.daysTo(dateTime.date()));
  const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
  // Example: 29 December 1899 at 06:00 gives day -1 and fraction 0.25, so -1.25;
  // dateTimeFromDays(-1.25) goes back to the same moment.
  return day >= 0 ? day + fraction : day - fraction;
}

QDateTime dateTimeFromDays(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
  const double whole = std::trunc(days);
  qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
  auto day = qint64(whole);
  // Example: a value a hair below a whole day rounds to 86400000 ms, which becomes 00:00 of the
  // next day.
  if (ms >= qint64(kMsPerDay)) {  // rounding reached the next midnight
    ms -= qint64(kMsPerDay);
    day += 1;
  }
  return {kBaseDay.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

double nowAsDays() { return daysFromDateTime(QDateTime::currentDateTime()); }

}  // namespace kov
