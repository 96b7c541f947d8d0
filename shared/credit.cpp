/*
 * Formats a credit count as dollars with a sign, whole-dollar digits and at most two cent digits,
 * dropping a trailing cent zero.
 */
#include "shared/credit.h"

#include <cstdlib>

QString dollarForm(int32_t credits) {
    // Whole-number arithmetic: a double would print 0.1 + 0.2 style noise.
    const long long value = credits;
    // Widened to long long first, so the magnitude of the most negative int32 still fits.
    const long long magnitude = std::llabs(value);
    QString text = QString::number(magnitude / 100);
    const int cents = static_cast<int>(magnitude % 100);
    if (cents != 0) {
        text += QLatin1Char('.');
        // A multiple of ten drops its zero: 2010 gives cents 10, shown as "20.1".
        if (cents % 10 == 0)
            text += QString::number(cents / 10);
        else
            text += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("$ ") + (value < 0 ? QStringLiteral("-") : QString()) + text;
}
