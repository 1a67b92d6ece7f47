/*
 * Prints receipts with their lines grouped under them, chosen by client and dates or by number, or
 * else a flat list of the payments made to one document. The checked radio button decides which
 * group of boxes is enabled and which branch Imprimir takes. The first two branches differ only in
 * the condition and binds they pass to printReceipts, which builds its query with ReceiptShape;
 * the third, printDocument, looks up the document and reads its lines itself. Rows are fetched
 * before a layout is created, so a failed read opens no report.
 */
#include "reports/receivables/detrec.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/estados.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// ReceiptShape names its parent command with this and printReceipts hands the rows over under the
// same name; the group sections of RecibosLayout start with it as well.
const QString kCommand = u"RecibosCab"_s;
constexpr int kLine = 260;
// Letter width of 12240 twips less two margins of 1440.
constexpr int kWidth = 9360;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QColor kGrey(0xD3, 0xD3, 0xD3);
const QString kAmount = u"#,##0.00"_s;
// The line columns of both layouts.
constexpr int kFirst = 1200, kSaldo = 3400, kAbono = 5300, kNSaldo = 7200, kColumn = 1700;

// An empty title leaves out Label3, because RecFacLayout puts a label of that name at the same
// height. lAgencia stays blank until the print methods fill it.
void addCompanyHeading(Section &h, const QString &title)
{
    h.add(label(u"Label1"_s, {0, 0, 4000, 300}, u"Velmorca, S.A."_s)).withFont(kBold).size(11);
    h.add(label(u"Label2"_s, {0, 340, 1000, kLine}, u"AGENCIA:"_s)).withFont(kBold);
    h.add(label(u"lAgencia"_s, {1050, 340, 5000, kLine}, QString())).withFont(kText);
    if (!title.isEmpty()) h.add(label(u"Label3"_s, {0, 660, kWidth, 300}, title)).withFont(kBold).size(10).center();
}

// `top` lets the same headings sit in a group header (660) or in the report header (1000). The bar
// starts at 1100 and is 7800 wide, so it ends at 8900, flush with the last column (7200 + 1700).
void addColumnHeadings(Section &s, int top, const QString &first)
{
    s.add(shape(u"Shape1"_s, {kFirst - 100, top, kNSaldo + kColumn - kFirst + 100, 320}, kGrey));
    s.add(label(u"Label10"_s, {kFirst, top + 40, kColumn, kLine}, first)).withFont(kBold).center();
    s.add(label(u"Label11"_s, {kSaldo, top + 40, kColumn, kLine}, u"SALDO"_s)).withFont(kBold).center();
    s.add(label(u"Label12"_s, {kAbono, top + 40, kColumn, kLine}, u"ABONO"_s)).withFont(kBold).center();
    s.add(label(u"Label13"_s, {kNSaldo, top + 40, kColumn, kLine}, u"NUEVO SALDO"_s)).withFont(kBold).center();
}

// Uses the same left edges as addColumnHeadings, which keeps values under their titles. The
// control names are passed in because the two layouts name them differently, such as txtSaldo and
// tSaldo; only the first column also differs in what it reads.
void addLineFields(Section &d, const char *first, const QString &firstColumn, const char *saldo, const char *abono,
                   const char *nsaldo)
{
    d.add(field(QString::fromLatin1(first), {kFirst, 0, kColumn, kLine}, firstColumn)).withFont(kText).right();
    d.add(field(QString::fromLatin1(saldo), {kSaldo, 0, kColumn, kLine}, u"Saldo"_s, kAmount)).withFont(kText).right();
    d.add(field(QString::fromLatin1(abono), {kAbono, 0, kColumn, kLine}, u"Abono"_s, kAmount)).withFont(kText).right();
    d.add(field(QString::fromLatin1(nsaldo), {kNSaldo, 0, kColumn, kLine}, u"NSaldo"_s, kAmount))
        .withFont(kText)
        .right();
}

}  // namespace

// `where` goes into the SQL as it stands, so it may use only the aliases H and C and must carry
// its values as placeholders listed in `binds`. Both queries are built on the same FROM and WHERE
// text and therefore pick the same receipts. The inner join leaves out a receipt whose client is
// not in CLIENTES, together with its lines.
Shape ReceiptShape(const QString &headerTable, const QString &lineTable, const QString &where,
                   const QList<QPair<QString, QVariant>> &binds)
{
    const QString h = db::checkedIdentifier(headerTable), l = db::checkedIdentifier(lineTable);
    const QString from = u" FROM "_s + h + u" H INNER JOIN CLIENTES C ON H.CLIENTE = C.CODIGO WHERE "_s + where;
    SqlText parent(u"SELECT H.*, C.NOMBRE"_s + from + u" ORDER BY H.NUMERO"_s);
    // The lines of the listed receipts only.
    SqlText child(u"SELECT L.* FROM "_s + l + u" L WHERE L.NUMERO IN (SELECT H.NUMERO"_s + from
                  + u") ORDER BY L.NUMERO"_s);
    // The child repeats the condition inside its subquery, so each placeholder occurs in both
    // texts and both need the full list of values.
    parent.binds = binds;
    child.binds = binds;
    Shape s(kCommand, parent);
    s.append(Shape(u"RecibosDet"_s, child), {{u"Numero"_s, u"Numero"_s}});
    return s;
}

// The receipt's data and the column titles stand in the group header, so they are printed anew for
// each receipt above its lines. The footer only draws a closing rule; this layout has no totals.
Layout RecibosLayout()
{
    Layout l;
    l.name = u"drRecibos"_s;
    l.title = u"Reporte de Recibos"_s;
    l.add(reportHeader(u"ReportHeader"_s, 0));
    addCompanyHeading(l.add(pageHeader(u"Cabecera"_s, 1000)), u"DETALLE DE RECIBOS"_s);

    Section &gh = l.add(groupHeader(u"RecibosCab_Header"_s, 1000));
    gh.add(label(u"Label4"_s, {0, 60, 900, kLine}, u"NUMERO"_s)).withFont(kBold);
    gh.add(field(u"txtNumero"_s, {950, 60, 1200, kLine}, u"Numero"_s)).withFont(kText);
    gh.add(label(u"Label5"_s, {2300, 60, 700, kLine}, u"FECHA"_s)).withFont(kBold);
    gh.add(field(u"txtFecha"_s, {3050, 60, 1600, kLine}, u"Fecha"_s)).withFont(kText);
    gh.add(label(u"Label6"_s, {0, 360, 900, kLine}, u"CLIENTE"_s)).withFont(kBold);
    gh.add(field(u"txtCliente"_s, {950, 360, 1000, kLine}, u"Cliente"_s)).withFont(kText);
    gh.add(field(u"txtNOMBRE"_s, {2050, 360, kWidth - 2050, kLine}, u"NOMBRE"_s)).withFont(kText);
    addColumnHeadings(gh, 660, u"FACTURA"_s);

    addLineFields(l.add(detail(u"RecibosDet_Detail"_s, kLine)), "txtFactura", u"Factura"_s, "txtSaldo", "txtAbono",
                  "txtNSaldo");

    Section &gf = l.add(groupFooter(u"RecibosCab_Footer"_s, 200));
    gf.add(line(u"Line1"_s, 0, 100, kWidth, 100));

    AddPageCounter(l.add(pageFooter(u"PageFooter"_s, 400)), kWidth);
    l.add(reportFooter(u"ReportFooter"_s, 0));
    return l;
}

// All lines belong to one document, so there is no group, and the titles stand in the report
// header instead of being repeated per receipt. printDocument writes the document's type and
// number into lDescri.
Layout RecFacLayout()
{
    Layout l;
    l.name = u"drRecFac"_s;
    l.title = u"Detalle de Recibos"_s;
    Section &h = l.add(reportHeader(u"Cabecera"_s, 1400));
    addCompanyHeading(h, QString());
    h.add(label(u"Label3"_s, {0, 660, 2300, kLine}, u"DETALLE DE ABONOS A:"_s)).withFont(kBold);
    h.add(label(u"lDescri"_s, {2350, 660, kWidth - 2350, kLine}, QString())).withFont(kBold);
    addColumnHeadings(h, 1000, u"RECIBO"_s);
    l.add(pageHeader(u"PageHeader"_s, 0));
    addLineFields(l.add(detail(u"Detalle"_s, kLine)), "tRecibo", u"Numero"_s, "tSaldo", "tAbono", "tNSaldo");
    AddPageCounter(l.add(pageFooter(u"PageFooter"_s, 400)), kWidth);
    l.add(reportFooter(u"ReportFooter"_s, 0));
    return l;
}

drRecibos::drRecibos(QWidget *opener) : ReceivableReport(RecibosLayout(), opener) {}
drRecFac::drRecFac(QWidget *opener) : ReceivableReport(RecFacLayout(), opener) {}

frmDetRec::frmDetRec() : ui::Form(u"frmDetRec"_s)
{
    setWindowTitle(u"Detalle de Recibos"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    Option1 = named(new QRadioButton(u"LISTADO POR CLIENTE"_s, this), "Option1");
    Option2 = named(new QRadioButton(u"LISTADO POR NUMERO"_s, this), "Option2");
    Option3 = named(new QRadioButton(u"LISTADO POR TRANSACCION:"_s, this), "Option3");
    // The input boxes are children of these groups, so chooseOption can switch a whole set on or
    // off by enabling its group alone.
    fxCliente = named(new QGroupBox(this), "fxCliente");
    fxNumero = named(new QGroupBox(this), "fxNumero");
    fxFactura = named(new QGroupBox(this), "fxFactura");

    mCliente = named(new QLineEdit(fxCliente), "mCliente");
    ui::LimitTyping(mCliente, 5);
    mCliente->setStyleSheet(u"QLineEdit { background: #FFFFE0; }"_s);
    lCliente = named(new QLabel(fxCliente), "lCliente");
    lCliente->setFrameShape(QFrame::Box);
    lCliente->setMinimumWidth(280);
    FechaDel = named(new ui::DatePicker(fxCliente), "FechaDel");
    FechaAl = named(new ui::DatePicker(fxCliente), "FechaAl");
    auto *c = new QGridLayout(fxCliente);
    c->addWidget(new QLabel(u"CLIENTE:"_s, fxCliente), 0, 0);
    c->addWidget(mCliente, 0, 1);
    c->addWidget(lCliente, 0, 2, 1, 3);
    c->addWidget(new QLabel(u"DEL:"_s, fxCliente), 1, 0);
    c->addWidget(FechaDel, 1, 1);
    c->addWidget(new QLabel(u"AL:"_s, fxCliente), 1, 2);
    c->addWidget(FechaAl, 1, 3);

    const auto numberBox = [](QWidget *parent, const char *name) {
        auto *box = named(new QLineEdit(parent), name);
        box->setAlignment(Qt::AlignRight);
        ui::LimitTyping(box, 10);
        return box;
    };
    NumDel = numberBox(fxNumero, "NumDel");
    NumAl = numberBox(fxNumero, "NumAl");
    for (QLineEdit *box : {NumDel, NumAl}) ui::InstallKeyFilter(box, [](int &key) { core::FilterDigitKey(key); });
    auto *n = new QGridLayout(fxNumero);
    n->addWidget(new QLabel(u"DEL:"_s, fxNumero), 0, 0);
    n->addWidget(NumDel, 0, 1);
    n->addWidget(new QLabel(u"AL:"_s, fxNumero), 0, 2);
    n->addWidget(NumAl, 0, 3);

    mTransac = named(new QComboBox(fxFactura), "mTransac");
    mTransac->setEditable(false);
    // A fixed pitch lines up the names behind the padded codes; the Monospace hint asks for a
    // similar font where Courier New is not installed.
    QFont fixed(u"Courier New"_s);
    fixed.setPointSizeF(9.75);
    fixed.setStyleHint(QFont::Monospace);
    mTransac->setFont(fixed);
    mFactura = numberBox(fxFactura, "mFactura");
    auto *f = new QGridLayout(fxFactura);
    f->addWidget(new QLabel(u"TRANSACCION:"_s, fxFactura), 0, 0);
    f->addWidget(mTransac, 0, 1);
    f->addWidget(new QLabel(u"NUMERO:"_s, fxFactura), 1, 0);
    f->addWidget(mFactura, 1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Option1);
    lay->addWidget(fxCliente);
    lay->addWidget(Option2);
    lay->addWidget(fxNumero);
    lay->addWidget(Option3);
    lay->addWidget(fxFactura);
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    lay->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton *o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // A change of option fires toggled twice, for the button going off and for the one
            // going on. Acting on the second alone sets the groups once, from the new choice.
            if (on) chooseOption();
        });
    // The flag is read and cleared in one step, so a pick swallows a single Enter and the next one
    // looks the client up. Typing while the window is enabled sets it back to false as well.
    ui::OnKey(mCliente, Qt::Key_Return, [this] {
        // A search pick lands with Enter; the name follows only a typed Enter.
        if (std::exchange(pickLanding_, false)) return;
        BuscarCliente(mCliente->text());
    });
    // Written while the window waits disabled: the search dialog's pick.
    connect(mCliente, &QLineEdit::textChanged, this, [this] { pickLanding_ = !isEnabled(); });
    core::SearchFromBox(this, mCliente, 5);
    connect(btImprimir, &QPushButton::clicked, this, &frmDetRec::Imprimir);
}

// Takes the state from the buttons and not from the signal that led here, so it can be called at
// any time and gives the same result.
void frmDetRec::chooseOption()
{
    fxCliente->setEnabled(Option1->isChecked());
    fxNumero->setEnabled(Option2->isChecked());
    fxFactura->setEnabled(Option3->isChecked());
}

void frmDetRec::onShow()
{
    Option1->setChecked(true);
    // Called directly because setChecked emits nothing when Option1 is already checked, as it can
    // be when the window is shown again.
    chooseOption();
    const QDate today = Clock::today();
    FechaDel->setDate(today);
    FechaAl->setDate(today);
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        // No receipt yet leaves both bounds empty.
        db::Query q = mainDb().prepare(u"SELECT MIN(NUMERO), MAX(NUMERO) FROM "_s
                                       + db::checkedIdentifier(ctx().AgencyReceiptHeaderTable));
        q.exec();
        // MIN and MAX without GROUP BY give one row even for an empty table, with nulls in it, so
        // the null test is what tells whether there are receipts.
        const bool any = q.next() && !q.value(0).isNull();
        NumDel->setText(any ? q.text(0) : QString());
        NumAl->setText(any ? q.text(1) : QString());
        mTransac->clear();
        // The codes are padded to five characters in the list because printDocument takes the
        // first five of the chosen entry as the code.
        db::Query t = mainDb().prepare(u"SELECT CODIGO, NOMBRE FROM TRANSACCIONES WHERE TIPO = 1 ORDER BY CODIGO"_s);
        t.exec();
        while (t.next()) mTransac->addItem(core::PadText(t.text(0), 5, true) + u" - "_s + t.text(1));
        if (mTransac->count()) mTransac->setCurrentIndex(0);
    });
}

// Shows the client's name and tells whether the code can be used for printing. "**" stands for all
// clients and is accepted without a query. On false the user has already been told why, so a
// caller just returns; lCliente then keeps its earlier text.
bool frmDetRec::BuscarCliente(const QString &code)
{
    if (code == u"**"_s) {
        lCliente->setText(u"LISTAR TODOS LOS CLIENTES"_s);
        return true;
    }
    bool found = false;
    QString name;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
            db::Query q = mainDb().prepare(u"SELECT CODIGO, NOMBRE FROM CLIENTES WHERE CODIGO = :c"_s);
            q.bindCode(u":c"_s, code).exec();
            // An empty code counts as not found whatever the query would return.
            found = !code.isEmpty() && q.next();
            if (found) name = q.text(1);
        }))
        return false;
    if (!found) {
        ui::Inform(this, u"Ingrese un codigo cliente válido"_s, u"Error"_s);
        return false;
    }
    lCliente->setText(name);
    return true;
}

void frmDetRec::Imprimir()
{
    if (Option1->isChecked()) {
        const QString code = mCliente->text();
        // The code may have been changed without pressing Enter, so it is checked again here,
        // which also brings the displayed name up to date.
        if (!BuscarCliente(code)) return;
        QString where = u"H.FECHA >= :del AND H.FECHA <= :al"_s;
        QList<QPair<QString, QVariant>> binds{{u":del"_s, DayStart(FechaDel->date())},
                                              {u":al"_s, DayEnd(FechaAl->date())}};
        // Condition and value are added as a pair: a single client gives three placeholders and
        // three binds, "**" gives two of each and no :c in the text.
        if (code != u"**"_s) {
            where += u" AND H.CLIENTE = :c"_s;
            binds.append({u":c"_s, db::storedCode(code)});
        }
        printReceipts(where, binds);
    } else if (Option2->isChecked()) {
        // Empty or odd boxes read as numbers (0 when not one).
        printReceipts(u"H.NUMERO >= :del AND H.NUMERO <= :al"_s,
                      {{u":del"_s, core::ParseAmount(NumDel->text()).toDouble()},
                       {u":al"_s, core::ParseAmount(NumAl->text()).toDouble()}});
    } else if (Option3->isChecked()) {
        printDocument();
    }
}

// Common end of the first two options: the condition and binds go unchanged to ReceiptShape, and
// the layout is created only if the fetch delivered rows to hand over.
void frmDetRec::printReceipts(const QString &where, const QList<QPair<QString, QVariant>> &binds)
{
    const auto rows =
        RunCommand(this, u"NO SE PUDO GENERAR EL REPORTE"_s, kCommand,
                   ReceiptShape(ctx().AgencyReceiptHeaderTable, ctx().AgencyReceiptLineTable, where, binds));
    if (!rows) return;
    auto *r = new drRecibos(this);
    // The rows and the agency caption have to be in place before ShowReport below.
    r->setCommandRows(kCommand, rows);
    r->Controls(u"lAgencia"_s).caption = ctx().AgencyName;
    report_ = r;
    ShowReport(this, r);
}

// Reads twice within one fetch: first the document's client and date, then the receipt lines. A
// line belongs to the document if it has the same client, carries the number in FACTURA and is not
// dated before the document's day.
void frmDetRec::printDocument()
{
    const QString entry = mTransac->currentText();
    // Text that is not a number becomes 0 here, and the lookup then searches for a document with
    // that number.
    const double number = core::ParseAmount(mFactura->text()).toDouble();
    // Declared outside the lambda so the outcomes can be told apart afterwards: a failed read
    // leaves `rows` unset, an unknown document leaves `found` false, and a document without
    // payments leaves `lines` empty.
    bool found = false;
    QString client;
    QDate date;
    reports::RowSet lines;
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        db::Query q =
            mainDb().prepare(u"SELECT CLIENTE, FECHA FROM "_s + db::checkedIdentifier(ctx().AgencyMovHeaderTable)
                             + u" WHERE TRANSACCION = :t AND NUMERO = :n"_s);
        q.bindCode(u":t"_s, entry.left(5)).bind(u":n"_s, number).exec();
        found = q.next();
        if (!found) return reports::RowSet();
        client = q.text(0);
        // toDate drops a time of day, so the lower bound below works from the document's date and
        // not from its hour.
        date = q.value(1).toDate();
        db::Query l = mainDb().prepare(u"SELECT * FROM "_s + db::checkedIdentifier(ctx().AgencyReceiptLineTable)
                                       + u" WHERE CLIENTE = :c AND FACTURA = :f AND FECHA >= :d ORDER BY NUMERO"_s);
        l.bindCode(u":c"_s, client).bind(u":f"_s, number).bind(u":d"_s, DayStart(date)).exec();
        lines = reports::RowSet::fromQuery(l);
        return lines;
    });
    if (!rows) return;
    // Has to be tested before `lines`, which is empty for an unknown document too and would bring
    // up the wrong message.
    if (!found) {
        ui::MsgBox(this, u"Documento no encontrado o numero invalido"_s, ui::Buttons::OkCancel, ui::Icon::Information,
                   u"Error"_s);
        return;
    }
    if (lines.isEmpty()) {
        ui::Inform(this, u"Documento no posee abonos"_s, u"Informacion"_s);
        return;
    }
    auto *r = new drRecFac(this);
    r->setRows(rows);
    r->Controls(u"lAgencia"_s).caption = ctx().AgencyName;
    // Takes the whole list entry and the number as typed: with 125 in the box the caption ends in
    // "No. 125".
    r->Controls(u"lDescri"_s).caption = entry.trimmed() + u" No. "_s + mFactura->text();
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
