/*
 * Turns a catalogue number and a chosen range into an SQL statement with bound values, and runs
 * the window that asks for the range. The mode buttons store the range in a variable that outlives
 * the window; print reads it back, takes the limits from the matching pair of boxes and hands the
 * statement to ShowCatalogReport. The catalogue number comes from the work context, so it must be
 * set before printing. The two tables at the top are both indexed by kind minus one, and their
 * rows must stay in the same order.
 */
#include "catalogs/partners/catalogos.h"
#include "platform/db/dialect.h"

#include "catalogs/partners/catalogos_layouts.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::partners {

using ui::named;

namespace {
// clang-format off
const CatalogKind kKinds[] = {
    {1, "MaeArt", "drMaeArt", "Catalogo de Ariculos", "Catalogo de Articulos"},
    {2, "MaeDep", "drMaeDep", "Catalogo de Departamentos", "Catalogo de Departamentos"},
    {3, "MaeProv", "drMaeProv", "Catalogo de Proveedores", "Catalogo de Proveedores"},
    {4, "MaeTran", "drMaeTran", "Catalogo de Transaccione", "Catalogo de Transacciones"},
    {5, "MaeCli", "drMaeCli", "Catalogo de Clientes", "Catalogo de Clientes"},
    {6, "MaeVen", "drMaeVen", "Catalogo de Vendedores", "Catalogo de Vendedores"},
};

// Rows, code column and name column of each kind, and the order of all rows.
struct Source {
    // Holds neither WHERE nor ORDER BY, because CatalogStatementFor appends them.
    const char *select;
    // Qualified with its table: the client statement joins VENDEDORES, which also has CODIGO and
    // NOMBRE, so a bare name would be ambiguous there.
    const char *code;
    const char *name;
    const char *allOrder;
};
const Source kSources[] = {
    {"SELECT qrArticulos.* FROM qrArticulos", "qrArticulos.CODIGO", "qrArticulos.DESCRIPCION", "qrArticulos.CODIGO"},
    {"SELECT DEPARTAMENTOS.* FROM DEPARTAMENTOS", "DEPARTAMENTOS.CODIGO", "DEPARTAMENTOS.NOMBRE", "DEPARTAMENTOS.CODIGO"},
    {"SELECT PROVEEDORES.* FROM PROVEEDORES", "PROVEEDORES.CODIGO", "PROVEEDORES.NOMBRE", "PROVEEDORES.CODIGO"},
    {"SELECT TRANSACCIONES.* FROM TRANSACCIONES", "TRANSACCIONES.CODIGO", "TRANSACCIONES.NOMBRE",
     "TRANSACCIONES.CODIGO, TRANSACCIONES.TIPO"},
    // Every client prints; a client whose seller is missing shows no seller name.
    {"SELECT CLIENTES.*, VENDEDORES.NOMBRE AS NomVen FROM CLIENTES "
     "LEFT JOIN VENDEDORES ON VENDEDORES.CODIGO = CLIENTES.VENDEDOR",
     "CLIENTES.CODIGO", "CLIENTES.NOMBRE", "CLIENTES.CODIGO"},
    {"SELECT VENDEDORES.* FROM VENDEDORES", "VENDEDORES.CODIGO", "VENDEDORES.NOMBRE", "VENDEDORES.CODIGO"},
};
// clang-format on

CatalogRange g_range = CatalogRange::All;

// Works on its own copy, so the caller's text stays as typed. "A10  " gives "A10", leading spaces
// stay, and a text of blanks becomes empty.
QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}
}  // namespace

// The bounds are tested before the table is indexed: 1 gives the first row, 6 the last, 0 and 7
// give nullptr. The result points to static data, so nobody frees it.
const CatalogKind *FindCatalogKind(int kind) { return kind >= 1 && kind <= 6 ? &kKinds[kind - 1] : nullptr; }

// Checks the kind first, then the order of the limits, and only then builds the text. The limits
// never become part of the SQL; they travel in the value list, in the order of the two ? marks.
// Equal limits pass, and both ends belong to the range.
std::optional<CatalogStatement> CatalogStatementFor(int kind, CatalogRange range, const QString &first,
                                                    const QString &last)
{
    if (!FindCatalogKind(kind)) return std::nullopt;
    // Kind 4, the transaction types, reads row 3. The check above keeps the index between 0 and 5.
    const Source &s = kSources[kind - 1];
    const QString select = QString::fromLatin1(s.select);
    // Returns before the limits are compared, so text left in the boxes cannot stop a print of all
    // rows.
    if (range == CatalogRange::All)
        return CatalogStatement{select + QStringLiteral(" ORDER BY ") + QString::fromLatin1(s.allOrder), {}};
    // A reversed range is told by character codes, as typed (so "a" after
    // "B"), whatever the statement's order.
    if (QString::compare(first, last, Qt::CaseSensitive) > 0) return std::nullopt;
    const bool codes = range == CatalogRange::Codes;
    const QString code = QString::fromLatin1(s.code);
    if (codes)  // Codes are stored right-trimmed.
        return CatalogStatement{select + QStringLiteral(" WHERE ") + code + QStringLiteral(" >= ? AND ") + code
                                    + QStringLiteral(" <= ? ORDER BY ") + code,
                                {rightTrimmed(first), rightTrimmed(last)}};
    // Names as typed, each bound however its letters are written.
    const QString name = QString::fromLatin1(s.name);
    // The code follows the name in the order, so rows with equal names still come out in a fixed
    // sequence.
    return CatalogStatement{select + QStringLiteral(" WHERE ")
                                + db::namesBetween(name, QStringLiteral("?"), QStringLiteral("?"))
                                + QStringLiteral(" ORDER BY ") + db::spanish(name) + QStringLiteral(", ") + code,
                            {first, last}};
}

CatalogRange CurrentCatalogRange() { return g_range; }
// The value belongs to the process and not to a window, so one window's choice is also what the
// next one prints with.
void SetCurrentCatalogRange(CatalogRange range) { g_range = range; }

frmCatalogos::frmCatalogos() : ui::Form(QStringLiteral("frmCatalogos"))
{
    setWindowTitle(QStringLiteral("Reportes de Maestros"));
    lblTitulo = ui::TitleLabel(this, QString(), "lblTitulo", 4);
    btCodigo = named(new QPushButton(QStringLiteral("X Codigo"), this), "btCodigo");
    btDesc = named(new QPushButton(QStringLiteral("xDescripción"), this), "btDesc");
    // The pointers are taken by reference because the lambda fills the window's own members. Both
    // boxes are children of the frame, so enabling or disabling the frame does the same to them.
    auto rangeFrame = [this](QGroupBox *&frame, const char *frameName, const QString &caption, QLineEdit *&from,
                             const char *fromName, QLineEdit *&to, const char *toName) {
        frame = named(new QGroupBox(caption, this), frameName);
        from = named(new QLineEdit(frame), fromName);
        to = named(new QLineEdit(frame), toName);
        auto *grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(QStringLiteral("Del:"), frame), 0, 0);
        grid->addWidget(from, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Al:"), frame), 1, 0);
        grid->addWidget(to, 1, 1);
    };
    rangeFrame(fCodigo, "fCodigo", QStringLiteral("Codigo"), tDelC, "tDelC", tAlC, "tAlC");
    rangeFrame(fDesc, "fDesc", QStringLiteral("Descripcion"), tDelD, "tDelD", tAlD, "tAlD");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btReturn = named(new QPushButton(QStringLiteral("Regresar"), this), "btReturn");

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    auto *modes = new QHBoxLayout;
    modes->addWidget(btCodigo);
    modes->addWidget(btDesc);
    lay->addLayout(modes);
    lay->addWidget(fCodigo);
    lay->addWidget(fDesc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btReturn);
    lay->addLayout(buttons);
    resize(420, 340);

    connect(btCodigo, &QPushButton::clicked, this, &frmCatalogos::chooseCodes);
    connect(btDesc, &QPushButton::clicked, this, &frmCatalogos::chooseNames);
    connect(btImprimir, &QPushButton::clicked, this, &frmCatalogos::print);
    connect(btReturn, &QPushButton::clicked, this, &QWidget::close);
}

void frmCatalogos::onShow()
{
    // Every opening shows the controls as designed; the range chosen last
    // time is kept apart from them.
    lblTitulo->clear();
    // Both frames start enabled whatever range is stored; only the mode buttons disable one of
    // them.
    fCodigo->setEnabled(true);
    fDesc->setEnabled(true);
    for (QLineEdit *box : {tDelC, tAlC, tDelD, tAlD}) box->clear();
}

void frmCatalogos::chooseCodes()
{
    SetCurrentCatalogRange(CatalogRange::Codes);
    // The frame must be enabled before the box is given the focus, since a box inside a disabled
    // frame cannot take it.
    fCodigo->setEnabled(true);
    fDesc->setEnabled(false);
    tDelC->setFocus();
}

void frmCatalogos::chooseNames()
{
    SetCurrentCatalogRange(CatalogRange::Names);
    fDesc->setEnabled(true);
    fCodigo->setEnabled(false);
    tDelD->setFocus();
}

// The QPointer turns null by itself when the report object is destroyed, so a caller must test the
// result before using it.
drCatalogo *frmCatalogos::report() const { return report_; }

// Stops at the first thing that fails, the kind and then the limits, so no report is created for
// either.
bool frmCatalogos::print()
{
    const int kind = core::ctx().CatalogReportKind;
    const CatalogKind *k = FindCatalogKind(kind);
    if (!k) return false;
    const CatalogRange range = CurrentCatalogRange();
    const bool names = range == CatalogRange::Names;
    // With all rows chosen this picks the code boxes too, but CatalogStatementFor then ignores
    // their text.
    QLineEdit *from = names ? tDelD : tDelC;
    QLineEdit *to = names ? tAlD : tAlC;
    const auto statement = CatalogStatementFor(kind, range, from->text(), to->text());
    if (!statement) {
        // A reversed range: back to its first box, without a message.
        from->setFocus();
        return false;
    }
    // This window goes along as the opener, which the report disables until its preview closes. If
    // the statement fails, report_ is not assigned and keeps its earlier value.
    return core::RunShowingDbError(this, QStringLiteral("NO SE PUDO GENERAR EL REPORTE"),
                                   [&] { report_ = ShowCatalogReport(*k, *statement, this); });
}

}  // namespace tv::partners
