#pragma once
// The external accounting system's tables, FoxPro files in the folder that
// [CONTA_DB] DB_PATH of DATA.INI names: bank transactions (BTransacciones),
// journal lines (CoDetallePolizasContables), voucher headers
// (CoCabeceraPolizascontables) and voucher explanations
// (CoExplicacionPolizas), with the bank account chart (bcatalogocuentas) read.
// Every booking into them (a deposit of a payment, the deposit export, the
// posting of a receivable document) goes through one LedgerRun, which writes
// each value in the form its field takes and never leaves half a booking.
#include "platform/db/money.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tv::receivables {

/// The folder of the external accounting tables ([CONTA_DB] DB_PATH; empty
/// when not set).
QString LedgerFolder();

/// The slip number left-filled with zeros to 11 characters ("123" gives
/// "00000000123"). Throws dbf::Error for an empty slip or one longer than 11.
QString ZeroFilledSlip(const QString &slip);
/// A deposit's voucher number: the bank account's code followed by the
/// zero-filled slip ("B01" and "123" give "B0100000000123").
QString DepositVoucherNumber(const QString &bankCode, const QString &slip);
/// The last five characters of a receivable document's voucher number: "-",
/// the month and the year's last two digits of `date` (5 Jan 2025: "-0125").
QString ReceivableVoucherSuffix(const QDate &date);

/// A bank deposit as the receivables write it: system 'B', kind '1', name
/// 'DEPOSITO', group '001', written by 'SYSTEMCXC'.
struct LedgerBankDeposit {
    QString bankCode;       // codcuen_btr: the account's code in the external chart
    QString slip;           // written zero-filled to 11 characters (numdoc_btr)
    QDate date;             // fecha_btr
    Money amount;           // monto_btr
    Money rate = Money(1);  // tasacam_btr
    QDate recordedOn;       // horagrabado: the workstation's date
};

/// One journal line of a voucher.
struct LedgerJournalLine {
    QString system;   // sistema_dpc: 'B' deposits, '0' receivable documents
    QString module;   // modulo_dpc: '1' deposits, '0' receivable documents
    QString voucher;  // numpol_dpc
    QDate date;       // fecha_dpc
    QString account;  // codcue_dpc: the ledger account
    Money amount;     // monto_dpc: debit positive, credit negative
    QString group;    // grupol_dpc: '001' deposits, '005' receivable documents
};

/// A voucher's header (written for receivable documents only).
struct LedgerVoucherHeader {
    QString voucher;       // numero_cpc
    QString group;         // grupol_cpc
    QDate date;            // fecha_cpc
    QDateTime recordedAt;  // horagrabado, to the minute; quiengrabo 'SYSTEMCXC'
};

/// A voucher's explanation.
struct LedgerExplanation {
    QString system;   // sistema_epl
    QString module;   // modulo_epl
    QString voucher;  // numpol_epl
    QString text;     // razon_epl
};

/// One booking into the external tables.
///
/// Opening a run opens the tables in `folder` and takes the exclusive lock of
/// each table it writes, kept until the run ends: a voucher number read under
/// the run is still free when the run writes it, and nobody sees half a
/// booking. Deletions and rows are staged; apply() first checks every staged
/// row against its table's fields (a value that does not fit names the table
/// and field), then deletes and appends. A failure midway marks this run's
/// appended records deleted again and recalls its deletions, and the error
/// says so. Applied changes stand once commit() is called; until then undo()
/// (or the run's end) takes them back, so a caller commits its database
/// transaction between apply() and commit().
class LedgerRun {
public:
    /// Throws dbf::Error (a Spanish message naming the folder or the table)
    /// when the folder is not set or a table is missing or cannot be opened.
    explicit LedgerRun(const QString &folder);
    ~LedgerRun();
    LedgerRun(const LedgerRun &) = delete;
    LedgerRun &operator=(const LedgerRun &) = delete;

    /// CODCUE_BCT of bank account `bankCode` in bcatalogocuentas. Throws
    /// dbf::Error when the chart has no such account or it has no ledger
    /// account.
    QString bankLedgerAccount(const QString &bankCode) const;
    /// The next voucher number of group '005' for the month of `date`:
    /// "0000000011-0324" after "0000000010-0324" (other groups not counted).
    QString nextReceivableVoucher(const QDate &date) const;

    /// Staged deletions, run before any staged row is written and each once
    /// per run however often staged: the bank deposits the receivables wrote
    /// dated `from` to `to`, both included; a voucher's journal lines and
    /// explanation.
    void removeBankDeposits(const QDate &from, const QDate &to);
    void removeVoucher(const QString &system, const QString &module, const QString &voucher);

    /// Staged rows, written in the order staged.
    void add(const LedgerBankDeposit &row);
    void add(const LedgerJournalLine &row);
    void add(const LedgerVoucherHeader &row);
    void add(const LedgerExplanation &row);

    /// Checks every staged row, then writes; `progress` (when given) hears
    /// each written row (done, total). Throws dbf::Error when a row does not
    /// fit (nothing written) or a write fails: then this run's writes are
    /// taken back, and the message says what was undone or, when a table
    /// refused the undo too, the tables and records left behind and that
    /// running the export again replaces them.
    void apply(const std::function<void(int done, int total)> &progress = {});
    /// Keeps what apply() wrote.
    void commit();
    /// Takes back what apply() wrote (nothing once committed).
    void undo();

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Creates the external tables, empty, in `folder` (a database container
/// keeps their long column names): for a demo folder and for tests. An
/// existing table is an error.
void CreateLedgerTables(const QString &folder);

}  // namespace tv::receivables
