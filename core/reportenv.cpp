/*
 * Keeps one process-wide set of named report commands, each holding a statement, a parent/child
 * shape or a database object, plus the rows of its last run. The set is filled with default
 * statements on first use. A caller replaces a statement with setQuery or setShape, then calls
 * run; a report tied to the name by BindToCommand fetches the rows when it asks for its data.
 * Replacing a statement leaves rows already read in place, so run has to follow before the report
 * shows. A reset drops statements and rows together.
 */
#include "core/reportenv.h"
#include "platform/db/dialect.h"

#include "core/workcontext.h"
#include "platform/db/clock.h"

#include <stdexcept>

namespace tv::core {

namespace {
using reports::Shape;
using reports::SqlText;
using Kind = DataEnvironment::Kind;

// A plain statement becomes a shape without children, so run passes Kind::Query and Kind::Shape
// down the same branch.
DataEnvironment::Command query(const QString &name, const SqlText &sql)
{
    DataEnvironment::Command c;
    c.name = name;
    c.kind = Kind::Query;
    c.shape = Shape(name, sql);
    return c;
}

// The name is copied before the shape is moved from; in the other order s.name could already be
// empty and the command could not be found.
DataEnvironment::Command shaped(Shape s)
{
    DataEnvironment::Command c;
    c.name = s.name;
    c.kind = Kind::Shape;
    c.shape = std::move(s);
    return c;
}

// The shape stays at its default here, since run builds the SELECT from the object name alone.
DataEnvironment::Command object(const QString &name, const QString &obj)
{
    DataEnvironment::Command c;
    c.name = name;
    c.kind = Kind::Object;
    c.object = obj;
    return c;
}

// Each pair in `on` gives the parent's column first and the child's second: for cTest, CODIGO of
// Clientes is matched with Cliente of Mov01a.
Shape parentChild(const QString &parent, const SqlText &parentSql, const QString &child, const SqlText &childSql,
                  const QList<QPair<QString, QString>> &on)
{
    Shape s(parent, parentSql);
    s.append(Shape(child, childSql), on);
    return s;
}

// The default statements, as the environment was designed: the tables they
// name per agency are those of agency 01. Every window sets its own statement
// before it runs a command.
std::vector<DataEnvironment::Command> defaults()
{
    // Both dates are fixed when the set is built, not when a command runs. Built on 15 March 2024,
    // the defaults cover 2024-01-01 to 2024-03-15 and keep those dates past midnight, until the
    // statement is replaced or the environment is reset.
    const QDate today = Clock::today();
    const QDate yearStart(today.year(), 1, 1);
    std::vector<DataEnvironment::Command> c;
    c.push_back(query(QStringLiteral("MaeArt"), "SELECT qrArticulos.* FROM qrArticulos"));
    c.push_back(query(QStringLiteral("MaeDep"), "SELECT Departamentos.* FROM Departamentos"));
    c.push_back(query(QStringLiteral("MaeProv"), "SELECT Proveedores.* FROM Proveedores"));
    // An inner join, as in several statements below: a customer whose VENDEDOR matches no
    // Vendedores row is left out of the result.
    c.push_back(query(QStringLiteral("MaeCli"),
                      "SELECT Clientes.*, Vendedores.NOMBRE AS NomVen FROM Vendedores, Clientes "
                      "WHERE Vendedores.CODIGO = Clientes.VENDEDOR"));
    c.push_back(query(QStringLiteral("MaeTran"), "SELECT Transacciones.* FROM Transacciones"));
    c.push_back(query(QStringLiteral("MaeVen"), "SELECT Vendedores.* FROM Vendedores"));
    c.push_back(
        shaped(parentChild(QStringLiteral("cTest"),
                           "SELECT * FROM Clientes WHERE (CODIGO >= '00001') AND (CODIGO <= '00002') ORDER BY CODIGO",
                           QStringLiteral("cTest2"), "SELECT * FROM Mov01a WHERE (Saldo > 1) ORDER BY Numero, Fecha",
                           {{QStringLiteral("CODIGO"), QStringLiteral("Cliente")}})));
    c.push_back(shaped(
        parentChild(QStringLiteral("RecibosCab"),
                    SqlText(
                        "SELECT Rec01a.*, Clientes.NOMBRE FROM Rec01a, Clientes WHERE Rec01a.Cliente = Clientes.CODIGO "
                        "AND Rec01a.Cliente = :mCliente")
                        .bind(QStringLiteral(":mCliente"), QString()),
                    QStringLiteral("RecibosDet"), "SELECT Rec01b.* FROM Rec01b",
                    {{QStringLiteral("Numero"), QStringLiteral("Numero")}})));
    c.push_back(query(QStringLiteral("cSaldos"), "SELECT Mov01a.* FROM Mov01a WHERE (ContCred = 2) AND (Saldo > 0) "
                                                 "AND (Cliente = '001') AND (Transaccion = '002')"));
    c.push_back(query(QStringLiteral("cComix"), "SELECT WArt02.* FROM WArt02 ORDER BY Fecha"));
    // Parent and child each carry their own :IDREPORTE value, so a replacement shape has to bind
    // the same id in both, or customers would be paired with another report's lines. The LEFT JOIN
    // keeps a line whose TRANSACCION has no row in CXC_TRANSACCIONES, with a null DESCRIPCION; an
    // inner join would drop its amount from the report.
    c.push_back(shaped(parentChild(
        QStringLiteral("Ant01a"),
        SqlText("SELECT WK.CLIENTE, CL.NOMBRE, CL.DIAS, CL.LIMITE FROM WRKANTIKENC WK, CLIENTES CL "
                "WHERE WK.CLIENTE = CL.CODIGO AND WK.IDREPORTE = :IDREPORTE ORDER BY WK.CLIENTE")
            .bind(QStringLiteral(":IDREPORTE"), QString()),
        QStringLiteral("Ant01b"),
        SqlText(
            "SELECT D.*, T.DESCRIPCION FROM WRKANTIKDET D LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.TRANSACCION "
            "WHERE D.IDREPORTE = :IDREPORTE ORDER BY D.CLIENTE, "
            + db::emptyFirst(QStringLiteral("D.FVENCIMIENTO")))
            .bind(QStringLiteral(":IDREPORTE"), QString()),
        {{QStringLiteral("CLIENTE"), QStringLiteral("Cliente")}})));
    // The child joins CXC_TRANSACCIONES on its own CXC_TRANSACCION_ABO, so its DESCRIPCION names
    // the detail line's transaction and not the header's.
    c.push_back(
        shaped(parentChild(QStringLiteral("Cxc_Enc"),
                           "SELECT CE.MOV_ID, CT.SERIE, CE.NUMERO, CE.FECHA, CE.CLIENTE, CL.NOMBRE, CE.VALOR, CE.SALDO "
                           "FROM CXC_ENC CE, CLIENTES CL, CXC_TRANSACCIONES CT "
                           "WHERE CE.CLIENTE = CL.CODIGO AND CE.CXC_TRANSACCION = CT.CODIGO ORDER BY CE.MOV_ID",
                           QStringLiteral("Cxc_Det"),
                           "SELECT CD.MOV_ID, CD.NUMERO_ABO, CD.CXC_TRANSACCION_ABO, CT.DESCRIPCION, CD.VALOR "
                           "FROM CXC_DET CD, CXC_TRANSACCIONES CT WHERE CD.CXC_TRANSACCION_ABO = CT.CODIGO",
                           {{QStringLiteral("MOV_ID"), QStringLiteral("MOV_ID")}})));
    // COALESCE puts N/A in place of a null only; other values pass unchanged. VALOR is worked out
    // per line, so 3 units at 2.50 give 7.50.
    c.push_back(shaped(parentChild(
        QStringLiteral("COT_ENC"),
        "SELECT C.NUMERO, C.OC, C.FECHA_OC, C.ESTADO, COALESCE(C.MONEDA, 'N/A') AS MONEDA, "
        "COALESCE(C.TIPO_PRECIO, 'N/A') AS TIPO_PRECIO, COALESCE(C.TIPO_PRECIO_EX, 'N/A') AS TIPO_PRECIO_EX, "
        "COALESCE(C.FORMA_PAGO, 'N/A') AS FORMA_PAGO, C.PROVEEDOR, P.NOMBRE, C.USUARIO, C.USUARIO_AUTORIZA "
        "FROM COT_ENC C, PROVEEDORES P WHERE C.PROVEEDOR = P.CODIGO",
        QStringLiteral("COT_DET"),
        "SELECT D.NUMERO, D.CANTIDAD, D.CODIGO, A.DESCRIPCION, D.PRECIO, D.CANTIDAD * D.PRECIO AS VALOR "
        "FROM COT_DET D, ARTICULOS A WHERE D.CODIGO = A.CODIGO",
        {{QStringLiteral("NUMERO"), QStringLiteral("NUMERO")}})));
    c.push_back(shaped(parentChild(QStringLiteral("EDOCTA_ENC"),
                                   "SELECT CODIGO, NOMBRE FROM CLIENTES WHERE CODIGO BETWEEN '00001' AND '99999'",
                                   QStringLiteral("EDOCTA_DET"), "SELECT * FROM WRKEDOCTA",
                                   {{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE")}})));
    // TIPO 'C' adds and any other value subtracts. As TIPO is also in the GROUP BY, a result row
    // holds one sign: amounts of 100 and 50 give 150 under 'C' and -150 under another type. TIPO
    // must stay in the grouping because it links the row to its parent. Both end dates are
    // included.
    c.push_back(shaped(parentChild(
        QStringLiteral("EDOCTARES_ENC"), "SELECT * FROM WRKTIPOSCXC", QStringLiteral("EDOCTARES_DET"),
        SqlText("SELECT CE.CXC_TRANSACCION, CT.DESCRIPCION, CE.TIPO, "
                "SUM(CASE WHEN CE.TIPO = 'C' THEN CE.VALOR ELSE -CE.VALOR END) AS VALOR, COUNT(*) AS CANTIDAD "
                "FROM CXC_ENC CE, CXC_TRANSACCIONES CT WHERE CE.CXC_TRANSACCION = CT.CODIGO "
                "AND CE.FECHA >= :DESDE AND CE.FECHA <= :HASTA GROUP BY CE.CXC_TRANSACCION, CT.DESCRIPCION, CE.TIPO")
            .bind(QStringLiteral(":DESDE"), yearStart)
            .bind(QStringLiteral(":HASTA"), today),
        {{QStringLiteral("TIPO"), QStringLiteral("TIPO")}})));
    c.push_back(shaped(parentChild(QStringLiteral("EDO_VALES_ENC"), "SELECT * FROM WRKPORAPLICARENC",
                                   QStringLiteral("EDO_VALES_DET"), "SELECT * FROM WRKVALES",
                                   {{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE")}})));
    c.push_back(
        shaped(parentChild(QStringLiteral("CC_ENC"),
                           "SELECT A.CLIENTE, B.NOMBRE FROM WRKANTIKENC A, CLIENTES B WHERE A.CLIENTE = B.CODIGO",
                           QStringLiteral("CC_DET"), "SELECT * FROM WRKANTIKDET",
                           {{QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE")}})));
    // The currency, due date and pay day filters stand in both statements and have to change
    // together, or a customer would appear without lines or lines without their customer. DISTINCT
    // leaves one parent row for a customer with several open entries. dayOfWeek counts from 1 for
    // Monday to 7 for Sunday, so on a Wednesday :DIA is 3 and DIA_PAGO is compared on that scale.
    // ABONO is the part already settled: VALOR 500 with SALDO 200 gives 300.
    c.push_back(shaped(parentChild(
        QStringLiteral("COB_ENC"),
        SqlText("SELECT DISTINCT CE.CLIENTE, " + db::spanish(QStringLiteral("CL.NOMBRE"))
                + " AS NOMBRE, CL.TELEFONO, CL.PAGOS FROM CXC_ENC CE, CLIENTES CL "
                  "WHERE CE.CLIENTE = CL.CODIGO AND CE.SALDO > 0 AND CE.MONEDA = :MONEDA AND CE.VENCE <= :FECHA "
                  "AND CL.DIA_PAGO = :DIA ORDER BY NOMBRE, CE.CLIENTE")
            .bind(QStringLiteral(":MONEDA"), QString())
            .bind(QStringLiteral(":FECHA"), today)
            .bind(QStringLiteral(":DIA"), today.dayOfWeek()),
        QStringLiteral("COB_DET"),
        SqlText("SELECT CE.CXC_TRANSACCION, CT.DESCRIPCION, CASE WHEN CE.POSTFE_VAL > 0 THEN 'CPF' ELSE '' END AS CP, "
                "CE.NUMERO, CE.FECHA, CE.FECHA_CONTRASENA, CE.VENCE, CE.VALOR, CE.VALOR - CE.SALDO AS ABONO, CE.SALDO, "
                "CE.CLIENTE FROM CXC_ENC CE, CXC_TRANSACCIONES CT, CLIENTES CL "
                "WHERE CE.CXC_TRANSACCION = CT.CODIGO AND CE.CLIENTE = CL.CODIGO AND CE.SALDO > 0 "
                "AND CE.MONEDA = :MONEDA AND CE.VENCE <= :FECHA AND CL.DIA_PAGO = :DIA ORDER BY "
                + db::emptyFirst(QStringLiteral("CE.VENCE")))
            .bind(QStringLiteral(":MONEDA"), QString())
            .bind(QStringLiteral(":FECHA"), today)
            .bind(QStringLiteral(":DIA"), today.dayOfWeek()),
        {{QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE")}})));
    {
        // Suppliers, their articles, the order lines of each article.
        Shape lines(QStringLiteral("COM_DET"),
                    "SELECT C.PROVEEDOR, C.NUMERO, C.OC, C.FECHA_OC, D.CODIGO, A.DESCRIPCION, D.CANTIDAD, "
                    "D.CANTIDAD * A.FACTOR AS TOTAL, D.PRECIO, C.MONEDA, D.CANTIDAD * D.PRECIO AS VALOR "
                    "FROM COT_ENC C, COT_DET D, ARTICULOS A WHERE C.NUMERO = D.NUMERO AND D.CODIGO = A.CODIGO");
        // DISTINCT lists an article once per supplier, however many orders contain it; the single
        // orders appear one level below.
        Shape articles(QStringLiteral("COM_ENC"),
                       "SELECT DISTINCT C.PROVEEDOR, D.CODIGO, A.DESCRIPCION FROM COT_ENC C, COT_DET D, ARTICULOS A "
                       "WHERE C.NUMERO = D.NUMERO AND D.CODIGO = A.CODIGO");
        // Both columns are needed. Linked by CODIGO alone, an article bought from two suppliers
        // would show the order lines of both under each of them.
        articles.append(lines, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO")},
                                {QStringLiteral("PROVEEDOR"), QStringLiteral("PROVEEDOR")}});
        Shape suppliers(
            QStringLiteral("COMPRAS"),
            "SELECT DISTINCT C.PROVEEDOR, P.NOMBRE FROM COT_ENC C, PROVEEDORES P WHERE C.PROVEEDOR = P.CODIGO");
        // The tree is built from the innermost level outwards, so articles already has its lines
        // when it is appended here.
        suppliers.append(articles, {{QStringLiteral("PROVEEDOR"), QStringLiteral("PROVEEDOR")}});
        c.push_back(shaped(suppliers));
    }
    c.push_back(shaped(
        parentChild(QStringLiteral("iCotizaciones"),
                    "SELECT Cot01a.*, Clientes.DIRECCION AS tiDir, Clientes.NOMBRE AS tiNom, Clientes.NIT AS tiNit, "
                    "Clientes.TELEFONO AS tiTel, Clientes.FAX AS tiFax FROM Cot01a, Clientes WHERE Cot01a.Cliente = "
                    "Clientes.CODIGO",
                    QStringLiteral("irCotizaciones"), "SELECT Cot01b.* FROM Cot01b",
                    {{QStringLiteral("Numero"), QStringLiteral("Numero")}})));
    c.push_back(query(QStringLiteral("iMovProd"),
                      "SELECT WArt01.*, Transacciones.Nombre AS NomTran FROM WArt01, Transacciones "
                      "WHERE WArt01.Transaccion = Transacciones.Codigo ORDER BY WArt01.Fecha"));
    c.push_back(query(QStringLiteral("MaePrecios"),
                      "SELECT CODIGO, DEPARTAMENTO, GANANCIA, PRECOSTO, PREVENTA, DESCRIPCION "
                      "FROM Articulos ORDER BY CODIGO, DEPARTAMENTO"));
    c.push_back(query(QStringLiteral("rEtiquetas"),
                      "SELECT CODIGO, CODEPRINT, BARCODE, DESCRIPCION FROM Articulos ORDER BY BARCODE"));
    c.push_back(query(QStringLiteral("vFisico"), "SELECT qrFisico.* FROM qrFisico"));
    // These two name a database object instead of a statement, and run reads all its columns and
    // rows.
    c.push_back(object(QStringLiteral("iFis01"), QStringLiteral("qrInv01")));
    c.push_back(object(QStringLiteral("iFis04"), QStringLiteral("qrInv04")));
    c.push_back(query(QStringLiteral("dRec"), "SELECT Rec01b.* FROM Rec01b"));
    c.push_back(query(QStringLiteral("cProrra"), "SELECT Pro01b.* FROM Pro01b"));
    c.push_back(query(QStringLiteral("cListPre"), "SELECT Articulos.* FROM Articulos ORDER BY DEPARTAMENTO"));
    // In SQL a null TCLIENTE fails the <> test too, so such rows are left out along with the
    // 'ANULADO' ones.
    c.push_back(shaped(parentChild(QStringLiteral("cVenxVen"), "SELECT CODIGO, NOMBRE FROM VENDEDORES",
                                   QStringLiteral("cVentas"), "SELECT * FROM MOV01A WHERE TCLIENTE <> 'ANULADO'",
                                   {{QStringLiteral("CODIGO"), QStringLiteral("Vendedor")}})));
    return c;
}

// Held by pointer so that a reset can empty it and DEMain can build it again. There is no lock, so
// making, using and resetting the environment belong on one thread.
std::unique_ptr<DataEnvironment> &slot()
{
    static std::unique_ptr<DataEnvironment> env;
    return env;
}
}  // namespace

// Fills in statements only; each command has no rows until run is called for it.
DataEnvironment::DataEnvironment() : commands_(defaults()) {}

QStringList DataEnvironment::commandNames() const
{
    QStringList n;
    for (const Command &c : commands_) n << c.name;
    return n;
}

// Letter case is ignored, so "cxc_enc" finds Cxc_Enc, and an unknown name throws instead of adding
// a command. The reference points into this environment and must not be kept across
// ResetDataEnvironment.
DataEnvironment::Command &DataEnvironment::command(const QString &name)
{
    for (Command &c : commands_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::out_of_range("DEMain has no command " + name.toStdString());
}

const DataEnvironment::Command &DataEnvironment::command(const QString &name) const
{
    // The lookup changes nothing, so the const version can borrow it and return the result as
    // const.
    return const_cast<DataEnvironment *>(this)->command(name);
}

// Works on a command of any kind: a former shape loses its children and a former object is no
// longer read. The name keeps the spelling of the table, not the caller's.
void DataEnvironment::setQuery(const QString &name, const reports::SqlText &q)
{
    Command &c = command(name);
    c.kind = Kind::Query;
    c.shape = Shape(c.name, q);
}

void DataEnvironment::setShape(const QString &name, const reports::Shape &s)
{
    Command &c = command(name);
    c.kind = Kind::Shape;
    c.shape = s;
    // The caller may have named the top level differently; it takes the command's name back, while
    // the child shapes keep the names they came with.
    c.shape.name = c.name;
}

std::shared_ptr<const reports::DataSet> DataEnvironment::run(const QString &name)
{
    Command &c = command(name);
    // The old rows go before the new read, so when the statement throws, rows() returns null and a
    // report cannot show the previous result as if it were new.
    c.rows.reset();
    const db::Database &db = mainDb();
    // An object name cannot be bound as a value and has to be joined into the SQL text, hence the
    // identifier check before it is used.
    if (c.kind == Kind::Object)
        c.rows = reports::streamedData(db, QString(QStringLiteral("SELECT * FROM ") + db::checkedIdentifier(c.object)),
                                       c.name);
    else c.rows = reports::runShape(db, c.shape);
    return c.rows;
}

// Null before the first run, after close and after a run that threw.
std::shared_ptr<const reports::DataSet> DataEnvironment::rows(const QString &name) const { return command(name).rows; }

// Gives up only this command's share: a caller or report still holding the pointer keeps its data
// set. The statement stays, so run can be called again.
void DataEnvironment::close(const QString &name) { command(name).rows.reset(); }

DataEnvironment &DEMain()
{
    auto &env = slot();
    if (!env) env = std::make_unique<DataEnvironment>();  // DataEnvironment_Initialize
    return *env;
}

// References obtained from DEMain or command() are dangling after this, and statements set by
// windows are lost. The next DEMain call starts from the defaults, with the dates of that day.
void ResetDataEnvironment() { slot().reset(); }

void BindToCommand(reports::DataReport &report, const QString &commandName)
{
    DEMain().command(commandName);  // an unknown name fails here, not at show time
    // The function captures the name, not the command or its rows, so a run made after binding is
    // picked up. After a reset it looks in the new environment and gets null until the command is
    // run there.
    report.setDataMember([commandName] { return DEMain().rows(commandName); });
}

}  // namespace tv::core
