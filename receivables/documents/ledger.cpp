/*
 * Collects the deletions and rows of one booking in memory, then writes them to four FoxPro tables
 * as a unit. The constructor opens and locks the tables; the remove and add methods only stage
 * into State; apply() converts and checks the rows, deletes, then appends, noting each record it
 * changed. takeBack() works from those notes, whether a failed apply(), undo() or the destructor
 * calls it. commit() drops the notes, so the order is stage, apply, commit. Positions 0 to 3 in
 * State::tables tie the rows, the deletions and the undo together.
 */
#include "receivables/documents/ledger.h"

#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <list>
#include <optional>
#include <variant>

namespace tv::receivables {

namespace {

const QString kBank = QStringLiteral("BTransacciones");
const QString kLines = QStringLiteral("CoDetallePolizasContables");
const QString kHeaders = QStringLiteral("CoCabeceraPolizascontables");
const QString kExplanations = QStringLiteral("CoExplicacionPolizas");
const QString kChart = QStringLiteral("bcatalogocuentas");
// Written into `quiengrabo` of deposits and headers, and matched by apply() when it deletes
// deposits: with another value here, deposits written earlier would no longer be found.
const QString kWriter = QStringLiteral("SYSTEMCXC");

// A value as the booking means it; how it is stored depends on the field it
// lands in (a date in a date, date-time or text field; an amount in a number,
// currency or text field). An empty date is the monostate.
using Value = std::variant<std::monostate, QString, QDate, QDateTime, Money, int>;

// One staged record, its values still in the booking's own types; apply() converts them once it
// has looked up the table's fields.
struct Row {
    int table = 0;  // index into State::tables
    QList<std::pair<QString, Value>> values;
};

// Chooses the stored form from the value's type and the field's type letter together. 5 January
// 2025 becomes the text "01/05/2025" in a 'C' or 'M' field, the start of that day in a 'T' field,
// and stays a date in any other. A pair without a case of its own is not refused here; that is
// left to the table's check() in apply().
QVariant stored(const dbf::Field &f, const Value &v)
{
    const char t = f.type;
    // Tested first because an empty date goes out as a null variant whatever the field type is.
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (const auto *s = std::get_if<QString>(&v)) return *s;
    if (const auto *d = std::get_if<QDate>(&v)) {
        if (t == 'C' || t == 'M') return d->toString(QStringLiteral("MM/dd/yyyy"));
        if (t == 'T') return d->startOfDay();
        return *d;
    }
    if (const auto *dt = std::get_if<QDateTime>(&v)) {
        if (t == 'C' || t == 'M') return dt->toString(QStringLiteral("MM/dd/yyyy HH:mm"));
        if (t == 'D') return dt->date();
        return *dt;
    }
    if (const auto *m = std::get_if<Money>(&v)) {
        if (t == 'C' || t == 'M') return m->toString(2);
        // A whole-number field has no decimals, so the amount is rounded before its integer part
        // is taken; without the rounding 12.75 would be cut to 12.
        if (t == 'I') return qlonglong(m->rounded(0).integerPart());
        return QVariant::fromValue(dbf::Currency{m->raw()});
    }
    // The other alternatives have all returned by now, so this get cannot throw.
    const int n = std::get<int>(v);
    if (t == 'L') return n != 0;
    if (t == 'C' || t == 'M') return QString::number(n);
    return n;
}

QString folderText(const QString &folder) { return QDir::toNativeSeparators(folder); }

// Character fields are padded with blanks to their width, so codes such as "005" are compared
// trimmed.
bool same(const QString &a, const QString &b) { return a.trimmed() == b.trimmed(); }

// One voucher of one system and module, compared without surrounding blanks.
QString voucherKey(const QString &system, const QString &module, const QString &voucher)
{
    // The separator keeps the three parts apart: without it module "1" with voucher "12" and
    // module "11" with voucher "2" would give the same key.
    return system.trimmed() + u'\x1f' + module.trimmed() + u'\x1f' + voucher.trimmed();
}

}  // namespace

QString LedgerFolder()
{
    // Without the setting the result is empty, which the LedgerRun constructor refuses with its
    // own message.
    return ReadIni(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QString()).trimmed();
}

// Blanks are trimmed before the length is measured, so 11 characters with blanks around them pass
// and get no zeros, while "123" gets eight. The fixed width is that of numdoc_btr.
QString ZeroFilledSlip(const QString &slip)
{
    const QString s = slip.trimmed();
    if (s.isEmpty()) throw dbf::Error(QStringLiteral("FALTA EL NUMERO DE BOLETA"));
    if (s.size() > 11) throw dbf::Error(QStringLiteral("EL NUMERO DE BOLETA %1 TIENE MAS DE 11 CARACTERES").arg(s));
    return QString(11 - s.size(), u'0') + s;
}

QString DepositVoucherNumber(const QString &bankCode, const QString &slip)
{
    return bankCode.trimmed() + ZeroFilledSlip(slip);
}

// Month and year are each padded to two digits, so the suffix has five characters in every month.
// nextReceivableVoucher() relies on that when it compares five characters at a fixed position.
QString ReceivableVoucherSuffix(const QDate &date)
{
    return u'-' + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))
           + QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------

struct LedgerRun::State {
    QString folder;
    QList<dbf::Table> tables;  // bank, lines, headers, explanations
    // Declared after the tables: members are destroyed in reverse order, so the holds end while
    // their tables still exist.
    std::list<dbf::Table::Hold> holds;
    // Opened by the first bankLedgerAccount() call and kept for later ones; it is only read, so
    // the run takes no hold on it.
    std::optional<dbf::Table> chart;

    // There is one range per run: a second removeBankDeposits() replaces the first.
    std::optional<std::pair<QDate, QDate>> bankRange;
    QSet<QString> vouchers;  // voucherKey of system, module and number
    // Appended in this order; apply() builds its converted records in step with it.
    QList<Row> rows;

    // What apply() did, to take back: appended records and recalled deletions.
    QList<std::pair<int, int>> appended;  // table, record
    // Like `appended`, it gets an entry only after the table accepted the change, so the undo
    // never touches a record this run left alone.
    QList<std::pair<int, int>> deleted;
    // Set before the first write and cleared once the writes are taken back. It stays set after
    // commit(), which is what stops a second apply().
    bool applied = false;
    bool committed = false;

    // An empty path from findTable() is turned into an error here, so that the message can name
    // both the table and the folder.
    dbf::Table open(const QString &name, dbf::Table::Mode mode) const
    {
        const QString path = dbf::findTable(folder, name);
        if (path.isEmpty())
            throw dbf::Error(QStringLiteral("NO SE ENCONTRO LA TABLA %1 EN LA CARPETA CONTABLE \"%2\"")
                                 .arg(name, folderText(folder)));
        return dbf::Table::open(path, mode);
    }

    // Takes back what apply() wrote, newest first, so a record appended and
    // then deleted ends deleted. Says what it did, or, when a table refused,
    // which records stayed behind and what to do about them.
    QString takeBack() noexcept
    {
        // Counted by position in `tables` and split by whether the table accepted the undo; the
        // message is built from these four maps.
        QMap<int, int> removed, recalled, leftAppended, leftDeleted;
        for (auto it = appended.crbegin(); it != appended.crend(); ++it) {
            // Each record has its own try, so one refusal does not keep the others from being
            // taken back.
            try {
                tables[it->first].markDeleted(it->second);
                ++removed[it->first];
            } catch (const dbf::Error &) {
                ++leftAppended[it->first];
            }
        }
        // The old records return only after the new ones were marked deleted, so unless a table
        // refused, a replaced voucher does not show both at once.
        for (auto it = deleted.crbegin(); it != deleted.crend(); ++it) {
            try {
                tables[it->first].recall(it->second);
                ++recalled[it->first];
            } catch (const dbf::Error &) {
                ++leftDeleted[it->first];
            }
        }
        // Emptied even when a table refused, so a later undo() or the destructor finds nothing
        // left and does not repeat the work. The counts for the message are already in the maps.
        appended.clear();
        deleted.clear();
        const auto counts = [&](const QMap<int, int> &byTable) {
            QStringList parts;
            for (auto it = byTable.cbegin(); it != byTable.cend(); ++it)
                parts << QStringLiteral("%1 EN %2").arg(it.value()).arg(QFileInfo(tables[it.key()].path()).fileName());
            return parts.join(QStringLiteral(", "));
        };
        // A single refused record is enough for the second message, which lists only what stayed
        // behind.
        if (leftAppended.isEmpty() && leftDeleted.isEmpty()) {
            QStringList undone;
            if (!removed.isEmpty())
                undone << QStringLiteral("SE QUITARON LOS REGISTROS AGREGADOS (%1)").arg(counts(removed));
            if (!recalled.isEmpty())
                undone << QStringLiteral("SE RECUPERARON LOS REGISTROS BORRADOS (%1)").arg(counts(recalled));
            if (undone.isEmpty()) undone << QStringLiteral("NO SE HABIA CAMBIADO NADA");
            return QStringLiteral("SE DESHICIERON LOS CAMBIOS DE ESTA OPERACION EN LA CONTABILIDAD: ")
                   + undone.join(QStringLiteral("; "));
        }
        QStringList left;
        if (!leftAppended.isEmpty())
            left << QStringLiteral("QUEDARON REGISTROS AGREGADOS (%1)").arg(counts(leftAppended));
        if (!leftDeleted.isEmpty()) left << QStringLiteral("QUEDARON REGISTROS BORRADOS (%1)").arg(counts(leftDeleted));
        return QStringLiteral("NO SE PUDIERON DESHACER TODOS LOS CAMBIOS DE ESTA OPERACION EN LA CONTABILIDAD: ")
               + left.join(QStringLiteral("; "))
               + QStringLiteral(". VUELVA A EJECUTAR LA EXPORTACION, QUE LOS REEMPLAZA");
    }
};

LedgerRun::LedgerRun(const QString &folder) : s_(std::make_unique<State>())
{
    s_->folder = folder.trimmed();
    if (s_->folder.isEmpty())
        throw dbf::Error(
            QStringLiteral("NO ESTA CONFIGURADA LA CARPETA DE LA CONTABILIDAD ([CONTA_DB] DB_PATH EN DATA.INI)"));
    if (!QFileInfo(s_->folder).isDir())
        throw dbf::Error(
            QStringLiteral("NO SE ENCONTRO LA CARPETA DE LA CONTABILIDAD \"%1\"").arg(folderText(s_->folder)));
    // This order fixes the positions used everywhere else: 0 bank, 1 lines, 2 headers, 3
    // explanations. All four are opened before the first hold is taken, so a missing table ends
    // the run with nothing locked.
    for (const QString &name : {kBank, kLines, kHeaders, kExplanations})
        s_->tables.append(s_->open(name, dbf::Table::Mode::ReadWrite));
    // Always the same order, so two workstations never wait on each other.
    for (dbf::Table &t : s_->tables) s_->holds.push_back(t.hold());
}

LedgerRun::~LedgerRun()
{
    // Covers a caller that leaves between apply() and commit(), for instance by an exception from
    // its database transaction. The text takeBack() returns is dropped, as a destructor has no
    // caller to give it to.
    if (s_->applied && !s_->committed) s_->takeBack();
}

QString LedgerRun::bankLedgerAccount(const QString &bankCode) const
{
    if (!s_->chart) s_->chart = s_->open(kChart, dbf::Table::Mode::ReadOnly);
    // The first chart row with this code decides. A missing code and a code with a blank ledger
    // account get different messages, as they are put right in different places.
    const auto row = s_->chart->findFirst(QStringLiteral("CODIGO_BCT"), bankCode.trimmed());
    if (!row)
        throw dbf::Error(
            QStringLiteral("LA CUENTA BANCARIA %1 NO EXISTE EN EL CATALOGO DE LA CONTABILIDAD").arg(bankCode.trimmed()));
    const QString account = row->text(QStringLiteral("CODCUE_BCT")).trimmed();
    if (account.isEmpty())
        throw dbf::Error(
            QStringLiteral("LA CUENTA BANCARIA %1 NO TIENE CUENTA CONTABLE EN LA CONTABILIDAD").arg(bankCode.trimmed()));
    return account;
}

// Derives the number from the journal lines already in the table. With "0000000007-0324",
// "0000000012-0324" and "0000000040-0224" there, a date in March 2024 gives "0000000013-0324"; a
// month without numbers starts at 1. Staged rows are not in the table yet, so two calls without an
// apply() between them return the same number.
QString LedgerRun::nextReceivableVoucher(const QDate &date) const
{
    const QString suffix = ReceivableVoucherSuffix(date);
    qlonglong highest = 0;
    for (const dbf::Record &r : s_->tables[1].records()) {
        if (!same(r.text(QStringLiteral("grupol_dpc")), QStringLiteral("005"))) continue;
        const QString number = r.text(QStringLiteral("numpol_dpc"));
        // Drops other months, and also texts too short to have a whole suffix after ten
        // characters.
        if (number.mid(10, 5) != suffix) continue;
        // Takes the maximum because records need not lie in number order. A first part that is not
        // a number converts to 0 and changes nothing.
        highest = std::max(highest, number.left(10).trimmed().toLongLong());
    }
    return QStringLiteral("%1").arg(highest + 1, 10, 10, QLatin1Char('0')) + suffix;
}

void LedgerRun::removeBankDeposits(const QDate &from, const QDate &to) { s_->bankRange = std::pair{from, to}; }

void LedgerRun::removeVoucher(const QString &system, const QString &module, const QString &voucher)
{
    // A set holds a voucher staged twice as one entry and lets apply() test each record with one
    // lookup.
    s_->vouchers.insert(voucherKey(system, module, voucher));
}

void LedgerRun::add(const LedgerBankDeposit &d)
{
    // ZeroFilledSlip() throws here for an empty or overlong slip, so such a deposit is refused
    // while staging, before any table is touched. Fields without content are still named, as empty
    // text, 0 or an empty date.
    s_->rows.append({0,
                     {{QStringLiteral("sistema_btr"), QStringLiteral("B")},
                      {QStringLiteral("tipotr_btr"), QStringLiteral("1")},
                      {QStringLiteral("codcuen_btr"), d.bankCode.trimmed()},
                      {QStringLiteral("numdoc_btr"), ZeroFilledSlip(d.slip)},
                      {QStringLiteral("fecha_btr"), d.date},
                      {QStringLiteral("monto_btr"), d.amount},
                      {QStringLiteral("tasacam_btr"), d.rate},
                      {QStringLiteral("nombre_btr"), QStringLiteral("DEPOSITO")},
                      {QStringLiteral("grupol_btr"), QStringLiteral("001")},
                      {QStringLiteral("quiengrabo"), kWriter},
                      {QStringLiteral("horagrabado"), d.recordedOn},
                      {QStringLiteral("codcdc_btr"), QString()},
                      {QStringLiteral("codprv_btr"), QString()},
                      {QStringLiteral("motchq_btr"), QString()},
                      {QStringLiteral("feopba_btr"), std::monostate{}},
                      {QStringLiteral("hechop_btr"), QString()},
                      {QStringLiteral("revp_btr"), QString()},
                      {QStringLiteral("autp_btr"), QString()},
                      {QStringLiteral("comota_btr"), QString()},
                      {QStringLiteral("nonego_btr"), 0},
                      {QStringLiteral("anulad_btr"), 0},
                      {QStringLiteral("quienmodifico"), QString()},
                      {QStringLiteral("horamodificado"), std::monostate{}}}});
}

// The voucher goes in as given, untrimmed. nextReceivableVoucher() reads its number by position,
// so a receivable voucher has to begin with its ten digits.
void LedgerRun::add(const LedgerJournalLine &l)
{
    s_->rows.append({1,
                     {{QStringLiteral("sistema_dpc"), l.system},
                      {QStringLiteral("modulo_dpc"), l.module},
                      {QStringLiteral("numpol_dpc"), l.voucher},
                      {QStringLiteral("fecha_dpc"), l.date},
                      {QStringLiteral("codcdc_dpc"), QStringLiteral(" ")},
                      {QStringLiteral("codcue_dpc"), l.account},
                      {QStringLiteral("monto_dpc"), l.amount},
                      {QStringLiteral("grupol_dpc"), l.group},
                      {QStringLiteral("feccon_dpc"), std::monostate{}}}});
}

void LedgerRun::add(const LedgerVoucherHeader &h)
{
    // Rebuilds the time from hour and minute, dropping seconds and milliseconds: 14:37:52 is
    // stored as 14:37:00.
    const QDateTime minute(h.recordedAt.date(), QTime(h.recordedAt.time().hour(), h.recordedAt.time().minute()));
    s_->rows.append({2,
                     {{QStringLiteral("numero_cpc"), h.voucher},
                      {QStringLiteral("grupol_cpc"), h.group},
                      {QStringLiteral("fecha_cpc"), h.date},
                      {QStringLiteral("quiengrabo"), kWriter},
                      {QStringLiteral("quienmodifico"), QString()},
                      {QStringLiteral("horagrabado"), minute},
                      {QStringLiteral("horamodificado"), std::monostate{}}}});
}

// System, module and voucher must be the ones used for the journal lines, since one
// removeVoucher() key finds the records of both tables.
void LedgerRun::add(const LedgerExplanation &e)
{
    s_->rows.append({3,
                     {{QStringLiteral("sistema_epl"), e.system},
                      {QStringLiteral("modulo_epl"), e.module},
                      {QStringLiteral("numpol_epl"), e.voucher},
                      {QStringLiteral("razon_epl"), e.text}}});
}

// Works in three passes: check all rows, delete, append. Deleting has to come before appending
// because a voucher's new lines carry the same key as the old ones and would be deleted along with
// them.
void LedgerRun::apply(const std::function<void(int done, int total)> &progress)
{
    // The rows stay staged after a write, so a second call would append them all again.
    if (s_->applied) throw dbf::Error(QStringLiteral("ESTA OPERACION CONTABLE YA SE ESCRIBIO"));
    // Every row is checked against its table before anything is touched.
    QList<QVariantMap> records;
    // Runs parallel to `rows`: the record at position i goes to the table named by row i.
    records.reserve(s_->rows.size());
    for (const Row &row : s_->rows) {
        const dbf::Table &t = s_->tables[row.table];
        QVariantMap values;
        for (const auto &[name, value] : row.values) {
            // The stored form depends on the type the field has in the opened table, so each field
            // is looked up by name there.
            const int i = t.fieldIndex(name);
            if (i < 0)
                throw dbf::Error(QStringLiteral("LA TABLA %1 DE LA CONTABILIDAD NO TIENE EL CAMPO %2")
                                     .arg(QFileInfo(t.path()).fileName(), name.toUpper()));
            values.insert(name, stored(t.fields()[i], value));
        }
        try {
            // A row that does not fit stops the run while the tables are still unchanged, so this
            // message can say that nothing was written and no undo is needed.
            t.check(values);
        } catch (const dbf::Error &e) {
            throw dbf::Error(QStringLiteral("%1 (TABLA %2); NO SE ESCRIBIO NADA EN LA CONTABILIDAD")
                                 .arg(e.message(), QFileInfo(t.path()).fileName()));
        }
        records.append(values);
    }

    s_->applied = true;
    try {
        const auto removeFrom = [&](int table, const std::function<bool(const dbf::Record &)> &match) {
            for (const dbf::Record &r : s_->tables[table].records()) {
                if (!match(r)) continue;
                s_->tables[table].markDeleted(r.index());
                s_->deleted.append({table, r.index()});
            }
        };
        if (s_->bankRange) {
            const auto [from, to] = *s_->bankRange;
            // The writer is part of the match, so deposits recorded under another name for the
            // same days stay. Both ends count: for 1 to 31 March a deposit of 31 March is deleted.
            // A record without a valid date is kept.
            removeFrom(0, [&](const dbf::Record &r) {
                const QDate d = r.date(QStringLiteral("fecha_btr"));
                return same(r.text(QStringLiteral("sistema_btr")), QStringLiteral("B"))
                       && same(r.text(QStringLiteral("tipotr_btr")), QStringLiteral("1"))
                       && same(r.text(QStringLiteral("quiengrabo")), kWriter) && d.isValid() && d >= from && d <= to;
            });
        }
        // Each table is read once, however many vouchers the run replaces.
        if (!s_->vouchers.isEmpty()) {
            // The two tables name their key fields differently; passing the names in lets both
            // build the same key that removeVoucher() staged.
            const auto staged = [&](const dbf::Record &r, const char *sys, const char *mod, const char *num) {
                return s_->vouchers.contains(
                    voucherKey(r.text(QLatin1String(sys)), r.text(QLatin1String(mod)), r.text(QLatin1String(num))));
            };
            removeFrom(1, [&](const dbf::Record &r) { return staged(r, "sistema_dpc", "modulo_dpc", "numpol_dpc"); });
            removeFrom(3, [&](const dbf::Record &r) { return staged(r, "sistema_epl", "modulo_epl", "numpol_epl"); });
        }
        for (int i = 0; i < records.size(); ++i) {
            const int table = s_->rows[i].table;
            // The number append() returns is noted at once, as takeBack() has no other way to find
            // the record.
            s_->appended.append({table, s_->tables[table].append(records[i])});
            // Counts appended rows only, not deletions, and ends at the total. An exception thrown
            // by `progress` lands in the catches below and takes the writes back too.
            if (progress) progress(i + 1, int(records.size()));
        }
    } catch (const dbf::Error &e) {
        // The undo comes before the new error is built because its outcome is part of the message:
        // first what failed, then what became of the writes.
        const QString undone = s_->takeBack();
        s_->applied = false;
        throw dbf::Error(e.message() + QStringLiteral("; ") + undone);
    } catch (...) {
        // Other exceptions travel on unchanged, so the undo's text is not passed along, but the
        // writes are taken back in the same way.
        s_->takeBack();
        s_->applied = false;
        throw;
    }
}

void LedgerRun::commit()
{
    // Belongs after apply() and after the caller's own transaction: from here on undo() and the
    // destructor leave the tables as they are, and the notes needed for an undo are gone.
    s_->committed = true;
    s_->appended.clear();
    s_->deleted.clear();
}

void LedgerRun::undo()
{
    // Before apply() there are no notes, so nothing in the tables changes. Staged rows and
    // deletions are kept, which means apply() can be called again after an undo.
    if (s_->committed) return;
    s_->takeBack();
    s_->applied = false;
}

// ---------------------------------------------------------------------------

void CreateLedgerTables(const QString &folder)
{
    using dbf::Type;
    const QDir dir(folder);
    const QString container = dir.filePath(QStringLiteral("velbrant.dbc"));
    // A container already in the folder is kept, and the new tables are added to it.
    if (!QFileInfo::exists(container)) dbf::Table::createContainer(container);
    const auto text = [](const char *name, int length) {
        return dbf::FieldSpec{QString::fromLatin1(name), Type::Character, length};
    };
    const auto date = [](const char *name) { return dbf::FieldSpec{QString::fromLatin1(name), Type::Date}; };
    const auto stamp = [](const char *name) { return dbf::FieldSpec{QString::fromLatin1(name), Type::DateTime}; };
    const auto number = [](const char *name, int length, int decimals) {
        return dbf::FieldSpec{QString::fromLatin1(name), Type::Numeric, length, decimals};
    };
    const auto make = [&](const QString &name, const QList<dbf::FieldSpec> &fields) {
        // A table file's own header holds names of up to 10 characters, so longer ones such as
        // "horamodificado" need the container passed here.
        dbf::Table::create(dir.filePath(name.toLower() + QStringLiteral(".dbf")), fields,
                           dbf::Table::Flavor::VisualFoxPro, container);
    };
    // `horagrabado` is a date here but a date-time in the headers; stored() converts by field
    // type, so each add() can pass the type it has.
    make(kBank, {text("sistema_btr", 1),       text("tipotr_btr", 1),      text("codcuen_btr", 10),
                 text("numdoc_btr", 11),       date("fecha_btr"),          number("monto_btr", 16, 2),
                 number("tasacam_btr", 12, 4), text("nombre_btr", 40),     text("grupol_btr", 3),
                 text("quiengrabo", 10),       date("horagrabado"),        text("codcdc_btr", 10),
                 text("codprv_btr", 10),       text("motchq_btr", 40),     date("feopba_btr"),
                 text("hechop_btr", 10),       text("revp_btr", 10),       text("autp_btr", 10),
                 text("comota_btr", 60),       number("nonego_btr", 1, 0), number("anulad_btr", 1, 0),
                 text("quienmodifico", 10),    date("horamodificado")});
    // 25 characters hold both kinds of voucher number: at most 21 for a deposit (a bank code of 10
    // and a slip of 11) and 15 for a receivable document.
    make(kLines, {text("sistema_dpc", 1), text("modulo_dpc", 1), text("numpol_dpc", 25), date("fecha_dpc"),
                  text("codcdc_dpc", 10), text("codcue_dpc", 20), number("monto_dpc", 16, 2), text("grupol_dpc", 3),
                  date("feccon_dpc")});
    make(kHeaders, {text("numero_cpc", 25), text("grupol_cpc", 3), date("fecha_cpc"), text("quiengrabo", 10),
                    text("quienmodifico", 10), stamp("horagrabado"), stamp("horamodificado")});
    // 254 characters is the widest a FoxPro character field can be.
    make(kExplanations,
         {text("sistema_epl", 1), text("modulo_epl", 1), text("numpol_epl", 25), text("razon_epl", 254)});
    // Starts empty like the others, so bankLedgerAccount() throws for every code until accounts
    // are put in.
    make(kChart, {text("codigo_bct", 10), text("codcue_bct", 20), text("nombre_bct", 40)});
}

}  // namespace tv::receivables
