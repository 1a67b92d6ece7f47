/*
 * Holds the fixed table that says how each search kind behaves, and answers questions about its
 * rows. Small builder functions fill SearchKind records, buildKinds() lists them, and allKinds()
 * keeps that list for the life of the program. A number is looked up with findKind(); the record
 * then goes to titleOf(), hasCriterion() and searches(), and its family to gridOf(). No query runs
 * here and no window is touched: tables, windows, controls and columns are plain names that must
 * match the real ones letter for letter, since the compiler cannot check them.
 */
#include "search/searchkinds.h"

#include <algorithm>

namespace tv::search {

namespace {

using F = Family;

// Result columns that picks copy from. buildKinds() reads them, so allKinds() should not be called
// from a static initializer in another source file, where they may not be constructed yet.
const QString kCode = QStringLiteral("CODIGO");
const QString kName = QStringLiteral("NOMBRE");
const QString kDescription = QStringLiteral("DESCRIPCION");

// A catalogue search whose pick writes the code into `box`, and the name
// into `nameBox` when given.
SearchKind codeName(int kind, const char *table, const char *window, const char *box, const char *nameBox = nullptr,
                    const QString &nameColumn = kName)
{
    // The caller mode, closing step and action keep the defaults of SearchKind: the asking window
    // is disabled, enabled again on closing, and the pick writes the targets.
    SearchKind k;
    k.kind = kind;
    k.family = F::CodeName;
    k.table = QString::fromLatin1(table);
    k.window = QString::fromLatin1(window);
    // The code target comes before the name target. A null box adds no target at all, so such a
    // kind would write nothing on a pick.
    if (box) k.targets.append({QString::fromLatin1(box), kCode});
    if (nameBox) k.targets.append({QString::fromLatin1(nameBox), nameColumn});
    return k;
}

// Reuses codeName() but takes the name from DESCRIPCION, as the article grid has no NOMBRE column.
// Kind 49, for example, puts CODIGO into tProductoInicial and DESCRIPCION into tProductoInicialN.
// The table stays empty because SearchKind uses it for the CodeName family only.
SearchKind article(int kind, const char *window, const char *box, const char *nameBox = nullptr)
{
    SearchKind k = codeName(kind, "", window, box, nameBox, kDescription);
    k.family = F::ActiveArticles;
    k.table.clear();
    return k;
}

// Works on its own copy of the record and replaces both window settings at once. Leaving out
// onClose sets Enable, whatever the record held before; kind 59 passes EnableAndFocus to get the
// focus back as well.
SearchKind with(SearchKind k, CallerMode caller, OnClose onClose = OnClose::Enable)
{
    k.caller = caller;
    k.onClose = onClose;
    return k;
}

// For kinds that differ in family, action or window handling, so those must be spelled out in each
// row. The table is left empty, which means this builder does not suit the CodeName family:
// titleOf() tells its kinds apart by table.
SearchKind special(int kind, Family family, const char *window, PickAction action, CallerMode caller, OnClose onClose,
                   QList<Target> targets = {}, const char *source = nullptr)
{
    SearchKind k;
    k.kind = kind;
    k.family = family;
    k.window = QString::fromLatin1(window);
    k.action = action;
    k.caller = caller;
    k.onClose = onClose;
    k.targets = std::move(targets);
    // Without a source the name stays empty. Kinds 11, 14, 62 and 63 give one, because their
    // search or pick depends on a value already present in the asking window.
    if (source) k.sourceControl = QString::fromLatin1(source);
    return k;
}

// A number that no window asks for: it has no window name and no targets, so there is nothing to
// disable before the dialog shows or to restore when it closes.
SearchKind unassigned(int kind, Family family)
{
    SearchKind k;
    k.kind = kind;
    k.family = family;
    // Kind 13 is the CodeName case here and still runs a client search, so it needs a table; kinds
    // 8 and 27 have family None and get an empty one.
    k.table = family == F::CodeName ? QStringLiteral("CLIENTES") : QString();
    k.caller = CallerMode::StayEnabled;
    k.onClose = OnClose::Nothing;
    return k;
}

// Shorthand for the rows below. The column is stored as given, including "=TRANSACCION" of kind
// 63, which is no result column but a text to be composed when the pick is written.
Target t(const char *control, const char *column, Slot slot = Slot::Text)
{
    return {QString::fromLatin1(control), QString::fromLatin1(column), slot};
}

// Each number may stand in one row only, since findKind() stops at the first match. A new row also
// needs a family whose grid and title fit it.
QList<SearchKind> buildKinds()
{
    using C = CallerMode;
    using O = OnClose;
    using A = PickAction;
    // Apart from "=TRANSACCION", every target column named in these rows is also a column of its
    // family's grid in gridOf(), and renaming one there means changing it here. One control may
    // appear twice: kinds 81 and 82 put CUENTA into the text of Cuenta and IDTABLA into its tag.
    // Kinds 14, 26 and 39 have no targets, as their action decides what the pick does.
    QList<SearchKind> k = {
        codeName(1, "USUARIOS", "frmUsuarios", "mCodigo"),
        codeName(2, "CLIENTES", "frmAbo", "mCliente"),
        codeName(3, "VENDEDORES", "frmAbo", "mVendedor"),
        with(article(4, "frmAbo2", "mCodigo"), C::StayEnabled),
        codeName(5, "CLIENTES", "frmDetRec", "mCliente"),
        with(codeName(6, "PROVEEDORES", "frmCar", "mCliente"), C::StayEnabled),
        codeName(7, "VENDEDORES", "frmCorteVentas1", "mCodigo"),
        unassigned(8, F::None),
        codeName(9, "VENDEDORES", "frmPE", "tVendedor"),
        codeName(10, "VENDEDORES", "frmPE2", "tVendedor"),
        special(11, F::ActiveArticles, "frmPadresHijos", A::AddParentChild, C::Hide, O::Show, {t("lHijo", "CODIGO")},
                "lCodigo"),
        codeName(12, "CLIENTES", "frmClientes", "mCodigo"),
        unassigned(13, F::CodeName),
        special(14, F::ClientDocuments, "frmCXC_ChequesPostDet", A::ChequeProvision, C::Disable, O::Enable, {},
                "tCodigo"),
        codeName(15, "DEPARTAMENTOS", "fMaeInvArticulos", "tDepartamento"),
        codeName(16, "PROVEEDORES", "fMaeInvArticulos", "tProveedor"),
        codeName(17, "DEPARTAMENTOS", "frmDepa", "mCodigo"),
        codeName(18, "PROVEEDORES", "frmProveedores", "mCodigo"),
        codeName(19, "TRANSACCIONES", "frmTransacciones", "mCodigo"),
        codeName(20, "VENDEDORES", "frmClientes", "mVendedor"),
        codeName(21, "VENDEDORES", "frmVendedores", "mCodigo"),
        codeName(22, "CLIENTES", "frmEstados", "mCodigo"),
        with(article(23, "frmInve2", "mCodigo"), C::StayEnabled),
        article(24, "fMaeInvArticulos", "tEnvase"),
        special(25, F::ActiveArticles, "fMaeInvArticulos", A::AddSubstitute, C::Disable, O::Enable,
                {t("lvReemplazos", "CODIGO"), t("lvReemplazos", "DESCRIPCION")}),
        special(26, F::ActiveArticles, "fMaeInvArticulos", A::FormulaLine, C::Disable, O::Enable),
        unassigned(27, F::None),
        article(28, "frmMovArt", "mCodigo"),
        codeName(29, "CLIENTES", "frmCXC_Car01", "tCliente"),
        codeName(30, "CLIENTES", "frmCXC_Contra", "tCliente"),
        codeName(31, "CLIENTES", "frmCXC_Abo01", "tCliente"),
        special(32, F::Vouchers, "frmDes_ReImpVales", A::WriteTargets, C::Disable, O::Enable, {t("tNumero", "NUMERO")}),
        codeName(33, "CLIENTES", "frmDes_DevolucionVales", "tCliente"),
        codeName(34, "CLIENTES", "frmDes_RptEnvases", "tCliente"),
        article(35, "frmDes_RptEnvases", "tCodigo"),
        article(36, "frmDes_Vales", "tCodigo"),
        codeName(37, "CLIENTES", "frmCXC_Abo02", "tCliente"),
        codeName(38, "CLIENTES", "frmCXC_ChequesPostNew", "tCliente"),
        special(39, F::InactiveArticles, "frmMenu", A::ReactivateArticle, C::Hide, O::Show),
        codeName(40, "PROVEEDORES", "frmCompras_Enc", "tProveedor"),
        article(41, "frmCompras_Enc", "tCodigo"),
        special(42, F::Purchases, "frmCompras_Costo", A::WriteTargets, C::Disable, O::Enable, {t("tNumero", "NUMERO")}),
        codeName(43, "VENDEDORES", "frmVentas_CostoVenta", "tVendedorInicial", "tVendedorInicialN"),
        codeName(44, "VENDEDORES", "frmVentas_CostoVenta", "tVendedorFinal", "tVendedorFinalN"),
        codeName(45, "CLIENTES", "frmVentas_CostoVenta", "tClienteInicial", "tClienteInicialN"),
        codeName(46, "CLIENTES", "frmVentas_CostoVenta", "tClienteFinal", "tClienteFinalN"),
        codeName(47, "DEPARTAMENTOS", "frmVentas_CostoVenta", "tFamiliaInicial", "tFamiliaInicialN"),
        codeName(48, "DEPARTAMENTOS", "frmVentas_CostoVenta", "tFamiliaFinal", "tFamiliaFinalN"),
        article(49, "frmVentas_CostoVenta", "tProductoInicial", "tProductoInicialN"),
        article(50, "frmVentas_CostoVenta", "tProductoFinal", "tProductoFinalN"),
        codeName(51, "PROVEEDORES", "frmVentas_CostoVenta", "tProvInicial", "tProvInicialN"),
        codeName(52, "PROVEEDORES", "frmVentas_CostoVenta", "tProvFinal", "tProvFinalN"),
        codeName(53, "CLIENTES", "frmDes_Vales", "tCliente"),
        article(54, "frmTra_TrasladosDet", "tCodigo"),
        codeName(55, "CLIENTES", "frmVentas_Anual", "tClienteInicial", "tClienteInicialN"),
        codeName(56, "CLIENTES", "frmVentas_Anual", "tClienteFinal", "tClienteFinalN"),
        codeName(57, "VENDEDORES", "frmVentas_Anual", "tVendedorInicial", "tVendedorInicialN"),
        codeName(58, "VENDEDORES", "frmVentas_Anual", "tVendedorFinal", "tVendedorFinalN"),
        with(codeName(59, "CLIENTES", "frmCXC_Rechazados2", "Cliente", "Nombre"), C::Disable, O::EnableAndFocus),
        codeName(60, "VENDEDORES", "frmCXC_RechazadosRe", "tVendedorInicial", "tVendedorInicialN"),
        codeName(61, "VENDEDORES", "frmCXC_RechazadosRe", "tVendedorFinal", "tVendedorFinalN"),
        special(62, F::ClientCheques, "frmCXC_Rechazados", A::WriteTargets, C::StayEnabled, O::Enable,
                {t("tBanco", "BANCO"), t("tNumero_Ch", "CHEQUE"), t("Cxc_Transaccion", "CXC_TRANSACCION"),
                 t("Numero", "NUMERO")},
                "tCliente"),
        special(63, F::ClientDocuments, "frmCXC_Abo02", A::WriteTargets, C::Disable, O::Enable,
                {t("tTransaccion", "=TRANSACCION"), t("tNumeroAbono", "NUMERO")}, "tCliente"),
        codeName(64, "PROVEEDORES", "frmCompras_Det", "pInicial"),
        codeName(65, "PROVEEDORES", "frmCompras_Det", "pFinal"),
        codeName(66, "CLIENTES", "frmDes_Consultas", "tCliente", "tNombre"),
        codeName(67, "CLIENTES", "frmPreAutorizaciones", "tCliente", "tNombre"),
        codeName(68, "CLIENTES", "frmCXC_AnticiposApli", "Cliente", "Nombre"),
        codeName(69, "CLIENTES", "frmCXC_Antiguedad", "cInicial"),
        codeName(70, "CLIENTES", "frmCXC_Antiguedad", "cFinal"),
        codeName(71, "PROVEEDORES", "frComprasOrdenes", "pInicial", "nInicial"),
        codeName(72, "PROVEEDORES", "frComprasOrdenes", "pFinal", "nFinal"),
        codeName(73, "CLIENTES", "frmCXC_ChequesPostCon", "tCliente", "Nombre"),
        codeName(74, "VENDEDORES", "frmCliexVen", "vInicial", "iNombre"),
        codeName(75, "VENDEDORES", "frmCliexVen", "vFinal", "fNombre"),
        article(76, "frmMovDia", "cCodDel"),
        article(77, "frmMovDia", "cCodAl"),
        codeName(78, "CLIENTES", "frmCXC_EstadoCuenta", "cInicial"),
        codeName(79, "CLIENTES", "frmCXC_EstadoCuenta", "cFinal"),
        special(80, F::LedgerAccounts, "frmCXC_TransaccionesData", A::WriteTargets, C::Disable, O::Enable,
                {t("Cuenta", "codigo_cta"), t("DescripcionCuenta", "nombre_cta")}),
        special(81, F::BankAccounts, "frmCXC_Abo02", A::WriteTargets, C::Disable, O::EnableAndFocus,
                {t("Cuenta", "CUENTA"), t("Cuenta", "IDTABLA", Slot::Tag)}),
        special(82, F::BankAccounts, "frmCXC_ChequesPost2", A::WriteTargets, C::Disable, O::EnableAndFocus,
                {t("Cuenta", "CUENTA"), t("Cuenta", "IDTABLA", Slot::Tag)}),
        special(83, F::LedgerAccounts, "frmCXC_TransaccionesData", A::WriteTargets, C::Disable, O::Enable,
                {t("Iva", "codigo_cta"), t("DescripcionIva", "nombre_cta")}),
        // Boxes that had no kind of their own.
        with(codeName(84, "VENDEDORES", "frmCar", "mVendedor"), C::StayEnabled),
        codeName(85, "DEPARTAMENTOS", "frmArticulos", "mDepartamento"),
        codeName(86, "PROVEEDORES", "frmArticulos", "mProveedor"),
        codeName(87, "CLIENTES", "frmCXC_Rechazados", "tCliente"),
    };
    // The rows already stand in ascending order; sorting keeps the number order that allKinds()
    // promises even when a row is added out of place.
    std::sort(k.begin(), k.end(), [](const SearchKind &a, const SearchKind &b) { return a.kind < b.kind; });
    return k;
}

// The parameters put the format before the alignment, while GridColumn has them the other way
// round. The braces fill the fields by position, so the swap in the return line is needed. Columns
// start visible; a grid that hides one sets the flag afterwards.
GridColumn col(const char *column, const char *caption, int twips, CellFormat format = CellFormat::Text,
               bool right = false)
{
    return {QString::fromLatin1(column), QString::fromLatin1(caption), twips, right, format, false};
}

}  // namespace

const QList<SearchKind> &allKinds()
{
    // Built at the first call, once even if several threads arrive together. The list never
    // changes after that, so references to it and the pointers from findKind() stay valid until
    // the program ends.
    static const QList<SearchKind> kinds = buildKinds();
    return kinds;
}

const SearchKind *findKind(int kind)
{
    // Compares the stored number instead of using it as an index: kind 1 sits at position 0, and a
    // gap in the numbers would do no harm. 0 or 88 finds nothing and gives nullptr, which the
    // caller has to test.
    for (const SearchKind &k : allKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

QString titleOf(const SearchKind &k)
{
    // There is no default case, so a compiler that checks enum switches can point out a family
    // added without a title.
    switch (k.family) {
    case F::None: return {};
    case F::CodeName:
        if (k.table == QLatin1String("USUARIOS")) return QStringLiteral("Consulta de Usuarios");
        if (k.table == QLatin1String("CLIENTES")) return QStringLiteral("Consulta de Clientes");
        if (k.table == QLatin1String("VENDEDORES")) return QStringLiteral("Consulta de Vendedores");
        if (k.table == QLatin1String("PROVEEDORES")) return QStringLiteral("Consulta de Proveedores");
        // The table is DEPARTAMENTOS, but users see it as "Familias", in line with the tFamilia
        // boxes of kinds 47 and 48.
        if (k.table == QLatin1String("DEPARTAMENTOS")) return QStringLiteral("Consulta de Familias");
        // Reached by kind 19, TRANSACCIONES, and by whatever table is not tested above. A new
        // catalogue table therefore needs its own line, or it would be shown under this title.
        return QStringLiteral("Consulta de Transacciones");
    case F::ActiveArticles:
    case F::InactiveArticles: return QStringLiteral("Consulta de Articulos");
    case F::Vouchers: return QStringLiteral("Consulta de Vales por Cliente");
    case F::Purchases: return QStringLiteral("Consulta de Compras");
    case F::ClientDocuments: return QStringLiteral("Consulta de Saldos de Clientes");
    case F::ClientCheques: return QStringLiteral("Consulta de Cheques");
    case F::LedgerAccounts: return QStringLiteral("Consulta de Cuentas Contables");
    case F::BankAccounts: return QStringLiteral("Consulta de Cuentas Bancarias");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

bool hasCriterion(const SearchKind &k)
{
    // Names just the families that search at once, so kinds 8 and 27 also give true here although
    // they never search. Ask searches() first.
    return k.family != F::ClientDocuments && k.family != F::ClientCheques && k.family != F::BankAccounts;
}

// Goes by the family alone: kind 13 counts as searching even though it has no asking window.
bool searches(const SearchKind &k) { return k.family != F::None; }

// The layouts are built at the first call and then shared, so the returned reference stays valid
// and must not be seen as a private copy. Every call for the same family gives the same list.
const QList<GridColumn> &gridOf(Family family)
{
    using CF = CellFormat;
    static const QList<GridColumn> none;
    static const QList<GridColumn> codeName = {col("CODIGO", "CODIGO", 1200), col("NOMBRE", "NOMBRE", 6000)};
    // Serves active and inactive articles alike, so a change to these columns shows in both
    // searches.
    static const QList<GridColumn> articles = {col("CODIGO", "CODIGO", 1200), col("DESCRIPCION", "DESCRIPCION", 6000),
                                               col("MEDIDA", "MEDIDA", 1500)};
    static const QList<GridColumn> vouchers = {col("NUMERO", "NUMERO", 1000),
                                               col("EMISION", "EMISION", 1200, CF::Date),
                                               col("DEVOLUCION", "DEVOLUCION", 1200, CF::Date),
                                               col("CLIENTE", "CLIENTE", 800),
                                               col("NOMBRE", "NOMBRE", 3000),
                                               col("FACTURA", "FACTURA", 1000),
                                               col("PEDIDO", "PEDIDO", 1000)};
    // Here the captions differ from the result columns: NOMBRE appears under "Proveedor". Code
    // that looks for a value must go by the column name, not by the caption.
    static const QList<GridColumn> purchases = {col("NUMERO", "Numero", 800),     col("FECHA", "Fecha", 1200, CF::Date),
                                                col("NOMBRE", "Proveedor", 3000), col("TIPO", "Tipo", 800),
                                                col("FACTURA", "Factura", 1000),  col("ORDEN", "Orden", 1000),
                                                col("MONEDA", "Moneda", 800)};
    // The two transaction columns, CXC_TRANSACCION and DESCRIPCION, also supply the composed text
    // that kind 63 writes. The four amounts pass true to be right-aligned, since the Amount format
    // does not align by itself.
    static const QList<GridColumn> documents = {col("CXC_TRANSACCION", "Tran.", 800),
                                                col("DESCRIPCION", "Descripcion", 2500),
                                                col("MONEDA", "Moneda", 800),
                                                col("NUMERO", "Numero", 1000),
                                                col("FECHA", "Fecha", 1000, CF::Date),
                                                col("VALOR", "Valor", 1200, CF::Amount, true),
                                                col("ABONO", "Abono", 1200, CF::Amount, true),
                                                col("SALDO", "Saldo", 1200, CF::Amount, true),
                                                col("PROVISION", "Provision", 1200, CF::Amount, true)};
    // By position, keeping the result's own names as captions.
    static const QList<GridColumn> cheques = [] {
        // Width 0 means the default width, not an invisible column: BANCO and MONEDA stay visible,
        // and only the hidden flag set below takes MOV_ID out of sight. The order matters, because
        // these columns are matched to the result by position.
        QList<GridColumn> c = {col("BANCO", "BANCO", 0),
                               col("CHEQUE", "CHEQUE", 800),
                               col("VALOR", "VALOR", 1000, CF::Amount, true),
                               col("DESCRIPCION", "DESCRIPCION", 2700),
                               col("CXC_TRANSACCION", "CXC_TRANSACCION", 800),
                               col("FECHA", "FECHA", 1000, CF::Date),
                               col("NUMERO", "NUMERO", 800),
                               col("MONEDA", "MONEDA", 0),
                               col("MOV_ID", "MOV_ID", 0)};
        // Hides whatever column stands last, so a new column must go in before MOV_ID, at the
        // place it has in the result.
        c.last().hidden = true;
        return c;
    }();
    static const QList<GridColumn> ledger = {col("codigo_cta", "codigo_cta", 1200),
                                             col("nombre_cta", "nombre_cta", 6000)};
    static const QList<GridColumn> banks = [] {
        QList<GridColumn> c = {col("IDTABLA", "IDTABLA", 0), col("CUENTA", "CUENTA", 3000),
                               col("BANCO", "BANCO", 3000)};
        // IDTABLA is hidden but has to remain in the list, because kinds 81 and 82 take the
        // account's tag from it. The flag goes to the first column, so IDTABLA must stay in front.
        c.first().hidden = true;
        return c;
    }();
    switch (family) {
    case F::None: return none;
    case F::CodeName: return codeName;
    case F::ActiveArticles:
    case F::InactiveArticles: return articles;
    case F::Vouchers: return vouchers;
    case F::Purchases: return purchases;
    case F::ClientDocuments: return documents;
    case F::ClientCheques: return cheques;
    case F::LedgerAccounts: return ledger;
    case F::BankAccounts: return banks;
    }
    // For a value outside the enumeration the answer is an empty layout, the same one that family
    // None gets, so callers can loop over it without a special case.
    return none;
}

}  // namespace tv::search
