#pragma once
// Deposit slip headers without windows: the lists the slip windows choose
// from, the save of a new slip and the mark of a definitive print. The lines
// and sums of a slip are kept by the procedures (procedures.h).
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tv::deposits {

/// The currency entries of the slip list: the code padded to five, "-", the
/// name; by code.
QStringList CurrencyEntries(const db::Database &db);
/// The payment types a slip carries (TIPO 'A', FORMA 2), by code: the code
/// padded to five, " - ", the description.
QStringList PaymentTypeEntries(const db::Database &db);

/// One company bank account a slip may go into.
struct BankAccount {
    QString cuenta;
    QString moneda;
    QString codigo;  // the bank's code
    QString banco;   // the bank's name
};
/// Every company account with its bank, by bank and account.
QList<BankAccount> BankAccounts(const db::Database &db);

/// A new slip's header as the clerk typed it.
struct NewDepositSlip {
    QString banco;
    QString cuenta;
    QString moneda;
    QString boleta;  // as typed; compared without surrounding blanks
    QDate fecha;
    QString usuario;
    Money efectivo;
    Money cheques;
};

/// Writes the slip in state 'P' with TOTALBCO = cash + cheques and a new
/// internal number from the 'DEPO' series, after testing that no slip of the
/// same bank, account and currency has that slip number; test, number and
/// insert run in one transaction. Returns the new number, or nothing (with
/// nothing written) when the slip number is taken, also when another
/// workstation took it a moment before.
std::optional<int> SaveDepositSlip(const db::Database &db, const NewDepositSlip &slip);

/// A definitive print: slip `numero` becomes 'I'.
void MarkSlipPrinted(const db::Database &db, int numero);

}  // namespace tv::deposits
