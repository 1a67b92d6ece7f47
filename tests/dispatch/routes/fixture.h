#pragma once
// The fixture of the route printing and inquiry tests: agency 01 current
// (named "AGENCIA CENTRAL"), the clock at 16-Mar-2026 09:00, message boxes
// recorded and the dispatch windows registered.
#include "core/workcontext.h"
#include "dispatch/routes/routes_window.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "tests/support/worktest.h"

namespace tv::test {

class DispatchTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        ui::Messages::startRecording();
        ui::Messages::clear();
        addAgency(QStringLiteral("01"), QStringLiteral("AGENCIA CENTRAL"));
        core::ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
        core::ctx().AgencyMovHeaderTable = QStringLiteral("MOV01A");
        core::ctx().AgencyMovLineTable = QStringLiteral("MOV01B");
        routes::RegisterDispatchWindows();
    }
    void TearDown() override
    {
        ui::Messages::stopRecording();
        Clock::freeze({});
        WorkTest::TearDown();
    }
    /// Runs `sql` with `values` bound in order.
    void exec(const QString &sql, std::initializer_list<QVariant> values)
    {
        db::Query q(db, sql);
        for (const QVariant &v : values) q.add(v);
        q.exec();
    }
};

}  // namespace tv::test
