#pragma once
// Dates that are no date, as a save meets them: an impossible day typed in a
// date box arrives as an invalid QDate, and so does an empty box.
#include <QDate>
#include <array>

namespace tv::test {

struct NoDate {
    const char *why;
    QDate date;
};

inline const std::array<NoDate, 3> &DatesThatAreNoDate()
{
    static const std::array<NoDate, 3> days{{
        {"31 February", QDate(2027, 2, 31)},
        {"29 February of a common year", QDate(2026, 2, 29)},
        {"no date at all", QDate()},
    }};
    return days;
}

}  // namespace tv::test
