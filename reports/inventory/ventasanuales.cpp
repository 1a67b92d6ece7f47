/*
 * Prints the invoiced totals of a year per client and month. Showing the window fills in the full
 * client and seller ranges and the current year, which the user may then narrow. Printing passes
 * the typed bounds to kavVentasAnuales, which adds up the document headers in memory, and puts the
 * resulting rows on a layout derived from the annual collections report.
 */
#include "reports/inventory/ventasanuales.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/money.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/sales_lookup.h"
#include "reports/receivables/balances.h"
#include "reports/receivables/cobrosanuales_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

RowSet kavVentasAnuales(const db::Database &db, const QString &movHeaders, int year, const QString &firstClient,
                        const QString &lastClient, const QString &firstSeller, const QString &lastSeller)
{
    // Each row built below must follow this column order: code, name, the months, total.
    RowSet rows(QStringList{u"CLIENTE"_s, u"NOMBRE"_s} + rr::MonthColumns() + QStringList{u"TOTAL"_s});
    // Year 0, which the window sends when no number was typed, is not a valid QDate, so it must
    // not reach the bounds below. The caller still gets the column names, with no rows.
    if (year < 1 || year > 9999) return rows;
    struct Client {
        QString nombre;
        std::array<Money, 12> months{};
    };
    // QMap keeps its keys sorted, so the rows come out by client code although the query has no
    // ORDER BY.
    QMap<QString, Client> clients;
    // A table name cannot be a bound value, so it enters the text through checkedIdentifier. The
    // inner joins drop headers whose transaction type or client is not on file, and BETWEEN
    // matches nothing when a first bound lies above its last.
    db::Query q = db.prepare(u"SELECT H.CLIENTE, C.NOMBRE, H.FECHA, H.TOTAL FROM "_s + db::checkedIdentifier(movHeaders)
                             + u" H JOIN TRANSACCIONES T ON T.CODIGO = H.TRANSACCION "
                               "JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
                               "WHERE T.TIPO_A = 'F' AND H.FECHA >= :d1 AND H.FECHA < :d2 "
                               "AND C.CODIGO BETWEEN :c1 AND :c2 AND C.VENDEDOR BETWEEN :v1 AND :v2"_s);
    // The upper bound is the first instant of the next year and is itself excluded, so for 2023 a
    // header of 31 December at 18:30 still counts and one of 1 January 2024 at midnight does not.
    q.bind(u":d1"_s, QDateTime(QDate(year, 1, 1), QTime(0, 0)))
        .bind(u":d2"_s, QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)))
        .bind(u":c1"_s, firstClient)
        .bind(u":c2"_s, lastClient)
        .bind(u":v1"_s, firstSeller)
        .bind(u":v2"_s, lastSeller)
        .exec();
    while (q.next()) {
        // The first header of a client creates its entry, so a client without a matching header
        // gets no row.
        Client &c = clients[q.text(u"CLIENTE"_s)];
        c.nombre = q.text(u"NOMBRE"_s);
        // Months run from 1 to 12 and the array from 0 to 11, so March goes to index 2. The date
        // condition of the query also leaves out headers with no date, whose month of 0 would fall
        // outside the array.
        c.months[size_t(q.date(u"FECHA"_s).month() - 1)] += q.money(u"TOTAL"_s);
    }
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        QList<QVariant> row{it.key(), it->nombre};
        Money total;
        for (Money m : it->months) {
            row << QVariant::fromValue(m);
            total += m;
        }
        row << QVariant::fromValue(total);
        rows.addRow(row);
    }
    return rows;
}

Layout VentasAnualesLayout()
{
    // The annual collections layout with a seller range under the client range.
    Layout l = rr::CobrosAnualesLayout();
    l.name = u"drVentas_Anuales"_s;
    l.title = u"Reporte de Venta Anual por Cliente"_s;
    Control &title = l.control(u"lTituloFijo"_s);
    title.name = u"Label1"_s;
    title.caption = u"Reporte de Ventas Anuales por Cliente"_s;
    Section &rh = l.section(u"CABECERA"_s);
    // A copy and not a reference: it serves as the pattern for the two seller lines and keeps its
    // old position while the real tAno is moved.
    const Control year = l.control(u"tAno"_s);
    // The line spacing is taken from the inherited layout. If tFinal stood at 900 and tAno at
    // 1200, the step would be 300: the seller lines would go to 1200 and 1500, tAno to 1800, and
    // the section would grow by 600.
    const int step = year.rect.top - l.control(u"tFinal"_s).rect.top;
    int top = year.rect.top;
    for (const QString &name : {u"tVenInicial"_s, u"tVenFinal"_s}) {
        Control c = year;
        c.name = c.caption = name;
        c.rect.top = top;
        rh.add(c);
        top += step;
    }
    l.control(u"tAno"_s).rect.top = top;
    rh.height += 2 * step;
    return l;
}

frmVentas_Anual::frmVentas_Anual() : ui::Form(u"frmVentas_Anual"_s)
{
    setWindowTitle(u"Reporte de Venta Anual por Cliente"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Builds one line of the form and stores its two boxes in the members passed by reference. The
    // connected lambda captures the pointers by value, because it runs long after these parameters
    // are gone. The increment of row in the last call moves the next line down.
    const auto codeBox = [&](QLineEdit *&box, QLineEdit *&name, const char *objectName, const QString &caption,
                             int kind, const QString &table) {
        box = ui::named(new QLineEdit(this), objectName);
        ui::LimitTyping(box, 5);
        name = ui::named(new QLineEdit(this), QByteArray(QByteArray(objectName) + 'N').constData());
        name->setEnabled(false);
        rr::SearchField(this, box, kind);
        connect(box, &QLineEdit::editingFinished, this,
                [box, name, table] { LookupCodeName(table, u"NOMBRE"_s, box, name); });
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(name, row++, 2);
    };
    codeBox(tVendedorInicial, tVendedorInicialN, "tVendedorInicial", u"VENDEDOR INICIAL:"_s, 57, u"VENDEDORES"_s);
    codeBox(tVendedorFinal, tVendedorFinalN, "tVendedorFinal", u"VENDEDOR FINAL:"_s, 58, u"VENDEDORES"_s);
    codeBox(tClienteInicial, tClienteInicialN, "tClienteInicial", u"CLIENTE INICIAL:"_s, 55, u"CLIENTES"_s);
    codeBox(tClienteFinal, tClienteFinalN, "tClienteFinal", u"CLIENTE FINAL:"_s, 56, u"CLIENTES"_s);
    tAno = ui::named(new QLineEdit(this), "tAno");
    ui::LimitTyping(tAno, 4);
    ui::InstallKeyFilter(tAno, [](int &key) { core::FilterDigitKey(key); });
    grid->addWidget(new QLabel(u"AÑO:"_s, this), row, 0);
    grid->addWidget(tAno, row++, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), row, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmVentas_Anual::Imprimir);
}

void frmVentas_Anual::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        const auto clients = core::CodeRange(core::mainDb(), u"CLIENTES"_s);
        tClienteInicial->setText(clients.first);
        tClienteFinal->setText(clients.second);
        const auto sellers = core::CodeRange(core::mainDb(), u"VENDEDORES"_s);
        tVendedorInicial->setText(sellers.first);
        tVendedorFinal->setText(sellers.second);
    });
    // setText does not emit editingFinished, so the names beside the codes have to be looked up
    // here.
    LookupCodeName(u"CLIENTES"_s, u"NOMBRE"_s, tClienteInicial, tClienteInicialN);
    LookupCodeName(u"CLIENTES"_s, u"NOMBRE"_s, tClienteFinal, tClienteFinalN);
    LookupCodeName(u"VENDEDORES"_s, u"NOMBRE"_s, tVendedorInicial, tVendedorInicialN);
    LookupCodeName(u"VENDEDORES"_s, u"NOMBRE"_s, tVendedorFinal, tVendedorFinalN);
    tAno->setText(QString::number(Clock::today().year()));
}

int frmVentas_Anual::year() const { return rr::LeadingYear(tAno->text()); }

void frmVentas_Anual::Imprimir()
{
    const int y = year();
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        return kavVentasAnuales(core::mainDb(), ctx().AgencyMovHeaderTable, y, tClienteInicial->text(),
                                tClienteFinal->text(), tVendedorInicial->text(), tVendedorFinal->text());
    });
    // Only a failed fetch stops the printing; a result without rows is still shown as a report.
    if (!rows) return;
    auto *r = new rr::ReceivableReport(VentasAnualesLayout(), nullptr);
    r->setOrientation(QPageLayout::Landscape);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"tInicial"_s).caption =
        u"DEL CLIENTE: "_s + tClienteInicial->text() + u" - "_s + tClienteInicialN->text();
    r->Controls(u"tFinal"_s).caption = u"AL CLIENTE: "_s + tClienteFinal->text() + u" - "_s + tClienteFinalN->text();
    r->Controls(u"tVenInicial"_s).caption =
        u"DEL VENDEDOR: "_s + tVendedorInicial->text() + u" - "_s + tVendedorInicialN->text();
    r->Controls(u"tVenFinal"_s).caption =
        u"AL VENDEDOR: "_s + tVendedorFinal->text() + u" - "_s + tVendedorFinalN->text();
    r->Controls(u"tAno"_s).caption = u"AÑO: "_s + tAno->text();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    rr::ShowReport(this, r, true);
}

}  // namespace tv::inventory_reports
