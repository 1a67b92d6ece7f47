// Bookings into the external accounting tables: voucher numbering, rows in
// the form their fields take (read back by an independent reader), the
// replacement of an earlier export, and all-or-nothing writes.
#include "receivables/documents/ledger.h"
#include "tests/support/dates.h"
#include "tests/support/dbfreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::receivables;
using namespace Qt::StringLiterals;

namespace {

// Exercises a run of bookings on real table files in a temporary folder that is new for each test.
// A run first collects removals and rows, writes them in apply() and makes them final with
// commit(); a run destroyed before its commit takes its writes back. line() and bankRow() put in
// rows that stand for earlier contents, and stageDeposit() collects the four rows of one deposit.
// The results are read with live(), which leaves out records marked deleted, and in two tests also
// by a separate reader of the file format.
class Ledger : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        CreateLedgerTables(dir.path());
        chart().append({{QStringLiteral("CODIGO_BCT"), QStringLiteral("B01")},
                        {QStringLiteral("CODCUE_BCT"), QStringLiteral("1101-01")}});
        // B02 is in the chart but has no ledger account, which is a different failure from a bank
        // that is not there.
        chart().append({{QStringLiteral("CODIGO_BCT"), QStringLiteral("B02")}});
    }
    QString path(const QString &table) const { return dbf::findTable(dir.path(), table); }
    // Opens the file anew on each call, so a check reads what is on disk and not a table held open
    // from before.
    dbf::Table table(const QString &name) const { return dbf::Table::open(path(name), dbf::Table::Mode::ReadWrite); }
    dbf::Table chart() const { return table(QStringLiteral("bcatalogocuentas")); }
    QList<dbf::Record> live(const QString &name) const { return table(name).records(); }

    void line(const char *voucher, const char *group, const char *system = "0")
    {
        table(QStringLiteral("CoDetallePolizasContables"))
            .append({{QStringLiteral("sistema_dpc"), QString::fromLatin1(system)},
                     {QStringLiteral("numpol_dpc"), QString::fromLatin1(voucher)},
                     {QStringLiteral("grupol_dpc"), QString::fromLatin1(group)}});
    }
    // The slip number is left blank on purpose: later tests know an earlier row from one written
    // by a run by its empty numdoc_btr.
    void bankRow(const char *system, const char *kind, const char *writer, const QDate &date)
    {
        table(QStringLiteral("BTransacciones"))
            .append({{QStringLiteral("sistema_btr"), QString::fromLatin1(system)},
                     {QStringLiteral("tipotr_btr"), QString::fromLatin1(kind)},
                     {QStringLiteral("quiengrabo"), QString::fromLatin1(writer)},
                     {QStringLiteral("fecha_btr"), date}});
    }
    // One deposit voucher as the receivables write it.
    static void stageDeposit(LedgerRun &run, const QString &slip, const QDate &date, Money amount)
    {
        // The journal lines and the explanation share this number, which is also what
        // removeVoucher() goes by. For slip 123 of B01 it is B0100000000123.
        const QString voucher = DepositVoucherNumber(QStringLiteral("B01"), slip);
        // The last two values are the exchange rate 1 and the recording date; both are checked in
        // the written row below.
        run.add(LedgerBankDeposit{QStringLiteral("B01"), slip, date, amount, Money(1), QDate(2026, 12, 12)});
        // The bank's account takes the amount and the other account the same amount negated, so
        // the two lines add up to zero.
        for (const auto &[account, sign] : {std::pair{QStringLiteral("1101-01"), 1}, {QStringLiteral("1201"), -1}})
            run.add(LedgerJournalLine{QStringLiteral("B"), QStringLiteral("1"), voucher, date, account,
                                      sign > 0 ? amount : -amount, QStringLiteral("001")});
        run.add(LedgerExplanation{QStringLiteral("B"), QStringLiteral("1"), voucher,
                                  QStringLiteral("COBRO  TRANSACCION: RC, A-15")});
    }
};

}  // namespace

TEST(LedgerNumbers, SlipsVouchersAndMonthSuffixes)
{
    // A slip fills eleven characters: 7 gets ten zeros in front, and a slip of eleven stays as it
    // is.
    EXPECT_EQ(ZeroFilledSlip(QStringLiteral("7")), QStringLiteral("00000000007"));
    EXPECT_EQ(ZeroFilledSlip(QStringLiteral("12345678901")), QStringLiteral("12345678901"));
    EXPECT_EQ(DepositVoucherNumber(QStringLiteral("B01"), QStringLiteral("123")), QStringLiteral("B0100000000123"));
    EXPECT_THROW(ZeroFilledSlip(QStringLiteral("123456789012")), dbf::Error) << "no room for a twelfth character";
    // Blanks are refused too; filling them with zeros would make a number out of no slip at all.
    EXPECT_THROW(ZeroFilledSlip(QStringLiteral("  ")), dbf::Error);
    // The suffix is month and then two digits of the year: January 2025 gives 0125.
    EXPECT_EQ(ReceivableVoucherSuffix(QDate(2025, 1, 5)), QStringLiteral("-0125"));
    EXPECT_EQ(ReceivableVoucherSuffix(QDate(2024, 12, 31)), QStringLiteral("-1224"));
}

TEST_F(Ledger, TheNextReceivableVoucherCountsGroup005OfItsMonthOnly)
{
    // Only the first two lines count for March. The higher 50 belongs to another group and 70 to
    // April, so taking either would show in the next number.
    line("0000000009-0324", "005");
    line("0000000010-0324", "005");
    line("0000000050-0324", "001");
    line("0000000070-0424", "005");
    LedgerRun run(dir.path());
    // The highest matching number is 10, so the next is 11, filled up to ten digits.
    EXPECT_EQ(run.nextReceivableVoucher(QDate(2024, 3, 20)), QStringLiteral("0000000011-0324"));
    // A month without vouchers starts at 1.
    EXPECT_EQ(run.nextReceivableVoucher(QDate(2024, 5, 1)), QStringLiteral("0000000001-0524"));
    EXPECT_EQ(run.bankLedgerAccount(QStringLiteral("B01")), QStringLiteral("1101-01"));
    EXPECT_THROW(run.bankLedgerAccount(QStringLiteral("B02")), dbf::Error) << "no ledger account";
    EXPECT_THROW(run.bankLedgerAccount(QStringLiteral("B09")), dbf::Error) << "not in the chart";
}

TEST_F(Ledger, ADepositIsWrittenInEachFieldsFormAndAnExportAgainReplacesIt)
{
    const QDate day(2026, 3, 10);
    // Five rows of which one may go. Each of the other four differs from the removal's conditions
    // in a single point: date, system, kind or writer.
    bankRow("B", "1", "SYSTEMCXC", QDate(2026, 3, 9));   // the day before: stays
    bankRow("B", "1", "SYSTEMCXC", QDate(2026, 3, 11));  // the range's last day: replaced
    bankRow("C", "1", "SYSTEMCXC", day);                 // another system
    bankRow("B", "2", "SYSTEMCXC", day);                 // another kind
    bankRow("B", "1", "CAJA", day);                      // another writer
    // The second pass meets the rows written by the first and must replace them, so the counts
    // after the loop are those of one export.
    for (int pass = 0; pass < 2; ++pass) {
        LedgerRun run(dir.path());
        run.removeBankDeposits(day, QDate(2026, 3, 11));
        run.removeVoucher(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("B0100000000123"));
        // Named twice on purpose: in the second pass the same records are found again and must
        // still be handled as one removal.
        run.removeVoucher(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("B0100000000123"));
        // The raw value counts ten-thousandths: 7505000 stands for 750.50.
        stageDeposit(run, QStringLiteral("123"), day, Money::fromRaw(7505000));
        QList<int> seen;
        run.apply([&](int done, int total) { seen.append(done * 100 + total); });
        run.commit();
        // Each entry packs done and total, so 104 is 1 of 4. The four are the added rows: one
        // deposit, two lines, one explanation. Removals are not counted, as the second pass has
        // more of them and reports the same figures.
        EXPECT_EQ(seen, (QList<int>{104, 204, 304, 404}));
    }
    EXPECT_EQ(live(QStringLiteral("BTransacciones")).size(), 5) << "four kept, one written";
    EXPECT_EQ(live(QStringLiteral("CoDetallePolizasContables")).size(), 2);
    EXPECT_EQ(live(QStringLiteral("CoExplicacionPolizas")).size(), 1);

    // The counts above are checked even without the reader; the rest of the test needs it.
    if (!test::haveDbfReader()) GTEST_SKIP() << "python3-dbf missing";
    const QList<QVariantMap> bank = test::LiveDbfRows(path(QStringLiteral("BTransacciones")));
    ASSERT_EQ(bank.size(), 5);
    // New records go to the end of the file, so the last live one is the deposit of the second
    // pass.
    const QVariantMap b = bank.last();
    EXPECT_EQ(b[u"numdoc_btr"_s], QStringLiteral("00000000123"));
    EXPECT_EQ(b[u"codcuen_bt"_s], QStringLiteral("B01"));
    EXPECT_EQ(b[u"fecha_btr"_s], QStringLiteral("2026-03-10"));
    EXPECT_DOUBLE_EQ(b[u"monto_btr"_s].toString().toDouble(), 750.5);
    EXPECT_DOUBLE_EQ(b[u"tasacam_bt"_s].toString().toDouble(), 1.0);
    EXPECT_EQ(b[u"nombre_btr"_s], QStringLiteral("DEPOSITO"));
    EXPECT_EQ(b[u"grupol_btr"_s], QStringLiteral("001"));
    EXPECT_EQ(b[u"quiengrabo"_s], QStringLiteral("SYSTEMCXC"));
    EXPECT_EQ(b[u"horagrabad"_s], QStringLiteral("2026-12-12"));
    EXPECT_TRUE(b[u"feopba_btr"_s].isNull());
    EXPECT_EQ(b[u"nonego_btr"_s], QStringLiteral("0"));
    const QList<QVariantMap> lines = test::LiveDbfRows(path(QStringLiteral("CoDetallePolizasContables")));
    ASSERT_EQ(lines.size(), 2);
    // The lines keep the order in which they were added, the bank's account first.
    EXPECT_EQ(lines[0][u"codcue_dpc"_s], QStringLiteral("1101-01"));
    EXPECT_EQ(lines[1][u"codcue_dpc"_s], QStringLiteral("1201"));
    EXPECT_DOUBLE_EQ(lines[0][u"monto_dpc"_s].toString().toDouble(), 750.5);
    EXPECT_DOUBLE_EQ(lines[1][u"monto_dpc"_s].toString().toDouble(), -750.5) << "credit = - debit";
    EXPECT_EQ(lines[0][u"numpol_dpc"_s], QStringLiteral("B0100000000123"));
    EXPECT_TRUE(lines[0][u"feccon_dpc"_s].isNull());
}

TEST_F(Ledger, AVoucherHeaderKeepsTheMinuteOfItsRecording)
{
    {
        // The inner block ends the run before the table is read again.
        LedgerRun run(dir.path());
        // The 33 seconds are there to be dropped: 14:07:33 must come back as 14:07.
        run.add(LedgerVoucherHeader{QStringLiteral("0000000001-0324"), QStringLiteral("005"), QDate(2024, 3, 5),
                                    QDateTime(QDate(2024, 3, 6), QTime(14, 7, 33))});
        run.apply();
        run.commit();
    }
    const QList<dbf::Record> h = live(QStringLiteral("CoCabeceraPolizascontables"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].dateTime(QStringLiteral("horagrabado")), QDateTime(QDate(2024, 3, 6), QTime(14, 7)));
    EXPECT_EQ(h[0].date(QStringLiteral("fecha_cpc")), QDate(2024, 3, 5));
    // A header that was never changed has no time of change; the field stays null and does not
    // repeat the recording.
    EXPECT_TRUE(h[0].isNull(QStringLiteral("horamodificado")));

    if (!test::haveDbfReader()) GTEST_SKIP() << "python3-dbf missing";
    const QList<QVariantMap> read = test::LiveDbfRows(path(QStringLiteral("CoCabeceraPolizascontables")));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0][u"numero_cpc"_s], QStringLiteral("0000000001-0324"));
    EXPECT_EQ(read[0][u"grupol_cpc"_s], QStringLiteral("005"));
    EXPECT_EQ(read[0][u"fecha_cpc"_s], QStringLiteral("2024-03-05"));
    EXPECT_EQ(read[0][u"quiengrabo"_s], QStringLiteral("SYSTEMCXC"));
    // A field name in this file format holds ten characters, so the reader sees horagrabad for the
    // field asked for as horagrabado above.
    EXPECT_EQ(read[0][u"horagrabad"_s], QStringLiteral("2024-03-06T14:07:00"));
    EXPECT_TRUE(read[0][u"horamodifi"_s].isNull());
}

TEST_F(Ledger, NothingIsLeftBehindWhenABookingFails)
{
    const QDate day(2026, 3, 10);
    bankRow("B", "1", "SYSTEMCXC", day);  // an earlier export's row, deleted by the run

    // A row that does not fit: refused before anything is touched.
    {
        // The removal and a good deposit are collected before the bad line, so a run that checked
        // row by row while writing would leave traces of them.
        LedgerRun run(dir.path());
        run.removeBankDeposits(day, day);
        stageDeposit(run, QStringLiteral("1"), day, Money(5));
        // add() takes the line as it is; the length is checked when apply() starts. Thirty digits
        // are more than the account field holds.
        run.add(LedgerJournalLine{QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("X"), day, QString(30, u'9'),
                                  Money(1), QStringLiteral("001")});
        try {
            run.apply();
            ADD_FAILURE() << "an account longer than its field was written";
        } catch (const dbf::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("CODCUE_DPC"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("NO SE ESCRIBIO NADA"))) << e.message().toStdString();
        }
    }
    // The earlier row was due for removal and is still live, so the refusal came before the
    // removals too.
    EXPECT_EQ(live(QStringLiteral("BTransacciones")).size(), 1);
    EXPECT_EQ(live(QStringLiteral("CoDetallePolizasContables")).size(), 0);

    // A write failing midway (the explanations' file gone): the run's rows
    // are marked deleted again and its deletions recalled.
    const QString explanations = path(QStringLiteral("CoExplicacionPolizas"));
    {
        // Built while the table files are all present, because the constructor itself reports a
        // missing table.
        LedgerRun run(dir.path());
        run.removeBankDeposits(day, day);
        stageDeposit(run, QStringLiteral("2"), day, Money(5));
        // Renamed after the rows were collected, so the failure comes in the middle of apply(),
        // when the deposit and its lines are already written.
        ASSERT_TRUE(QFile::rename(explanations, explanations + u".bak"));
        try {
            run.apply();
            ADD_FAILURE() << "the failure was not reported";
        } catch (const dbf::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("SE DESHICIERON LOS CAMBIOS")))
                << e.message().toStdString();
        }
        // Put back before the checks, which open this table again.
        ASSERT_TRUE(QFile::rename(explanations + u".bak", explanations));
    }
    const QList<dbf::Record> bank = live(QStringLiteral("BTransacciones"));
    ASSERT_EQ(bank.size(), 1);
    EXPECT_EQ(bank[0].text(QStringLiteral("quiengrabo")), QStringLiteral("SYSTEMCXC"));
    // The slip number tells the two apart: the run's row would carry 00000000002, while the
    // earlier row has none.
    EXPECT_TRUE(bank[0].text(QStringLiteral("numdoc_btr")).isEmpty()) << "the earlier row is back";
    EXPECT_EQ(live(QStringLiteral("CoDetallePolizasContables")).size(), 0);

    // Applied but not committed (the database side failed afterwards).
    {
        // There is no commit() here, so leaving the block is what takes the rows back.
        LedgerRun run(dir.path());
        stageDeposit(run, QStringLiteral("3"), day, Money(5));
        run.apply();
    }
    // The argument includes the deleted records, which still occupy their place in the file.
    const QList<dbf::Record> lines = table(QStringLiteral("CoDetallePolizasContables")).records(true);
    // The refused run above added none, so two lines each come from the other two runs.
    ASSERT_EQ(lines.size(), 4) << "two taken back midway, two after the apply";
    for (const dbf::Record &r : lines) EXPECT_TRUE(r.isDeleted()) << r.index();
    EXPECT_EQ(live(QStringLiteral("CoExplicacionPolizas")).size(), 0);
}

// A voucher dated with no date (an impossible day arrives so) is refused
// before anything is written: the date fields never hold blanks.
TEST_F(Ledger, AVoucherWhoseDateIsNoDateWritesNothing)
{
    // Each kind of missing date gets a run of its own, so one that slipped through is named by its
    // reason.
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        LedgerRun run(dir.path());
        stageDeposit(run, QStringLiteral("4"), d.date, Money(5));
        try {
            run.apply();
            ADD_FAILURE() << "a voucher was written with " << d.why;
        } catch (const dbf::Error &e) {
            // The deposit is the first row collected, so its date field is the one reported,
            // although the journal lines carry the same date.
            EXPECT_TRUE(e.message().contains(QStringLiteral("FECHA_BTR"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("NO SE ESCRIBIO NADA"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(live(QStringLiteral("BTransacciones")).size(), 0);
    EXPECT_EQ(live(QStringLiteral("CoDetallePolizasContables")).size(), 0);
    EXPECT_EQ(live(QStringLiteral("CoExplicacionPolizas")).size(), 0);
}

// A table made unwritable midway through the run: the message says what the
// tables hold afterwards, whether the undo worked or a table refused it too.
TEST_F(Ledger, TheMessageOfAFailedRunSaysWhatWasUndoneOrWhatIsLeft)
{
    const QDate day(2026, 3, 10);
    const QString bank = QStringLiteral("BTransacciones"), lines = QStringLiteral("CoDetallePolizasContables"),
                  explanations = QStringLiteral("CoExplicacionPolizas");
    // The messages name the files as they are on disk, so the expected texts take the names from
    // the folder.
    const auto file = [&](const QString &t) { return QFileInfo(path(t)).fileName(); };
    // Collected while the files are in place: path() searches the folder and could not find a
    // table once it is renamed.
    QMap<QString, QString> paths;
    for (const QString &t : {bank, lines, explanations}) paths[t] = path(t);
    // Both cases fail at the first deposit's explanation, the fourth row. By then one bank row and
    // two journal lines are written and one earlier bank row is deleted, which gives the counts in
    // the messages.
    struct Case {
        const char *why;
        QStringList gone;  ///< tables renamed away once the first deposit's bank row and lines are written
        QString message;
        // In the second case the bank table can still be undone, hence 0, while the two lines stay
        // live because their file is gone.
        int bankLeft, linesLeft;  ///< live records of this run afterwards
    } cases[] = {
        {"the undo works",
         {explanations},
         u"SE DESHICIERON LOS CAMBIOS DE ESTA OPERACION EN LA CONTABILIDAD: SE QUITARON LOS REGISTROS AGREGADOS "
         "(1 EN %1, 2 EN %2); SE RECUPERARON LOS REGISTROS BORRADOS (1 EN %1)"_s.arg(file(bank), file(lines)),
         0,
         0},
        {"the journal lines cannot be taken back",
         {explanations, lines},
         u"NO SE PUDIERON DESHACER TODOS LOS CAMBIOS DE ESTA OPERACION EN LA CONTABILIDAD: QUEDARON REGISTROS "
         "AGREGADOS (2 EN %1). VUELVA A EJECUTAR LA EXPORTACION, QUE LOS REEMPLAZA"_s.arg(file(lines)),
         0,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The folder is shared by the cases, so whatever the previous one left is marked deleted
        // first.
        for (const QString &t : {bank, lines, explanations}) {
            // The local name hides the fixture's method, so the call needs this->.
            dbf::Table table = this->table(t);
            for (const dbf::Record &r : table.records()) table.markDeleted(r.index());
        }
        bankRow("B", "1", "SYSTEMCXC", day);  // an earlier export's row, deleted by the run
        {
            LedgerRun run(dir.path());
            run.removeBankDeposits(day, day);
            stageDeposit(run, QStringLiteral("1"), day, Money(5));
            // The second deposit is never reached; it makes the run eight rows long, so the
            // failure leaves work undone.
            stageDeposit(run, QStringLiteral("2"), day, Money(6));
            try {
                run.apply([&](int done, int) {
                    // Called after each written row: at 3 the first deposit's bank row and both
                    // lines are in place and its explanation comes next.
                    if (done != 3) return;
                    for (const QString &t : c.gone) ASSERT_TRUE(QFile::rename(paths[t], paths[t] + u".bak"_s));
                });
                ADD_FAILURE() << "the failure was not reported";
            } catch (const dbf::Error &e) {
                // Only the end is compared, since the text in front of it tells the cause of the
                // failure.
                EXPECT_TRUE(e.message().endsWith(c.message)) << e.message().toStdString();
            }
        }
        // The run has ended by now, so its undo cannot find the files again; from here on they are
        // needed for reading.
        for (const QString &t : c.gone) ASSERT_TRUE(QFile::rename(paths[t] + u".bak"_s, paths[t]));
        const QList<dbf::Record> bankRows = live(bank);
        // One is the earlier row, whose deletion must be recalled in both cases, even when the
        // journal lines cannot be taken back.
        ASSERT_EQ(bankRows.size(), 1 + c.bankLeft);
        EXPECT_TRUE(bankRows[0].text(QStringLiteral("numdoc_btr")).isEmpty()) << "the earlier row is back";
        EXPECT_EQ(live(lines).size(), c.linesLeft);
        EXPECT_EQ(live(explanations).size(), 0);
    }
}

TEST_F(Ledger, AMissingFolderOrTableIsNamed)
{
    try {
        // Braces are needed: with parentheses this line would declare a function and no run would
        // be built.
        LedgerRun run{QString()};
        ADD_FAILURE();
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DB_PATH")));
    }
    // Removes a table that a deposit does not use; the constructor must still miss it, before a
    // single row is collected.
    QFile::remove(path(QStringLiteral("CoCabeceraPolizascontables")));
    try {
        LedgerRun run(dir.path());
        ADD_FAILURE();
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("CoCabeceraPolizascontables"))) << e.message().toStdString();
    }
}
