/*
 * Adds up what a client owes on credit in the movement headers of two agencies and turns it into
 * one message. Two steps run in order and the first refusal ends the check, so a client who is
 * both late and over the limit hears only about the late invoices. Each step asks a helper once
 * per agency and adds the answers, a missing table counting as zero.
 */
#include "sales/invoicing/credit.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "sales/orders/pe2_window.h"

#include <QLabel>
#include <QLineEdit>

namespace tv::invoicing {

namespace {
// The movement headers of agencies 01 and 02 by their own names, whatever
// agency is chosen. An agency whose tables were never made has no invoices.
const QString kAgency01 = QStringLiteral("MOV01A");
const QString kAgency02 = QStringLiteral("MOV02A");

// The date bound is strict, so the caller decides whether a day counts: on 10 March agency 01
// passes the 11th and an invoice due on the 10th is counted, while agency 02 passes the 10th and
// it is not.
qlonglong overdue(const db::Database &db, const QString &table, const QString &cliente, const QDate &dueBefore)
{
    if (!db::tableExists(db, table)) return 0;
    // A table name cannot be a bound parameter, so it is joined into the text; it only comes from
    // the two constants above.
    db::Query q(db, QStringLiteral("SELECT COUNT(1) AS VENCIDAS FROM ") + table
                        + QStringLiteral(" WHERE CLIENTE = :c AND CONTCRED = 2 AND FVENCIMIENTO < :d AND SALDO > 0"));
    q.bindCode(QStringLiteral(":c"), cliente).bind(QStringLiteral(":d"), dueBefore).exec();
    return q.next() ? q.integer(QStringLiteral("VENCIDAS")) : 0;
}

// Rows with a negative SALDO are left out, so they do not enlarge the credit left.
Money openBalance(const db::Database &db, const QString &table, const QString &cliente)
{
    if (!db::tableExists(db, table)) return {};
    db::Query q(db, QStringLiteral("SELECT SUM(SALDO) AS SALDOS FROM ") + table
                        + QStringLiteral(" WHERE CLIENTE = :c AND CONTCRED = 2 AND SALDO > 0"));
    q.bindCode(QStringLiteral(":c"), cliente).exec();
    // SUM without GROUP BY returns a row even when no invoice matches, holding NULL.
    return q.next() ? q.money(QStringLiteral("SALDOS")) : Money();
}
}  // namespace

CreditCheckResult ClientCreditCheck(const db::Database &db, const QString &cliente, Money total, const QDate &today)
{
    // Agency 01 counts an invoice due today as overdue, agency 02 only those
    // due before today. Dates are compared by day.
    const qlonglong count = overdue(db, kAgency01, cliente, today.addDays(1)) + overdue(db, kAgency02, cliente, today);
    if (count > 0)
        return {QStringLiteral("EL CLIENTE TIENE -->") + core::FormatAmount(Money(count))
                    + QStringLiteral("<-- FACTURAS VENCIDAS, NO SE PUEDE EFECTUAR PEDIDO"),
                true};

    const Money balance = openBalance(db, kAgency01, cliente) + openBalance(db, kAgency02, cliente);
    db::Query q(db, QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), cliente).exec();
    // An unknown code is noticed only here, after the overdue count.
    if (!q.next()) return {QStringLiteral("CODIGO DE CLIENTE INVALIDO"), true};
    // Without a limit nothing is known to be short.
    if (!q.isNull(QStringLiteral("LIMITE"))) {
        // LIMITE 5,000 with 4,200 open leaves 800: an order of 800 passes, 800.01 is refused. A
        // limit of 0 is a real limit, unlike NULL.
        const Money available = q.money(QStringLiteral("LIMITE")) - balance;
        if (available < total)
            return {QStringLiteral("EL CLIENTE TIENE Q.: ") + core::FormatAmount(available)
                        + QStringLiteral(" DE CREDITO DISPONIBLE, NO SE PUEDE OPERAR PEDIDO"),
                    true};
    }
    return {QStringLiteral("NO TIENE"), false};
}

void CheckClientCredit(orders::frmPE2 &w)
{
    const CreditCheckResult r =
        ClientCreditCheck(core::mainDb(), w.tCliente->text(), core::ParseAmount(w.lTotal->text()), Clock::today());
    if (r.refused) ui::Inform(&w, r.text, QStringLiteral("FACTURACION"));
    else ui::MsgBox(&w, r.text);
}

}  // namespace tv::invoicing
