/*
 * Builds the selection window and runs its print sequence; the derived window supplies the query
 * and the layout through readRows and showRows. The two radio buttons decide which boxes are
 * enabled and which argument readRows gets. Database reads run inside core::RunShowingDbError, and
 * the steps that need their result come after it. Rows reach showRows only when the read
 * succeeded, the department exists if one was asked for, and there is at least one row.
 */
#include "closing/count/articleselection.h"

#include "closing/count/hojainv.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmconsultas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::mainDb;

ArticleSelectionForm::ArticleSelectionForm(const QString &name, const QString &caption) : ui::Form(name)
{
    setWindowTitle(caption);
    auto box = [this](const char *objectName, int length) {
        auto *e = ui::named(new QLineEdit(this), objectName);
        // A length of 0 leaves typing unlimited, as for tDepto, which receives a department name.
        if (length > 0) ui::LimitTyping(e, length);
        return e;
    };
    auto button = [this](const char *objectName, const QString &text) {
        return ui::named(new QPushButton(text, this), objectName);
    };
    oCodigo = ui::named(new QRadioButton(u"Listar por Codigo de Articulo"_s, this), "oCodigo");
    mDel = box("mDel", 20);
    mAl = box("mAl", 20);
    oDepto = ui::named(new QRadioButton(u"Listar por Departamento"_s, this), "oDepto");
    mDepto = box("mDepto", 5);
    tDepto = box("tDepto", 0);
    btBuscar = button("btBuscar", u"..."_s);
    btImprimir = button("btImprimir", u"Imprimir"_s);
    btRegresar = button("btRegresar", u"Salida"_s);

    auto *g = new QGridLayout(this);
    g->addWidget(oCodigo, 0, 0, 1, 4);
    g->addWidget(new QLabel(u"Del:"_s), 1, 0);
    g->addWidget(mDel, 1, 1);
    g->addWidget(new QLabel(u"Al:"_s), 1, 2);
    g->addWidget(mAl, 1, 3);
    g->addWidget(oDepto, 2, 0, 1, 4);
    g->addWidget(new QLabel(u"Codigo:"_s), 3, 0);
    g->addWidget(mDepto, 3, 1);
    g->addWidget(btBuscar, 3, 2);
    g->addWidget(new QLabel(u"Descripcion:"_s), 4, 0);
    g->addWidget(tDepto, 4, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    g->addLayout(buttons, 5, 0, 1, 4);

    ui::SelectAllOnFocus(mDel);
    ui::SelectAllOnFocus(mAl);
    // Watching one button is enough: radio buttons with the same parent exclude each other, so
    // checking oDepto unchecks oCodigo and fires this signal too.
    connect(oCodigo, &QRadioButton::toggled, this, &ArticleSelectionForm::selectionChanged);
    connect(btBuscar, &QPushButton::clicked, this, &ArticleSelectionForm::PickDepartment);
    // A disabled box receives no keys, so F1 opens the list only while listing by department.
    ui::OnKey(mDepto, Qt::Key_F1, [this] { PickDepartment(); });
    connect(btImprimir, &QPushButton::clicked, this, &ArticleSelectionForm::Print);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void ArticleSelectionForm::onShow()
{
    // Stays a pair of empty texts if the read fails; the window then shows with both code boxes
    // empty.
    std::pair<QString, QString> bounds;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ARTICULOS"_s,
                            [&] { bounds = ArticleCodeBounds(mainDb()); });
    mDel->setText(bounds.first);
    mAl->setText(bounds.second);
    oCodigo->setChecked(true);
    // Called directly because setChecked emits toggled only on a change: with oCodigo already
    // checked, no signal would come to set the boxes.
    selectionChanged();
}

void ArticleSelectionForm::selectionChanged()
{
    const bool byCode = oCodigo->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(mDepto), static_cast<QWidget *>(btBuscar), static_cast<QWidget *>(tDepto)})
        w->setEnabled(!byCode);
    mDel->setEnabled(byCode);
    mAl->setEnabled(byCode);
}

void ArticleSelectionForm::PickDepartment()
{
    // Filled completely before the list opens; after a failed read no list is shown.
    QList<core::PickRow> rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS DEPARTAMENTOS"_s, [&] {
            db::Query q(mainDb(), u"SELECT CODIGO, NOMBRE FROM DEPARTAMENTOS ORDER BY CODIGO"_s);
            q.exec();
            while (q.next()) rows.append({q.text(0), q.text(1)});
        }))
        return;
    search::OpenPickList(this, mDepto, rows, u"Consulta de Departamentos"_s);
}

void ArticleSelectionForm::Print()
{
    const bool byCode = oCodigo->isChecked();
    // Empty both when listing by code and when the department was not found, so the test below
    // also looks at byCode.
    std::optional<QString> name;
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ARTICULOS"_s, [&] {
            if (!byCode) {
                name = DepartmentName(mainDb(), mDepto->text());
                // Leaves only the lambda, skipping readRows; the message for an unknown department
                // is given after the database step.
                if (!name) return;
            }
            // No value asks readRows for the code range. With oDepto checked and "05" in mDepto it
            // gets "05", and mDel and mAl play no part in the choice.
            rows = readRows(byCode ? std::nullopt : std::optional<QString>(mDepto->text()));
        }))
        return;
    if (!byCode && !name) {
        ui::MsgBox(this, u"El Departamento no existe"_s, ui::Buttons::Ok, ui::Icon::Information, u"Información"_s);
        return;
    }
    // Done before the check for rows, so an existing department with nothing to list still shows
    // its name.
    if (name) tDepto->setText(*name);
    if (rows.isEmpty()) {
        ui::MsgBox(this, u"No hay datos para efectuar reporte"_s, ui::Buttons::Ok, ui::Icon::None, u"Información"_s);
        return;
    }
    showRows(std::move(rows));
}

}  // namespace tv::closing
