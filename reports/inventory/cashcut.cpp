/*
 * Prints one day's cash documents of one transaction type with each value split by payment kind.
 * Showing the window reloads the type list and sets the date to the work date; the print button
 * then reads both boxes, runs the query and hands the rows to a new layout. The type code travels
 * as the first three characters of the combo text, so the code that fills the list and the code
 * that reads it depend on the same format. A day without rows ends in a message instead of a
 * report.
 */
#include "reports/inventory/cashcut.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/listlayout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

// Each row puts VALOR in at most one of the three split columns: 150.00 with PAGO 2 gives 0,
// 150.00 and 0. Another PAGO, or a null one, gives three zeros while VALOR keeps the amount, so
// the split can add up to less than the total column.
RowSet CashCutRows(const db::Database &db, const QString &headerTable, const QString &type, const QDate &day)
{
    db::Query q(db, u"SELECT NUMERO, VALOR, CASE WHEN PAGO = 1 THEN VALOR ELSE 0 END AS EFECTIVO, "
                    "CASE WHEN PAGO = 2 THEN VALOR ELSE 0 END AS CHEQUES, "
                    "CASE WHEN PAGO = 3 THEN VALOR ELSE 0 END AS TARJETA FROM "_s
                        + db::checkedIdentifier(headerTable)
                        + u" WHERE FECHA >= :d1 AND FECHA < :d2 AND TRANSACCION = :t AND CONTCRED = 1 "
                          "ORDER BY NUMERO"_s);
    // The bounds are this midnight and the next one, with the upper one excluded: a document at
    // 23:59:59 counts, one at 0:00 of the following day does not.
    q.bind(u":d1"_s, QDateTime(day, QTime(0, 0)))
        .bind(u":d2"_s, QDateTime(day.addDays(1), QTime(0, 0)))
        .bindCode(u":t"_s, type)
        .exec();
    return RowSet::fromQuery(q);
}

Layout CoCajaLayout()
{
    ListLayoutPlan s;
    s.name = u"drCoCaja"_s;
    s.title = u"Reporte de Corte de Caja"_s;
    s.pageHeader = u"CABECERA"_s;
    s.detail = u"DETALLE"_s;
    s.reportFooter = u"TOTALES"_s;
    s.titleName = u"lArticulo"_s;
    s.titleCaption = u"REPORTE DE CORTE DE CAJA DEL DIA:"_s;
    // Imprimir writes the chosen day into the control lFecha by this name, so the two must change
    // together.
    s.captionLines = {u"lFecha"_s};
    const QString money = u"#,##0.00"_s;
    s.columns = {{u"Label1"_s, u"NUMERO"_s, u"tNumero"_s, u"Numero"_s, 2000, u"#,##0"_s, true},
                 {u"Label2"_s, u"EFECTIVO"_s, u"tEfectivo"_s, u"Efectivo"_s, 2020, money, true, u"fEfectivo"_s},
                 {u"Label3"_s, u"CHEQUES"_s, u"tCheques"_s, u"Cheques"_s, 2020, money, true, u"fCheques"_s},
                 {u"Label4"_s, u"TARJETA"_s, u"tTarjeta"_s, u"Tarjeta"_s, 2020, money, true, u"fTarjeta"_s},
                 {u"Label7"_s, u"TOTAL"_s, u"tTotal"_s, u"Valor"_s, 2020, money, true, u"fTotal"_s}};
    return ListLayout(s);
}

frmCoCaja::frmCoCaja() : ui::Form(u"frmCoCaja"_s)
{
    setWindowTitle(u"Reporte de Corte de Caja"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    mFecha = ui::named(new ui::DatePicker(this, ui::DatePicker::Form::Short), "mFecha");
    cDocs = ui::named(new QComboBox(this), "cDocs");
    cDocs->setFont(QFont(u"Courier New"_s, 8));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA:"_s, this), 0, 0);
    grid->addWidget(mFecha, 0, 1);
    grid->addWidget(new QLabel(u"DOCUMENTO:"_s, this), 1, 0);
    grid->addWidget(cDocs, 1, 1);
    // PrintButtons fills in both button pointers, so the connect below has to come after it.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCoCaja::Imprimir);
}

void frmCoCaja::onShow()
{
    // The form can be shown again, and without this the types would pile up in the list.
    cDocs->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [&] {
        db::Query q(core::mainDb(), u"SELECT CODIGO, NOMBRE FROM TRANSACCIONES WHERE TIPO = 1 ORDER BY CODIGO"_s);
        q.exec();
        while (q.next()) cDocs->addItem(q.text(0) + u"-"_s + q.text(1));
    });
    // Reached both when there are no types and when the query failed, so the list has at least one
    // entry to select.
    if (cDocs->count() == 0) cDocs->addItem(u"000-NO HAY DOCUMENTOS"_s);
    cDocs->setCurrentIndex(0);
    mFecha->setDate(ctx().WorkDate);
}

void frmCoCaja::Imprimir()
{
    const QDate day = mFecha->date();
    // "002-CONTADO" gives "002". A code of another length would be cut or would take the dash with
    // it.
    const QString type = cDocs->currentText().left(3);
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                    [&] { return CashCutRows(core::mainDb(), ctx().AgencyMovHeaderTable, type, day); });
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        ui::MsgBox(this, u"No hay movimientos en este dia"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"CORTE DE CAJA"_s);
        return;
    }
    auto *r = new rr::ReceivableReport(CoCajaLayout(), nullptr);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lFecha"_s).caption = core::LongDateText(day);
    report_ = r;
    rr::ShowReport(this, r, true);
}

}  // namespace tv::inventory_reports
