/*
 * Reads and writes the name of a department and supplies the shared master window with the steps
 * that differ for this table. The base window handles the code box and buttons; loadRecord,
 * storeRecord and resetFields move the name between mDesc and the row, and their results tell the
 * base whether the step succeeded.
 */
#include "catalogs/articles/depa.h"

#include "core/workcontext.h"
#include "platform/db/rows.h"

#include <QLabel>
#include <QLineEdit>

namespace tv::articles {

namespace {
const QString kTable = QStringLiteral("DEPARTAMENTOS");

struct Department {
    QString nombre;
};
// Pairs each column with its member; SaveRow writes from this table, so a further column needs an
// entry here and a member above.
const std::initializer_list<db::RowColumn<Department>> kColumns = {{"NOMBRE", &Department::nombre}};
}  // namespace

std::optional<QString> FindDepartment(const db::Database &db, const QString &code)
{
    return db::FindRowText(db, kTable, code, QStringLiteral("NOMBRE"));
}

void SaveDepartment(const db::Database &db, const QString &code, const QString &name, bool isNew)
{
    db::SaveRow(db, kTable, code, Department{name}, kColumns, isNew);
}

frmDepa::frmDepa()
    : MasterWindow({.name = QStringLiteral("frmDepa"),
                    .caption = QStringLiteral("ABC de Departamentos"),
                    .title = QStringLiteral("Departamentos"),
                    .titleLabelName = QStringLiteral("Label4"),
                    .searchKind = SearchKind,
                    .codeLength = 5,
                    .canDelete = false,
                    .clearSearchFlagOnOpen = true})
{
    lblCodigo->setObjectName(QStringLiteral("Label2"));
    mDesc = addTextField(QStringLiteral("mDesc"), QStringLiteral("Descripción:"), 50);
    // The label is found by its object name and skipped when there is none, so the rename depends
    // on how addTextField names labels.
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblmDesc"))) l->setObjectName(QStringLiteral("Label3"));
    resize(480, 220);
}

bool frmDepa::loadRecord(const QString &code)
{
    const auto name = FindDepartment(core::mainDb(), code);
    // An unknown code leaves mDesc untouched; clearing it is the work of resetFields.
    if (!name) return false;
    mDesc->setText(*name);
    return true;
}

bool frmDepa::storeRecord(const QString &code, bool isNew)
{
    // A name of blanks only is refused without a message: the focus goes to the box and nothing is
    // written.
    if (mDesc->text().trimmed().isEmpty()) {
        mDesc->setFocus();
        return false;
    }
    SaveDepartment(core::mainDb(), code, mDesc->text(), isNew);
    return true;
}

// Empty because the window is set up with canDelete = false.
void frmDepa::deleteRecord(const QString &) {}

void frmDepa::resetFields() { mDesc->clear(); }

}  // namespace tv::articles
