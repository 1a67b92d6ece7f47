/*
 * Exports the payments on definitively printed slips to the accounting ledger in a folder. The
 * query yields one row per payment; the export checks each row, finds its bank and type accounts
 * and adds four ledger records for it to a single run. Applying and committing come after the
 * loop, so one refused row throws before either and ends the whole export. Payments on the same
 * bank slip share one voucher.
 */
#include "receivables/deposits/velbrant.h"

#include "receivables/documents/ledger.h"

#include <QHash>

namespace tv::deposits {

using namespace Qt::StringLiterals;

namespace {

// What a payment put on its slip: the slip's line, or (for a payment entered
// with its deposit) its cash and cheque means recorded with the slip.
const QString kSlipPayments =
    u"SELECT D.NUMERO AS SLIP, D.CXC_TRANSACCION, D.CXC_NUMERO, D.TOTAL AS VALOR FROM CXC_DEPOSITOS_DET D "
    "UNION ALL "
    "SELECT M.NUMERO_DEPOSITO, M.CXC_TRANSACCION, M.NUMERO, SUM(M.TOTAL) FROM CXC_PAGOS M "
    "WHERE M.NUMERO_DEPOSITO > 0 AND M.TIPO_PAGO IN ('EF', 'CH') AND NOT EXISTS (SELECT 1 FROM "
    "CXC_DEPOSITOS_DET X WHERE X.CXC_TRANSACCION = M.CXC_TRANSACCION AND X.CXC_NUMERO = M.NUMERO) "
    "GROUP BY M.NUMERO_DEPOSITO, M.CXC_TRANSACCION, M.NUMERO"_s;

// What the export keeps of a payment type, so each type is queried once per run.
struct TypeAccount {
    QString account;
    QString series;
};

// The failure of one row, named so the user can find it.
[[noreturn]] void refuseRow(int row, const DepositVoucher &v, const QString &why)
{
    // The row number counts from 1 in the order of kavVelbrant's result. The text can promise that
    // no deposit was generated because callers throw it before the run is applied.
    throw dbf::Error(QStringLiteral("FILA %1 (BOLETA %2, TRANSACCION %3-%4): %5. NO SE GENERO NINGUN DEPOSITO")
                         .arg(row)
                         .arg(v.slip, v.type)
                         .arg(v.number)
                         .arg(why));
}
}  // namespace

reports::RowSet kavVelbrant(const db::Database &db, const QDate &desde, const QDate &hasta)
{
    // The NOT EXISTS in the joined payments makes a slip line win over the means, so a payment
    // recorded both ways is not counted twice. One with no line but means of 300 'EF' and 200 'CH'
    // on slip 12 gives a single row of 500. The left joins keep rows lacking an account, document
    // or type, with empty text in their place, so the export can refuse them by name instead of
    // silently dropping them.
    db::Query q(db, u"SELECT COALESCE(C.CODIGO_BCT, '') AS codigo_bct, E.BOLETA AS Boleta, "
                    "P.CXC_TRANSACCION AS Cxc_Transaccion, "
                    "COALESCE(NULLIF(TRIM(DOC.DESCRIPCION), ''), T.DESCRIPCION, '') AS Descripcion, "
                    "E.FECHA AS Fecha, P.VALOR AS Valor, P.CXC_NUMERO AS NUMERO "
                    "FROM CXC_DEPOSITOS_ENC E INNER JOIN ("_s
                        + kSlipPayments
                        + u") P ON P.SLIP = E.NUMERO "
                          "LEFT JOIN BANCOS_CUENTAS C ON C.BANCO = E.BANCO AND C.CUENTA = E.CUENTA "
                          "AND C.MONEDA = E.MONEDA "
                          "LEFT JOIN CXC_ENC DOC ON DOC.CXC_TRANSACCION = P.CXC_TRANSACCION "
                          "AND DOC.NUMERO = P.CXC_NUMERO "
                          "LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                          "WHERE E.ESTADO = 'I' AND E.FECHA >= :desde AND E.FECHA < :hasta "
                          "ORDER BY E.FECHA, E.BANCO, E.CUENTA, E.BOLETA, P.CXC_TRANSACCION, P.CXC_NUMERO"_s);
    // The upper bound is the day after `hasta`, exclusive, so slips carrying a time on the last
    // day are included: 1 to 31 March binds 1 March and 1 April.
    q.bind(u":desde"_s, desde).bind(u":hasta"_s, hasta.addDays(1));
    q.exec();
    return reports::RowSet::fromQuery(q);
}

void ExportDepositVoucher(receivables::LedgerRun &run, const DepositVoucher &v, const QString &bankAccount,
                          const QString &typeAccount, const QString &series, const QDate &today)
{
    // Built from bank code and slip number only, which is why every payment of a slip lands in the
    // same voucher.
    const QString voucher = receivables::DepositVoucherNumber(v.bankCode, v.slip);
    const QString system = u"B"_s, module = u"1"_s, group = u"001"_s;
    // Once per run however many payments share the voucher: each payment
    // then writes its own lines and explanation beside the others'.
    run.removeVoucher(system, module, voucher);
    run.add(receivables::LedgerBankDeposit{v.bankCode, v.slip, v.date, v.amount, Money(1), today});
    // The two journal lines cancel out: a payment of 500 puts 500 on the bank's account and -500
    // on the type's, so the voucher stays balanced however many payments it gathers.
    run.add(receivables::LedgerJournalLine{system, module, voucher, v.date, bankAccount, v.amount, group});
    run.add(receivables::LedgerJournalLine{system, module, voucher, v.date, typeAccount, -v.amount, group});
    run.add(receivables::LedgerExplanation{system, module, voucher,
                                           v.description + u"  TRANSACCION: "_s + v.type + u", "_s + series + u'-'
                                               + QString::number(v.number)});
}

VelbrantExport VelbrantDepositExport(const db::Database &db, const QString &folder, const QDate &desde,
                                     const QDate &hasta, const QDate &today,
                                     const std::function<void(int row, int rows)> &progress)
{
    const reports::RowSet found = kavVelbrant(db, desde, hasta);
    // Returns before the run exists, so an empty range removes nothing from the ledger.
    if (found.isEmpty()) return VelbrantExport::NothingInRange;

    receivables::LedgerRun run(folder);
    // Clears the range's bank deposits first, so exporting the same dates again replaces them
    // rather than adding to them.
    run.removeBankDeposits(desde, hasta);
    QHash<QString, TypeAccount> types;
    db::Query typeQuery(db, u"SELECT COALESCE(CUENTA, '') AS CUENTA, COALESCE(SERIE, '') AS SERIE "
                            "FROM CXC_TRANSACCIONES WHERE CODIGO = :c"_s);
    // Ledger accounts already found, by bank code; only successful lookups are stored.
    QHash<QString, QString> bankAccounts;
    for (int i = 0; i < found.rowCount(); ++i) {
        DepositVoucher v;
        v.bankCode = found.value(i, u"codigo_bct"_s).toString().trimmed();
        v.slip = found.value(i, u"Boleta"_s).toString().trimmed();
        v.type = found.value(i, u"Cxc_Transaccion"_s).toString().trimmed();
        v.description = found.value(i, u"Descripcion"_s).toString().trimmed();
        v.date = db::parseDateTime(found.value(i, u"Fecha"_s)).date();
        v.amount = Money::fromVariant(found.value(i, u"Valor"_s));
        v.number = qint32(found.value(i, u"NUMERO"_s).toLongLong());
        const int row = i + 1;
        // Empty when the slip's bank, account and currency match no row of BANCOS_CUENTAS, or when
        // that row has no code.
        if (v.bankCode.isEmpty()) refuseRow(row, v, u"LA CUENTA BANCARIA NO TIENE CODIGO EN LA CONTABILIDAD"_s);
        if (v.slip.isEmpty() || v.slip.size() > 11)
            refuseRow(row, v, u"EL NUMERO DE BOLETA DEBE TENER DE 1 A 11 CARACTERES"_s);
        if (!bankAccounts.contains(v.bankCode)) {
            try {
                // A ledger error knows nothing of the row being exported, so it is caught and
                // thrown again with the row, slip and payment named.
                bankAccounts.insert(v.bankCode, run.bankLedgerAccount(v.bankCode));
            } catch (const dbf::Error &e) {
                refuseRow(row, v, e.message());
            }
        }
        if (!types.contains(v.type)) {
            // One prepared query serves all types, with a new code bound each time.
            typeQuery.bindCode(u":c"_s, v.type).exec();
            if (!typeQuery.next()) refuseRow(row, v, u"EL TIPO DE TRANSACCION NO EXISTE"_s);
            types.insert(v.type, {typeQuery.value(0).toString().trimmed(), typeQuery.value(1).toString().trimmed()});
        }
        const TypeAccount &t = types[v.type];
        // Tested outside the lookup above, so it applies to cached types as well. An empty series
        // is accepted.
        if (t.account.isEmpty()) refuseRow(row, v, u"EL TIPO DE TRANSACCION NO TIENE CUENTA CONTABLE"_s);
        ExportDepositVoucher(run, v, bankAccounts[v.bankCode], t.account, t.series, today);
    }
    // Each payment writes four records: its bank deposit, two lines and its explanation.
    const int rows = found.rowCount();
    // Progress is reported once per payment, after its fourth record: with 3 payments there are 12
    // records, and done = 8 reports 2 of 3. A change in the number of records added per payment
    // must change this 4 too.
    run.apply([&](int done, int) {
        if (progress && done % 4 == 0) progress(done / 4, rows);
    });
    run.commit();
    return VelbrantExport::Done;
}

}  // namespace tv::deposits
