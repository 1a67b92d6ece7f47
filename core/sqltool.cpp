/*
 * Lets the maker login type SQL against the main database, either as a query that fills the grid
 * or as a statement that only reports errors. Both take the same path: allowed() checks the login,
 * admit() refuses or logs the text, and only then does QSqlQuery run it. A text that fails in the
 * database has thus already been logged. rows_ is the model on show, and it is replaced only when
 * a new query has been read to its end.
 */
#include "core/sqltool.h"

#include "core/dberrorbox.h"
#include "core/security.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tv::core {

namespace {
const QString kMask = QStringLiteral("********");

// The error box of both operations: the error number, two blanks, the description.
void showSqlError(QWidget *parent, const QSqlError &e)
{
    // An error raised before the server answers, such as a lost connection, may have no database
    // text; the driver's text is shown then.
    const QString description = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    ui::MsgBox(parent, e.nativeErrorCode() + QStringLiteral("  ") + description.trimmed(), ui::Buttons::Ok,
               ui::Icon::None, QStringLiteral("Error"));
}
}  // namespace

// The comparison is exact and MakerLoginCode() is in lower case, so the session must hold the code
// in lower case too.
bool CanUseSqlTool() { return ctx().SessionUserCode == MakerLoginCode(); }

QString SqlToolRefusal(const QString &sql)
{
    // Words of the text, upper case, with the quotes of quoted names taken
    // out; string literals and comments are read too, since text can become
    // SQL at run time.
    QString plain = sql.toUpper();
    plain.remove(u'"');
    plain.remove(u'`');
    plain.remove(u'[');
    plain.remove(u']');
    // Underscore, digits and $ count as part of a word, so names are compared whole:
    // CXC_TRANSACCIONES_USUARIOS is one word and is not taken for USUARIOS.
    static const QRegularExpression wordRe(QStringLiteral("[A-Z0-9_$]+"));
    QStringList words;
    for (auto it = wordRe.globalMatch(plain); it.hasNext();) words << it.next().captured();

    static const QStringList users = {QStringLiteral("USUARIOS"), QStringLiteral("PASSWORD")};
    for (const QString &w : words)
        if (users.contains(w)) return QStringLiteral("LA HERRAMIENTA SQL NO USA LA TABLA USUARIOS NI SUS CLAVES");

    static const QStringList indirect = {QStringLiteral("EXECUTE"),      QStringLiteral("TS_STAT"),
                                         QStringLiteral("TS_REWRITE"),   QStringLiteral("PG_STATS"),
                                         QStringLiteral("PG_STATISTIC"), QStringLiteral("PG_STATS_EXT"),
                                         QStringLiteral("FUNCTION"),     QStringLiteral("PROCEDURE"),
                                         QStringLiteral("TRIGGER"),      QStringLiteral("RULE"),
                                         QStringLiteral("EXTENSION")};
    // DO counts only as the opening word, because it is ordinary elsewhere, as in INSERT ... ON
    // CONFLICT DO NOTHING.
    const bool startsWithDo =
        !words.isEmpty() && words.first() == QStringLiteral("DO") && plain.trimmed().startsWith(QStringLiteral("DO"));
    // The & is not a word character, so this mark must be sought in the whole text. It matches
    // inside literals as well: 'MENU&CO' is refused.
    bool found = startsWithDo || plain.contains(QStringLiteral("U&"));
    // _TO_XML is sought inside the word because the family has many names, such as QUERY_TO_XML
    // and TABLE_TO_XML. The listed words must match whole.
    for (const QString &w : words) found = found || indirect.contains(w) || w.contains(QStringLiteral("_TO_XML"));
    if (found)
        return QStringLiteral("LA HERRAMIENTA SQL NO EJECUTA SQL ARMADO EN TEXTOS, ESTADISTICAS NI VOLCADOS, "
                              "NI CREA FUNCIONES, PROCEDIMIENTOS, DISPARADORES, REGLAS O EXTENSIONES");
    return {};
}

void LogSqlToolText(const db::Database &db, const QString &kind, const QString &sql)
{
    // The typed text is bound as a value, so quotes inside it cannot break the insert. A failure
    // here must surface as a database error, which is what admit() relies on to stop the run.
    db::Query log(db, QStringLiteral("INSERT INTO SQL_LOGS(REF1, REF2, USUARIO, FECHA, ISQL) "
                                     "VALUES('QUERYS', :ref2, :usuario, :fecha, :isql)"));
    log.bind(QStringLiteral(":ref2"), kind)
        .bind(QStringLiteral(":usuario"), ctx().SessionUserCode)
        .bind(QStringLiteral(":fecha"), Clock::now())
        .bind(QStringLiteral(":isql"), sql)
        .exec();
}

frmQuerys::frmQuerys() : ui::Form(QStringLiteral("frmQuerys"))
{
    setWindowTitle(QStringLiteral("HERRAMIENTA SQL"));
    tSql = new QLineEdit(this);
    tSql->setObjectName(QStringLiteral("tSql"));
    dgDetalle = new QTableView(this);
    dgDetalle->setObjectName(QStringLiteral("dgDetalle"));
    dgDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An empty model from the start gives the first successful query something to replace and
    // delete.
    rows_ = new QStandardItemModel(this);
    dgDetalle->setModel(rows_);
    mSql = new QLineEdit(this);
    mSql->setObjectName(QStringLiteral("mSql"));
    cEjecutar = new QPushButton(QStringLiteral("Execute"), this);
    cEjecutar->setObjectName(QStringLiteral("cEjecutar"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tSql);
    lay->addWidget(dgDetalle, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mSql, 1);
    bottom->addWidget(cEjecutar);
    lay->addLayout(bottom);
    resize(900, 560);

    ui::OnKey(tSql, Qt::Key_Return, [this] { runQuery(); });
    connect(cEjecutar, &QPushButton::clicked, this, &frmQuerys::runStatement);
}

bool frmQuerys::allowed()
{
    if (CanUseSqlTool()) return true;
    ui::MsgBox(this, QStringLiteral("NO TIENE ACCESO A ESTA OPCION"), ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

bool frmQuerys::admit(const QString &kind, const QString &sql)
{
    // The refusal comes before the logging, so the log holds only texts that are about to run.
    const QString refusal = SqlToolRefusal(sql);
    if (!refusal.isEmpty()) {
        ui::MsgBox(this, refusal, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error"));
        return false;
    }
    // If the audit row cannot be written, the error is shown and the result is false, so the text
    // does not run unlogged.
    return RunShowingDbError(this, QStringLiteral("NO SE PUDO REGISTRAR EL TEXTO EN LA BITACORA"),
                             [&] { LogSqlToolText(mainDb(), kind, sql); });
}

QString frmQuerys::displayText(const QString &column, const QVariant &value)
{
    // Null is answered before the mask test, so an unset password shows as an empty cell rather
    // than as stars.
    if (value.isNull()) return QString();
    const QString text = value.toString();
    // Password columns, and password hashes wherever a query puts them.
    if (column.compare(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) == 0
        || text.contains(QStringLiteral("$argon2")))
        return kMask;
    return text;
}

void frmQuerys::runQuery()
{
    if (!allowed()) return;
    const QString sql = tSql->text();
    if (!admit(QStringLiteral("CONSULTA"), sql)) return;
    QSqlQuery q(mainDb().handle());
    // Has to be set before exec. The rows are read once from first to last, so the driver need not
    // keep them all for moving back.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        showSqlError(this, q.lastError());
        return;  // the grid keeps the rows it showed
    }
    // The column names are known even when no row comes back, so an empty result still shows its
    // headers.
    const QSqlRecord rec = q.record();
    auto *model = new QStandardItemModel(0, rec.count(), this);
    QStringList headers;
    for (int c = 0; c < rec.count(); ++c) headers << rec.fieldName(c);
    model->setHorizontalHeaderLabels(headers);
    while (q.next()) {
        QList<QStandardItem *> row;
        row.reserve(rec.count());
        for (int c = 0; c < rec.count(); ++c) row << new QStandardItem(displayText(headers[c], q.value(c)));
        model->appendRow(row);
    }
    // next() returns false both at the end and on an error, so only this test tells a full result
    // from a broken one. The half-filled model is dropped and the grid keeps its earlier rows.
    if (q.lastError().isValid()) {
        delete model;
        showSqlError(this, q.lastError());
        return;
    }
    // The grid must be given the new model before the old one is deleted, or it would be left
    // pointing to a freed object.
    dgDetalle->setModel(model);
    delete rows_;
    rows_ = model;
}

void frmQuerys::runStatement()
{
    if (mSql->text().isEmpty()) return;
    if (!allowed()) return;
    // This same trimmed text is logged and executed, so the audit row matches what ran.
    const QString sql = mSql->text().trimmed();
    if (!admit(QStringLiteral("SENTENCIA"), sql)) return;
    QSqlQuery q(mainDb().handle());
    // Rows returned by a SELECT typed here are discarded, and the grid is not refreshed after a
    // change.
    if (!q.exec(sql)) showSqlError(this, q.lastError());
}

}  // namespace tv::core
