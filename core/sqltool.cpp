#include "core/sqltool.h"

#include "core/security.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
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
    const QString description = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    ui::MsgBox(parent, e.nativeErrorCode() + QStringLiteral("  ") + description.trimmed(), ui::Buttons::Ok,
               ui::Icon::None, QStringLiteral("Error"));
}
} // namespace

bool CanUseSqlTool() { return ctx().SessionUserCode == MakerLoginCode(); }

frmQuerys::frmQuerys() : ui::Form(QStringLiteral("frmQuerys"))
{
    setWindowTitle(QStringLiteral("HERRAMIENTA SQL"));
    tSql = new QLineEdit(this);
    tSql->setObjectName(QStringLiteral("tSql"));
    dgDetalle = new QTableView(this);
    dgDetalle->setObjectName(QStringLiteral("dgDetalle"));
    dgDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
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

QString frmQuerys::displayText(const QString &column, const QVariant &value)
{
    if (value.isNull()) return QString();
    const QString text = value.toString();
    // Password columns, and password hashes wherever a query puts them.
    if (column.compare(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) == 0 || text.contains(QStringLiteral("$argon2")))
        return kMask;
    return text;
}

void frmQuerys::runQuery()
{
    if (!allowed()) return;
    QSqlQuery q(mainDb().handle());
    q.setForwardOnly(true);
    if (!q.exec(tSql->text())) {
        showSqlError(this, q.lastError());
        return;  // the grid keeps the rows it showed
    }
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
    if (q.lastError().isValid()) {
        delete model;
        showSqlError(this, q.lastError());
        return;
    }
    dgDetalle->setModel(model);
    delete rows_;
    rows_ = model;
}

void frmQuerys::runStatement()
{
    if (mSql->text().isEmpty()) return;
    if (!allowed()) return;
    QSqlQuery q(mainDb().handle());
    if (!q.exec(mSql->text().trimmed())) showSqlError(this, q.lastError());
}

} // namespace tv::core
