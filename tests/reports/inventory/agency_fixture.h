#pragma once
// The fixture of the sales report tests: a report window test on agency 01
// ("AGENCIA CENTRAL", movement tables MOV01A and MOV01B).
#include "core/workcontext.h"
#include "tests/support/reportwindows.h"

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tv::test {

class AgencyReportTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        core::ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
        core::ctx().AgencyMovHeaderTable = QStringLiteral("MOV01A");
        core::ctx().AgencyMovLineTable = QStringLiteral("MOV01B");
    }
};

}  // namespace tv::test
