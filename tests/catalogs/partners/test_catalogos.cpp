// The catalogue reports: which rows each catalogue prints for all rows, a
// range of codes and a range of names, and the window that picks the range.
#include "catalogs/partners/catalogos.h"
#include "tests/catalogs/partners/masterfixture.h"

#include <QGroupBox>
#include <QPushButton>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
class Catalogues : public test::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        SetCurrentCatalogRange(CatalogRange::All);
        for (const char *sql : {
                 "INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D2', 'Pintura')",
                 "INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D1', 'Ferreteria')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P3', 'Zeta')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P1', 'Acme')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P2', 'Beta')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PROVEEDOR, DEPARTAMENTO) VALUES ('B1', 'Arandela', 'P1', "
                 "'D1')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PROVEEDOR, DEPARTAMENTO) VALUES ('A2', 'Clavo', 'P2', 'D2')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION) VALUES ('A1', 'Tornillo')",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('003', 'Devolucion', 0)",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('001', 'Compra', 0)",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('002', 'Venta', 1)",
                 "INSERT INTO VENDEDORES (CODIGO, NOMBRE) VALUES ('V2', 'Maria')",
                 "INSERT INTO VENDEDORES (CODIGO, NOMBRE) VALUES ('V1', 'Pedro')",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('C3', 'Carla', NULL)",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('C1', 'Ana', 'V1')",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('C2', 'Bruno', 'V9')",
             })
            db.exec(QString::fromLatin1(sql));
    }

    /// The codes a statement returns, in its order ("-" when refused).
    QString codes(int kind, CatalogRange range, const char *first = "", const char *last = "") const
    {
        const auto st = CatalogStatementFor(kind, range, QString::fromLatin1(first), QString::fromLatin1(last));
        if (!st) return QStringLiteral("-");
        db::Query q(db, st->sql);
        for (const QVariant &v : st->values) q.add(v);
        q.exec();
        QStringList out;
        while (q.next()) out << q.text(QStringLiteral("CODIGO"));
        return out.join(u' ');
    }
};
} // namespace

TEST_F(Catalogues, EachCataloguePrintsAllRowsACodeRangeAndANameRange)
{
    const auto All = CatalogRange::All, Codes = CatalogRange::Codes, Names = CatalogRange::Names;
    struct Case {
        int kind;
        CatalogRange range;
        const char *first, *last, *expected;
    } cases[] = {
        {1, All, "", "", "A1 A2 B1"},          {1, Codes, "A2", "B1", "A2 B1"},
        {1, Names, "Arandela", "Clavo", "B1 A2"},
        {2, All, "", "", "D1 D2"},             {2, Codes, "D2", "D2", "D2"},
        {2, Names, "F", "Pz", "D1 D2"},
        {3, All, "", "", "P1 P2 P3"},          {3, Codes, "P1", "P2", "P1 P2"},
        {3, Names, "Beta", "Zeta", "P2 P3"},
        {4, All, "", "", "001 002 003"},       {4, Codes, "002", "009", "002 003"},
        {4, Names, "Compra", "Devolucion", "001 003"},
        // Clients without a seller, or with a seller that is gone, still print.
        {5, All, "", "", "C1 C2 C3"},          {5, Codes, "C2", "C3", "C2 C3"},
        {5, Names, "Ana", "Bruno", "C1 C2"},
        {6, All, "", "", "V1 V2"},             {6, Codes, "V1", "V1", "V1"},
        {6, Names, "Maria", "Maria", "V2"},
        // A range from empty to empty prints the rows whose value is empty.
        {3, Codes, "", "", ""},
        // Reversed ranges are refused, by character codes: "a" sorts after "B".
        {3, Codes, "P2", "P1", "-"},           {6, Names, "Pedro", "Maria", "-"},
        {1, Codes, "a", "B", "-"},
        // Unknown kinds print nothing.
        {0, All, "", "", "-"},                 {7, All, "", "", "-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(c.kind, c.range, c.first, c.last), QString::fromLatin1(c.expected))
            << "kind " << c.kind << " range " << int(c.range) << " " << c.first << ".." << c.last;
}

TEST_F(Catalogues, TextsWithQuotesAreValuesNotStatementText)
{
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P9', 'O''Brien')"));
    EXPECT_EQ(codes(3, CatalogRange::Names, "O'Brien", "O'Brien"), QStringLiteral("P9"));
    EXPECT_EQ(codes(3, CatalogRange::Codes, "' OR ''='", "' OR ''='"), QString());
}

TEST_F(Catalogues, TheWindowKeepsTheRangeAcrossReopeningAndRefusesAReversedOne)
{
    ctx().CatalogReportKind = 3;
    auto &w = open<frmCatalogos>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reportes de Maestros"));
    EXPECT_TRUE(w.fCodigo->isEnabled());
    EXPECT_TRUE(w.fDesc->isEnabled());
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::All);

    test::click(&w, QStringLiteral("btDesc"));
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Names);
    EXPECT_FALSE(w.fCodigo->isEnabled());
    EXPECT_TRUE(w.tDelD->hasFocus());
    test::click(&w, QStringLiteral("btCodigo"));
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Codes);
    EXPECT_FALSE(w.fDesc->isEnabled());
    EXPECT_TRUE(w.fCodigo->isEnabled());

    w.tDelC->setText(QStringLiteral("P2"));
    w.tAlC->setText(QStringLiteral("P1"));
    w.btImprimir->setFocus();
    EXPECT_FALSE(w.print());
    EXPECT_TRUE(w.tDelC->hasFocus());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    // Closed and opened again: the controls start as designed, the range stays.
    test::click(&w, QStringLiteral("btReturn"));
    EXPECT_FALSE(w.isVisible());
    w.show();
    EXPECT_TRUE(w.tDelC->text().isEmpty());
    EXPECT_TRUE(w.fDesc->isEnabled());
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Codes);

    ctx().CatalogReportKind = 9;
    EXPECT_FALSE(w.print());
}
