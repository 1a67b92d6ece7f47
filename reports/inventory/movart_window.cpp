/*
 * Asks for an article and two days and opens the article's stock card. BuscarArticulo checks the
 * code when the box is left, on Enter, or when the focus returns from the search; its result fills
 * the description and switches the print button. Imprimir then reads lines and balances together,
 * and makes the report only when there is something to print, because a report disables this
 * window as soon as it is made.
 */
#include "reports/inventory/movart_window.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using core::ctx;
using core::mainDb;
using ui::named;
namespace rr = receivables_reports;

namespace {
constexpr int kArticleSearch = 28;
}

frmMovArt::frmMovArt() : ui::Form(u"frmMovArt"_s)
{
    setWindowTitle(u"Movimiento de Articulos"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    cDel = named(new ui::DatePicker(this), "cDel");
    cAl = named(new ui::DatePicker(this), "cAl");
    mCodigo = named(new QLineEdit(this), "mCodigo");
    ui::LimitTyping(mCodigo, 20);
    btBuscar = named(new QPushButton(this), "btBuscar");
    btBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // A click here leaves the focus in mCodigo, so opening the search does not count as leaving
    // the box with a half-typed code.
    btBuscar->setFocusPolicy(Qt::NoFocus);
    mNombre = named(new QLineEdit(this), "mNombre");
    // Filled by the look-up, not by typing; the style sheet below keeps its text black though the
    // box is disabled.
    mNombre->setEnabled(false);
    QFont bold = mNombre->font();
    bold.setBold(true);
    mNombre->setFont(bold);
    mNombre->setStyleSheet(u"QLineEdit { background: #FFFFE0; color: black; }"_s);
    mNombre->setMinimumWidth(320);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Del:"_s, this), 0, 0);
    fields->addWidget(cDel, 0, 1);
    fields->addWidget(new QLabel(u"Al:"_s, this), 0, 2);
    fields->addWidget(cAl, 0, 3);
    fields->addWidget(new QLabel(u"Codigo Producto:"_s, this), 1, 0);
    fields->addWidget(mCodigo, 1, 1, 1, 2);
    fields->addWidget(btBuscar, 1, 3, Qt::AlignLeft);
    fields->addWidget(new QLabel(u"Descripcion:"_s, this), 2, 0);
    fields->addWidget(mNombre, 2, 1, 1, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(fields);
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    lay->setSizeConstraint(QLayout::SetFixedSize);

    core::SearchFromBox(this, mCodigo, kArticleSearch);
    connect(btBuscar, &QPushButton::clicked, this, [this] { search::RequestSearch(this, kArticleSearch); });
    connect(btImprimir, &QPushButton::clicked, this, &frmMovArt::Imprimir);
    // Leaving the code looks it up; a code the clerk did not change is not
    // looked up again. A code of no article keeps the clerk in the box, its
    // text selected, to type it again.
    // Enter looks the code up at once: found, on to "Imprimir".
    checks_ = new ui::LeaveChecks(this);
    checks_->addLookUp(
        mCodigo, [this] { return BuscarArticulo(); }, btImprimir);
    // Watches for the focus coming back to the box, which eventFilter turns into a look-up after a
    // search.
    mCodigo->installEventFilter(this);
}

void frmMovArt::onShow()
{
    const QDate today = Clock::today();
    cDel->setDate(today);
    cAl->setDate(today);
    mCodigo->clear();
    mNombre->clear();
    // Enabled although the code is still empty; Imprimir itself answers an empty code with a
    // message.
    btImprimir->setEnabled(true);
}

bool frmMovArt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCodigo && event->type() == QEvent::FocusIn) {
        // Back from the search: the picked code is looked up now.
        const bool returned = ctx().SearchReturnedFlag;
        // Cleared each time the box gains the focus, so one return from the search causes one
        // look-up and later visits cause none.
        ctx().SearchReturnedFlag = false;
        if (returned) BuscarArticulo();
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmMovArt::BuscarArticulo()
{
    QString descripcion;
    bool found = false;
    // If the read fails, `found` stays false, so the form ends up as for an unknown code, with
    // printing disabled.
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s,
                            [&] { found = ArticleDescription(mainDb(), mCodigo->text(), descripcion); });
    mNombre->setText(found ? descripcion : u"No Encontrado, Chequear"_s);
    btImprimir->setEnabled(found);
    return found;
}

void frmMovArt::Imprimir()
{
    const QString codigo = mCodigo->text();
    if (codigo.trimmed().isEmpty()) {
        ui::MsgBox(this, u"Escriba el código del artículo."_s, ui::Buttons::Ok, ui::Icon::Exclamation,
                   u"Información"_s);
        checks_->moveFocus(mCodigo);
        return;
    }
    const QDate from = cDel->date(), to = cAl->date();
    reports::RowSet found;
    Money opening, closing;
    // The rows are also kept in `found`, which tells an empty result from a failed read after the
    // call.
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        const QString lines = ctx().AgencyMovLineTable;
        found = ArticleMovementRows(mainDb(), lines, codigo, from, to);
        // The balances are read only when there are lines to print; otherwise nothing below uses
        // them.
        if (!found.isEmpty()) {
            opening = ArticleBalanceBefore(mainDb(), lines, codigo, rr::DayStart(from));
            closing = ArticleBalanceUpTo(mainDb(), lines, codigo, rr::DayEnd(to));
        }
        return found;
    });
    if (!rows) return;
    if (found.isEmpty()) {
        ui::MsgBox(this, u"El Articulo No Tiene Movimientos en ese Año"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Información"_s);
        return;
    }
    auto *r = new drMovProd(this);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lArticulo"_s).caption = mNombre->text();
    r->Controls(u"lFecha"_s).caption = u"DE: "_s + fmt::FormatDate(from) + u"  AL: "_s + fmt::FormatDate(to);
    // The opening balance counts lines before `from`, so it is dated the day before: a range from
    // 1 March 2024 shows 29 February.
    r->Controls(u"lMess"_s).caption = u"SALDO AL "_s + fmt::FormatDate(from.addDays(-1));
    r->Controls(u"sAnterior"_s).caption = fmt::FormatNumber(opening, u"##,##0.00"_s);
    r->Controls(u"lMess2"_s).caption = u"SALDO AL "_s + fmt::FormatDate(to);
    r->Controls(u"sActual"_s).caption = fmt::FormatNumber(closing, u"##,##0.00"_s);
    // A QPointer: it turns null by itself once the report is deleted.
    report_ = r;
    rr::ShowReport(this, r);
}

}  // namespace tv::inventory_reports
