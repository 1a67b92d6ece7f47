/*
 * Fills a new database with a demonstration company and creates that database when asked.
 * CreateDemoDatabase picks the target, a PostgreSQL server named in DATA.INI or else a new SQLite
 * file, applies the schema and hands over to FillDemoData. That runs the fill functions in a fixed
 * order inside one transaction: catalogues first, then the agencies and their tables, then
 * documents that read both back. Catalogue rows go through insertIfMissing, so rows already
 * present keep their values, while documents and stock are plain inserts behind a check per
 * agency. The functions share no variables; they are tied by codes repeated as text, such as "002"
 * or "V01", so a code changed in one must be changed in the others.
 */
#include "core/schema/demo.h"

#include "core/dberrorbox.h"
#include "core/passwords.h"
#include "core/schema/agency.h"
#include "core/schema/ddl.h"
#include "core/schema/schema.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace tv::core {

using schema::insertIfMissing;

namespace {
// Name used for the embedded database, and for the server database when DATA.INI gives a server
// but no DATABASE.
const QString kDemoDatabase = QStringLiteral("Sistema_Kav");

// Inserts the two users, then their rights. The rights are copied out of MENU with INSERT ...
// SELECT, so MENU must have its rows before this runs; with an empty MENU the users would exist
// but hold no rights, and no error would show it.
void users(const db::Database &db)
{
    struct U {
        const char *code, *name, *password;
        int super;
    };
    // The codes "admin" and "cajero" come back in the rights below and in receivableCatalogs,
    // which gives both users the receivable types. Each password passes through HashPassword
    // before it is bound, and a user that already exists keeps the password it has.
    const U list[] = {{"admin", "ADMINISTRADOR DEL SISTEMA", "admin", 1},
                      {"cajero", "CAJERO DE MOSTRADOR", "cajero", 0}};
    for (const U &u : list)
        insertIfMissing(db, QStringLiteral("USUARIOS"), {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), QString::fromLatin1(u.code)},
                         {QStringLiteral("NOMBRE"), QString::fromLatin1(u.name)},
                         {QStringLiteral("PASSWORD"), HashPassword(QString::fromLatin1(u.password))},
                         {QStringLiteral("SUPER"), u.super}});
    // Menu rights: the administrator every entry; the clerk what a counter
    // clerk does (by menu entry, so a caption shared by a submenu grants
    // nothing more): express orders and their invoice, goods-out documents,
    // receivable charges and payments, deposit slips, client queries and the
    // client and article catalogues.
    db::Query all(db,
                  QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) SELECT ID, :u FROM MENU m "
                                 "WHERE NOT EXISTS (SELECT 1 FROM PERMISOS p WHERE p.ID = m.ID AND p.USUARIO = :u2)"));
    // The same user is bound twice: :u is the value inserted, :u2 the one compared in the
    // duplicate test. That test lets the statement run again and add just the menu entries that
    // are new since the last run.
    all.bind(QStringLiteral(":u"), QStringLiteral("admin")).bind(QStringLiteral(":u2"), QStringLiteral("admin")).exec();
    // Each pair is matched against MENU.Menu and MENU.Indice together, because one menu name
    // covers several entries: "mnCxc" appears here with 0, 2 and 4.
    const struct {
        const char *menu;
        int index;
    } clerkEntries[] = {{"mnMovimientos", 5}, {"mnMovimientos", 1}, {"mnCxc", 0},  {"mnCxc", 2},
                        {"mnCxc", 4},         {"rptDespachos", 3},  {"MaeCxc", 1}, {"MaeInv", 1}};
    // A pair that matches no MENU row inserts nothing and raises no error, so a renamed menu or a
    // shifted index silently costs the clerk that right.
    for (const auto &e : clerkEntries) {
        db::Query clerk(db, QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) SELECT ID, :u FROM MENU m "
                                           "WHERE m.Menu = :m AND m.Indice = :i AND NOT EXISTS "
                                           "(SELECT 1 FROM PERMISOS p WHERE p.ID = m.ID AND p.USUARIO = :u2)"));
        clerk.bind(QStringLiteral(":u"), QStringLiteral("cajero"))
            .bind(QStringLiteral(":u2"), QStringLiteral("cajero"))
            .bind(QStringLiteral(":m"), QString::fromLatin1(e.menu))
            .bind(QStringLiteral(":i"), e.index)
            .exec();
    }
    // Each user also holds the menus above what it holds (an id's parents are
    // its leading groups of three characters), so it reaches its entries.
    for (const U &u : list) {
        // Must follow the grants above, since it works from the ids the user already holds. The
        // prefix test accepts a parent of any shorter length, so one pass adds all levels: holding
        // "001002003" brings in both "001" and "001002" where MENU has them. The strict length
        // comparison keeps an id from counting as its own parent. For the administrator it finds
        // nothing to add, as that user holds the whole menu by now.
        db::Query parents(db, QStringLiteral(
                                  "INSERT INTO PERMISOS (ID, USUARIO) SELECT m.ID, :u FROM MENU m "
                                  "WHERE EXISTS (SELECT 1 FROM PERMISOS p WHERE p.USUARIO = :u2 "
                                  "AND LENGTH(p.ID) > LENGTH(m.ID) AND SUBSTR(p.ID, 1, LENGTH(m.ID)) = m.ID) "
                                  "AND NOT EXISTS (SELECT 1 FROM PERMISOS p WHERE p.ID = m.ID AND p.USUARIO = :u3)"));
        const QString code = QString::fromLatin1(u.code);
        parents.bind(QStringLiteral(":u"), code)
            .bind(QStringLiteral(":u2"), code)
            .bind(QStringLiteral(":u3"), code)
            .exec();
    }
}

// Registers two agencies and creates their tables. It has to run before agencyDocuments, which
// reads the table names back from the agency row and writes into those tables.
void agencies(const db::Database &db)
{
    const QDate today = Clock::today();
    struct A {
        const char *numero, *nombre;
    };
    const A list[] = {{"01", "AGENCIA CENTRAL"}, {"02", "AGENCIA NORTE"}};
    for (const A &a : list) {
        const QString numero = QString::fromLatin1(a.numero);
        db::Query seen(db, QStringLiteral("SELECT 1 FROM Agencias WHERE NUMERO = :n"));
        seen.bind(QStringLiteral(":n"), numero).exec();
        // An agency already registered keeps its row untouched, including rates and table names
        // edited since.
        if (!seen.next()) {
            AgencyRow row;
            row.numero = numero;
            row.nombre = QString::fromLatin1(a.nombre);
            row.tables = DefaultAgencyTableNames(numero);
            // Money::fromRaw counts in ten-thousandths, so 78000 is 7.80 and 79000 is 7.90. The
            // same 7.80 is used in articles for the dollar prices; change both together.
            row.tasa1 = Money::fromRaw(78000);  // 7.80 local per dollar
            row.tasa2 = Money::fromRaw(79000);
            row.tasaCambio = Money::fromRaw(78000);
            // The tax is kept as a factor, not a percentage: 1.12 means that an amount with tax
            // divided by it gives the amount without tax. agencyDocuments uses the same value.
            row.impuesto = Money::fromRaw(11200);  // 12 % tax
            row.mes = today.month();
            row.ano = today.year();
            // Both codes are TRANSACCIONES rows from inventoryTypes: "020" is the goods-out
            // adjustment and "021" the goods-in one. Swapping them would turn the direction of
            // stock corrections around.
            row.sAjuste = QStringLiteral("020");
            row.eAjuste = QStringLiteral("021");
            InsertAgencyRow(db, row);
        }
        // Stands outside the test above, so an agency whose row was there before still goes
        // through table creation.
        CreateAgencyTables(db, numero);
    }
}

// Accounting periods of the sibling: every month of last year and this year,
// the months before the current one of last year closed.
void accountingPeriods(const db::Database &db)
{
    const QDate today = Clock::today();
    // One row with IdCliente 0; the key is that same value, so a second run finds it and adds no
    // other.
    insertIfMissing(db, QStringLiteral("VoduroravOru.sysdata"), {QStringLiteral("IdCliente")},
                    {{QStringLiteral("IdCliente"), 0}});
    // Two calendar years are covered, 24 periods in all, whatever the current month is.
    for (int year = today.year() - 1; year <= today.year(); ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            const QDateTime from(first, QTime(0, 0));
            // The last day is found by going to the first of the next month and back one day,
            // which handles month lengths and leap years: for February 2024 it goes to 1 March and
            // back to 29 February. The end carries 23:59:59 so that documents dated during the
            // last day fall inside the period.
            const QDateTime to(first.addMonths(1).addDays(-1), QTime(23, 59, 59));
            // Both conditions must hold. With today in May 2024, January to April 2023 are closed,
            // while May 2023 to December 2024 are open. In January no period is closed, since no
            // month number is below 1.
            const bool closed = year < today.year() && month < today.month();
            // Periodo packs year and month into one number, so March 2024 is 202403 and the
            // numbers sort in calendar order. It is the key, so a period that exists keeps its
            // Estado even when the month has moved on.
            insertIfMissing(db, QStringLiteral("VoduroravOru.ContaPeriodosDet"), {QStringLiteral("Periodo")},
                            {{QStringLiteral("Periodo"), year * 100 + month},
                             {QStringLiteral("Desde"), from},
                             {QStringLiteral("Hasta"), to},
                             {QStringLiteral("Estado"), closed ? QStringLiteral("C") : QStringLiteral("A")}});
        }
    }
}

// Reads the text as UTF-8, which the client rows need: the Ñ in "DUEÑO" takes two bytes and
// fromLatin1 would turn it into two wrong characters.
QString L(const char *s) { return QString::fromUtf8(s); }
// Wraps the amount as Money inside the QVariant, so that it reaches the bound value as Money and
// not as a bare double.
QVariant M(double v) { return QVariant::fromValue(Money::fromDouble(v)); }

// Rows given as one text per row, fields separated by "|", inserted under the
// listed columns when their key (the first column) is missing.
void rows(const db::Database &db, const char *table, const QStringList &columns,
          std::initializer_list<const char *> list)
{
    for (const char *row : list) {
        // Empty fields are kept by split, so "V01||DON PEDRO" still puts the third text under the
        // third column. A value can't contain "|" itself. Every field is written as text, also
        // under columns that hold numbers.
        const QStringList f = L(row).split(u'|');
        QVariantMap v;
        // Stops at the shorter of the two lists: a row with too few fields leaves its last columns
        // out of the insert, and surplus fields are dropped without notice. Count the separators
        // when adding a row.
        for (int i = 0; i < columns.size() && i < f.size(); ++i) v[columns[i]] = f[i];
        // The first column alone decides whether the row exists, so it must identify a row in that
        // table.
        insertIfMissing(db, QString::fromLatin1(table), {columns.first()}, v);
    }
}

// Sellers, suppliers and clients. Sellers come first because the client rows name them by code in
// VENDEDOR; articles later names the suppliers the same way.
void partners(const db::Database &db)
{
    rows(db, "VENDEDORES", {"CODIGO", "NOMBRE", "DIRECCION", "TELEFONO", "CELULAR", "MAIL"},
         {"V01|CARLOS MENDEZ|ZONA 1, CIUDAD|2222-1010|5555-1010|cmendez@demo.gt",
          "V02|ANA LUCIA PEREZ|ZONA 10, CIUDAD|2222-2020|5555-2020|aperez@demo.gt",
          "V03|JORGE CASTILLO|MIXCO|2222-3030|5555-3030|jcastillo@demo.gt",
          "V04|MARIA JOSE RUIZ|VILLA NUEVA|2222-4040|5555-4040|mruiz@demo.gt"});
    // rows writes text constants from one list, so the common rate is set afterwards. Sellers with
    // a rate other than 0 are left alone.
    db.exec(QStringLiteral("UPDATE VENDEDORES SET COMISION = 3 WHERE COMISION = 0"));
    // The same sellers again for the accounting sibling, under its own column names. The codes and
    // names must match the list above, as nothing else links the two tables here.
    rows(db, "VoduroravOru.VENDEDORES", {"IDVENDEDOR", "NOMBRE"},
         {"V01|CARLOS MENDEZ", "V02|ANA LUCIA PEREZ", "V03|JORGE CASTILLO", "V04|MARIA JOSE RUIZ"});
    rows(db, "PROVEEDORES", {"CODIGO", "NOMBRE", "RAZON", "DIRECCION", "TELEFONO", "NIT", "CONTACTO", "TIPO"},
         {"P01|DISTRIBUIDORA CENTRAL|DISTRIBUIDORA CENTRAL, S.A.|ZONA 12, CIUDAD|2440-1000|1234567-8|LUIS GOMEZ|L",
          "P02|IMPORTADORA DEL PACIFICO|IMPORTADORA DEL PACIFICO, S.A.|ESCUINTLA|7888-2000|2345678-9|ROSA LOPEZ|L",
          "P03|GLOBAL SUPPLY INC.|GLOBAL SUPPLY INC.|MIAMI, FL|305-555-0100|EXT-001|JOHN SMITH|E",
          "P04|ENVASES DE CENTROAMERICA|ENVASES DE CENTROAMERICA, S.A.|AMATITLAN|6633-3000|3456789-0|PEDRO ALVAREZ|L"});
    // Codes keep their leading zeros because they are text; "00001" and "1" would be different
    // clients. Clients 00001 and 00003 are used again by agencyDocuments, which repeats their
    // name, NIT and seller.
    rows(
        db, "CLIENTES",
        {"CODIGO", "NOMBRE", "RAZON", "DIRECCION", "TELEFONO", "NIT", "VENDEDOR", "DIA_PAGO", "PAGOS", "GIRO"},
        {"00001|TIENDA LA ESPERANZA|TIENDA LA ESPERANZA|ZONA 5, CIUDAD|2331-0001|1111111-1|V01|135|DOÑA ROSA|ABARROTES",
         "00002|SUPERMERCADO EL AHORRO|SUPERMERCADO EL AHORRO, S.A.|ZONA 18, "
         "CIUDAD|2256-0002|2222222-2|V01|2|CONTADOR|SUPERMERCADO",
         "00003|FARMACIA SAN JOSE|FARMACIA SAN JOSE|MIXCO|2433-0003|3333333-3|V02|5|DON JOSE|FARMACIA",
         "00004|ABARROTERIA LOS PINOS|ABARROTERIA LOS PINOS|VILLA NUEVA|6630-0004|4444444-4|V02|14|ENCARGADO|ABARROTES",
         "00005|COMERCIAL EL SOL|COMERCIAL EL SOL, S.A.|ANTIGUA GUATEMALA|7832-0005|5555555-5|V03|3|GERENTE|MAYORISTA",
         "00006|DEPOSITO LA BENDICION|DEPOSITO LA BENDICION|CHIMALTENANGO|7839-0006|6666666-6|V03|1|DUEÑO|DEPOSITO",
         "00007|HOTEL VISTA HERMOSA|HOTEL VISTA HERMOSA, S.A.|ZONA 10, "
         "CIUDAD|2366-0007|7777777-7|V04|24|COMPRAS|HOTELERIA",
         "00008|RESTAURANTE EL FOGON|RESTAURANTE EL FOGON|ZONA 9, "
         "CIUDAD|2334-0008|8888888-8|V04|5|ADMINISTRADOR|RESTAURANTE",
         "00009|TIENDA DON PEDRO|TIENDA DON PEDRO|SAN LUCAS|7830-0009|9999999-9|V01||DON PEDRO|ABARROTES",
         "00010|CAFETERIA CENTRAL|CAFETERIA CENTRAL|ZONA 1, CIUDAD|2232-0010|1010101-0|V02|135|CAJERA|CAFETERIA",
         "00011|COLEGIO SANTA MARIA|ASOCIACION EDUCATIVA SANTA MARIA|ZONA 15, "
         "CIUDAD|2369-0011|1212121-2|V03|5|TESORERIA|EDUCACION",
         "00012|GASOLINERA LA RUTA|SERVICIOS LA RUTA, S.A.|PALIN|6630-0012|1313131-3|V04|3|CONTADOR|COMBUSTIBLES"});
    // Credit terms: most clients buy on credit; one is in legal collection.
    db.exec(QStringLiteral("UPDATE CLIENTES SET LIMITE = 5000, DIAS = 30, AUTORIZA = 1 WHERE LIMITE = 0"));
    // Must come after the general update above, which matches any client with LIMITE 0. This
    // client is meant to have no credit, so on each run it first receives the 5000 and 30 days and
    // then loses them here; in the opposite order it would end up with credit.
    db.exec(QStringLiteral("UPDATE CLIENTES SET LIMITE = 0, DIAS = 0, AUTORIZA = 2 WHERE CODIGO = '00009'"));
    db.exec(QStringLiteral("UPDATE CLIENTES SET JURIDICO = 'S' WHERE CODIGO = '00012'"));
    db.exec(QStringLiteral("UPDATE CLIENTES SET RETENEDOR = 1 WHERE CODIGO IN ('00002', '00005')"));
    // Both columns form the key, so a client may hold several payment kinds and a second kind
    // isn't mistaken for a duplicate.
    for (const char *c : {"00001", "00002", "00005"}) {
        insertIfMissing(db, QStringLiteral("CXC_CLIENTEPAGO"), {QStringLiteral("CLIENTE"), QStringLiteral("PAGO")},
                        {{QStringLiteral("CLIENTE"), QString::fromLatin1(c)}, {QStringLiteral("PAGO"), 2}});
    }
}

// Inventory transaction types: TIPO 0 goods in, 1 goods out; PRECIO 0 cost, 1 sale price.
void inventoryTypes(const db::Database &db)
{
    // Mirrors the TRANSACCIONES columns of the same names; tipoA goes to TIPO_A. PEDIDO and
    // VISIBLE are equal for all rows and are set in the insert below.
    struct T {
        const char *codigo, *nombre, *iniciales;
        int tipo, precio;
        const char *especial, *tipoA;
    };
    // These codes are used as plain text elsewhere: "001" and "002" by agencyDocuments, "010",
    // "011", "030" and "031" by SeedSystemRow, "020" and "021" by agencies. TIPO and PRECIO are
    // independent of each other: a client return (005) brings goods in but at sale price, and a
    // transfer out (030) takes goods out at cost.
    const T list[] = {
        {"001", "INGRESO DE MERCADERIA", "IM", 0, 0, "", ""},
        {"002", "FACTURA AL CREDITO", "FC", 1, 1, "", "F"},
        {"003", "FACTURA DE CONTADO", "FCO", 1, 1, "", "F"},
        {"005", "DEVOLUCION DE CLIENTE", "DEV", 0, 1, "", ""},
        {"008", "FACTURA EN DOLARES", "FD", 1, 1, "", "F"},
        {"010", "COMPRAS LOCALES", "CL", 0, 0, "", ""},
        {"011", "COMPRAS DEL EXTERIOR", "CE", 0, 0, "", ""},
        {"014", "FACTURA ESPECIAL EN DOLARES", "FED", 1, 1, "D", "F"},
        {"020", "AJUSTE POR FALTANTE", "AF", 1, 0, "", ""},
        {"021", "AJUSTE POR SOBRANTE", "AS", 0, 0, "", ""},
        {"030", "TRASLADO SALIDA", "TS", 1, 0, "", ""},
        {"031", "TRASLADO ENTRADA", "TE", 0, 0, "", ""},
    };
    for (const T &t : list)
        insertIfMissing(db, QStringLiteral("TRANSACCIONES"), {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), L(t.codigo)},
                         {QStringLiteral("NOMBRE"), L(t.nombre)},
                         {QStringLiteral("INICIALES"), L(t.iniciales)},
                         {QStringLiteral("TIPO"), t.tipo},
                         {QStringLiteral("PRECIO"), t.precio},
                         {QStringLiteral("PEDIDO"), 0},
                         {QStringLiteral("VISIBLE"), 1},
                         {QStringLiteral("ESPECIAL"), L(t.especial)},
                         {QStringLiteral("TIPO_A"), L(t.tipoA)}});
    // Three of the types that are goods in at cost. The surplus adjustment 021 and the transfer in
    // 031 have the same TIPO and PRECIO but are not listed, so membership can't be worked out from
    // those two columns.
    rows(db, "COSTEABLES", {"TRANSACCION"}, {"001", "010", "011"});
    rows(db, "CORRIGE_CORRELATIVOS", {"TRANSACCION", "DESCRIPCION"},
         {"002|FACTURA AL CREDITO", "003|FACTURA DE CONTADO"});
    // TRANSACCION links each order series to the type of its invoice: the counter series PA to the
    // cash type 003, the others to the credit type 002. PA and PC have no Sucursal, hence the
    // empty field before the currency, which must stay or GTQ would land in the wrong column.
    rows(db, "SERIES_PEDIDOS", {"SERIE_PEDIDO", "Descripcion", "TIPO_PEDIDO", "TRANSACCION", "Sucursal", "Moneda"},
         {"PA|PEDIDOS DE MOSTRADOR|E|003||GTQ", "PC|PEDIDOS CLIENTES REGISTRADOS|E|002||GTQ",
          "PF|PEDIDOS SUCURSAL H|E|002|H|GTQ", "PD|PEDIDOS SUCURSAL S|E|002|S|GTQ",
          "PR|PEDIDOS SUCURSAL Z|E|002|Z|GTQ"});
    db.exec(QStringLiteral("UPDATE SERIES_PEDIDOS SET LINEAS_PEDIDO = 20 WHERE LINEAS_PEDIDO = 0"));
}

// Article catalogues first, then the articles. The articles point to departments and
// classifications inserted here and to the suppliers P01 to P04 from partners, so partners runs
// earlier.
void articles(const db::Database &db)
{
    rows(db, "DEPARTAMENTOS", {"CODIGO", "NOMBRE"},
         {"01|ABARROTES", "02|BEBIDAS", "03|LIMPIEZA", "04|CUIDADO PERSONAL", "05|ENVASES"});
    rows(db, "PAISES", {"PAIS"}, {"GUATEMALA", "EL SALVADOR", "MEXICO", "ESTADOS UNIDOS", "CHINA"});
    rows(db, "ARTICULOS_CLASIFICACIONES", {"ID_CLASIFICACION", "DESCRIPCION"},
         {"01|PRODUCTO TERMINADO", "02|MATERIA PRIMA", "03|ENVASE RETORNABLE"});
    // costo and venta are in local currency; the dollar prices and the margin are worked out from
    // them in the loop. costo must not be 0, because the margin divides by it.
    struct A {
        const char *codigo, *descripcion, *depto, *prov, *medida;
        double costo, venta;
    };
    const A list[] = {
        {"ABA-001", "ARROZ BLANCO 1 LB", "01", "P01", "BOLSA", 3.10, 4.25},
        {"ABA-002", "FRIJOL NEGRO 1 LB", "01", "P01", "BOLSA", 5.20, 7.00},
        {"ABA-003", "AZUCAR BLANCA 5 LB", "01", "P01", "BOLSA", 14.50, 18.75},
        {"ABA-004", "ACEITE VEGETAL 1 LT", "01", "P02", "BOTELLA", 16.80, 22.50},
        {"ABA-005", "HARINA DE MAIZ 2 LB", "01", "P02", "BOLSA", 6.40, 8.50},
        {"ABA-006", "PASTA SPAGHETTI 200 G", "01", "P02", "PAQUETE", 2.75, 3.90},
        {"ABA-007", "SAL YODADA 1 LB", "01", "P01", "BOLSA", 1.60, 2.50},
        {"ABA-008", "CAFE MOLIDO 400 G", "01", "P03", "BOLSA", 24.00, 32.00},
        {"BEB-001", "AGUA PURA 600 ML", "02", "P04", "BOTELLA", 1.90, 3.00},
        {"BEB-002", "GASEOSA 2 LT", "02", "P04", "BOTELLA", 9.50, 13.00},
        {"BEB-003", "JUGO DE NARANJA 1 LT", "02", "P02", "CAJA", 8.20, 11.50},
        {"BEB-004", "GASEOSA 355 ML RETORNABLE", "02", "P04", "BOTELLA", 2.10, 3.50},
        {"LIM-001", "DETERGENTE EN POLVO 1 KG", "03", "P02", "BOLSA", 17.30, 23.00},
        {"LIM-002", "CLORO 1 GL", "03", "P02", "GALON", 12.40, 17.00},
        {"LIM-003", "JABON DE BARRA 400 G", "03", "P01", "UNIDAD", 4.60, 6.50},
        {"LIM-004", "DESINFECTANTE 1 LT", "03", "P03", "BOTELLA", 10.90, 15.00},
        {"PER-001", "PASTA DENTAL 100 ML", "04", "P03", "UNIDAD", 9.80, 14.00},
        {"PER-002", "SHAMPOO 400 ML", "04", "P03", "BOTELLA", 21.50, 29.00},
        {"PER-003", "JABON DE TOCADOR 3 PACK", "04", "P01", "PAQUETE", 11.20, 15.50},
        {"PER-004", "PAPEL HIGIENICO 4 ROLLOS", "04", "P02", "PAQUETE", 13.70, 19.00},
        {"ENV-001", "CAJILLA PLASTICA 24 UNIDADES", "05", "P04", "UNIDAD", 35.00, 45.00},
        {"ENV-002", "ENVASE VIDRIO 355 ML", "05", "P04", "UNIDAD", 1.20, 1.50},
    };
    // Prepared once and bound again for each article. The stock limits 10 and 500, ACTIVO 1 and
    // the creator are the same for all and stand in the SQL itself.
    db::Query ins(db, QStringLiteral("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, MEDIDA, "
                                     "PRECOSTO, PRECOSDOL, PREVENTA, "
                                     "PREVENDOL, ID_CLASIFICACION, PAIS_FABRICACION, STOCKMINI, STOCKMAXI, VENDIBLE, "
                                     "ACTIVO, GANANCIA, CREADO_POR, "
                                     "FECHA_CREADO) VALUES (:c, :d, :dep, :p, :m, :pc, :pcd, :pv, :pvd, :cl, :pais, "
                                     "10, 500, :vend, 1, :g, 'admin', :f)"));
    // 7.80 local per dollar, used to derive both dollar prices. ABA-001 costs 3.10 and sells at
    // 4.25, which gives about 0.40 and 0.54 dollars.
    const Money rate = Money::fromRaw(78000);
    for (const A &a : list) {
        db::Query seen(db, QStringLiteral("SELECT 1 FROM ARTICULOS WHERE CODIGO = :c"));
        seen.bind(QStringLiteral(":c"), L(a.codigo)).exec();
        // An article that exists is skipped whole, so prices changed since then are kept.
        if (seen.next()) continue;
        const Money cost = Money::fromDouble(a.costo), sale = Money::fromDouble(a.venta);
        // The QByteArray makes this a comparison of text; comparing the bare pointer with "05"
        // would compare addresses. Articles of department 05 are containers: they get
        // classification 03 and VENDIBLE 0, the others 01 and 1. The GANANCIA bound below is the
        // ratio of sale to cost, not a percentage: 4.25 / 3.10 is about 1.37.
        const bool container = QByteArray(a.depto) == "05";
        ins.bind(QStringLiteral(":c"), L(a.codigo))
            .bind(QStringLiteral(":d"), L(a.descripcion))
            .bind(QStringLiteral(":dep"), L(a.depto))
            .bind(QStringLiteral(":p"), L(a.prov))
            .bind(QStringLiteral(":m"), L(a.medida))
            .bind(QStringLiteral(":pc"), cost)
            .bind(QStringLiteral(":pcd"), cost / rate)
            .bind(QStringLiteral(":pv"), sale)
            .bind(QStringLiteral(":pvd"), sale / rate)
            .bind(QStringLiteral(":cl"), container ? QStringLiteral("03") : QStringLiteral("01"))
            .bind(QStringLiteral(":pais"), QStringLiteral("GUATEMALA"))
            .bind(QStringLiteral(":vend"), container ? 0 : 1)
            .bind(QStringLiteral(":g"), sale / cost)
            .bind(QStringLiteral(":f"), Clock::now())
            .exec();
    }
    // Ties the returnable soft drink to its glass container. It follows the loop because an UPDATE
    // on an article not yet inserted would change no row and report nothing.
    db.exec(QStringLiteral("UPDATE ARTICULOS SET ENVASE = 'ENV-002' WHERE CODIGO = 'BEB-004'"));
}

// Currencies, receivable transaction types with the users allowed on them, and banks. The "002"
// type defined here is the one agencyDocuments charges its invoices under.
void receivableCatalogs(const db::Database &db)
{
    // The last three columns hold codes of CXC_TRANSACCIONES, one set per currency: CP, CR and AN
    // for GTQ, and CPD, CRD and AND for USD. Each must exist in the list further down, with the
    // matching currency.
    rows(db, "MONEDAS", {"CODIGO", "MONEDA", "SIGNO", "CH_POSTFECHADOS", "CH_RECHAZADOS", "CH_ANTICIPOS"},
         {"GTQ|QUETZALES|Q|CP|CR|AN", "USD|DOLARES|$|CPD|CRD|AND"});
    // Buying and selling rate of the dollar, separate from the 7.80 used for agencies and
    // articles. Once the row exists a later run leaves its rate and date alone.
    insertIfMissing(db, QStringLiteral("MONEDAS_TASAS"), {QStringLiteral("MONEDA_A")},
                    {{QStringLiteral("MONEDA_A"), QStringLiteral("USD")},
                     {QStringLiteral("COMPRA"), M(7.75)},
                     {QStringLiteral("VENTA"), M(7.85)},
                     {QStringLiteral("FECHA"), Clock::now()}});
    rows(db, "CXC_CONCEPTOS", {"CODIGO", "DESCRIPCION"}, {"01|VENTAS", "02|COBROS", "03|AJUSTES", "04|INTERESES"});
    struct T {
        const char *codigo, *descripcion, *tipo, *correlativo;
        int forma;
        const char *condicion, *moneda, *tipo2, *serie;
    };
    // TIPO "C" marks what raises the client's debt, such as invoices, debit notes and rejected
    // cheques, and "A" what lowers it, such as receipts and credit notes. The serie differs in
    // every row, also between the GTQ and USD forms of the same type.
    const T list[] = {
        {"002", "FACTURA AL CREDITO", "C", "M", 1, "A", "GTQ", "F", "A"},
        {"003", "FACTURA CREDITO SUCURSAL", "C", "M", 1, "A", "GTQ", "F", "B"},
        {"006", "FACTURA SUCURSAL Z", "C", "M", 1, "A", "GTQ", "F", "Z"},
        {"019", "FACTURA EN DOLARES", "C", "M", 1, "A", "USD", "F", "D"},
        {"ND", "NOTA DE DEBITO", "C", "A", 1, "M", "GTQ", "", "ND"},
        {"NC", "NOTA DE CREDITO", "A", "A", 1, "M", "GTQ", "", "NC"},
        {"RC", "RECIBO DE CAJA", "A", "A", 2, "M", "GTQ", "R", "RC"},
        {"RD", "RECIBO EN DOLARES", "A", "A", 2, "M", "USD", "R", "RD"},
        {"CP", "APLICACION CHEQUE POSTFECHADO", "A", "M", 2, "A", "GTQ", "R", "CP"},
        {"CPD", "APLICACION CHEQUE POSTFECHADO US$", "A", "M", 2, "A", "USD", "R", "CPD"},
        {"CR", "CARGO POR CHEQUE RECHAZADO", "C", "A", 1, "A", "GTQ", "", "CR"},
        {"CRD", "CARGO POR CHEQUE RECHAZADO US$", "C", "A", 1, "A", "USD", "", "CRD"},
        {"AN", "APLICACION DE ANTICIPO", "A", "A", 2, "A", "GTQ", "R", "AN"},
        {"AND", "APLICACION DE ANTICIPO US$", "A", "A", 2, "A", "USD", "R", "AND"},
    };
    for (const T &t : list) {
        insertIfMissing(db, QStringLiteral("CXC_TRANSACCIONES"), {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), L(t.codigo)},
                         {QStringLiteral("DESCRIPCION"), L(t.descripcion)},
                         {QStringLiteral("TIPO"), L(t.tipo)},
                         {QStringLiteral("TIPOCORRELATIVO"), L(t.correlativo)},
                         {QStringLiteral("CORRELATIVO"), 1},
                         {QStringLiteral("FORMA"), t.forma},
                         {QStringLiteral("CONDICION"), L(t.condicion)},
                         {QStringLiteral("MONEDA"), L(t.moneda)},
                         {QStringLiteral("DESCUENTA"), QStringLiteral("S")},
                         {QStringLiteral("CUENTA"), QStringLiteral("1120101")},
                         {QStringLiteral("CLIENTES"), QStringLiteral("1120100")},
                         {QStringLiteral("TIPO2"), L(t.tipo2)},
                         {QStringLiteral("SERIE"), L(t.serie)}});
        // Runs inside the loop over the types, so both users are linked to each of them. Code and
        // user together are the key, since either one alone repeats.
        for (const char *user : {"admin", "cajero"})
            insertIfMissing(db, QStringLiteral("CXC_TRANSACCIONES_USUARIOS"),
                            {QStringLiteral("CODIGO"), QStringLiteral("USUARIO")},
                            {{QStringLiteral("CODIGO"), L(t.codigo)}, {QStringLiteral("USUARIO"), L(user)}});
    }
    rows(db, "BANCOS", {"CODIGO", "BANCO"}, {"01|BANCO INDUSTRIAL", "02|BANRURAL", "03|BANCO G&T CONTINENTAL"});
    struct C {
        const char *banco, *cuenta, *moneda, *bct;
    };
    // The account number alone is the key: bank 01 can have two accounts, one per currency, but a
    // number repeated under another bank would be taken as existing and left out. banco must be a
    // code from BANCOS above.
    const C accounts[] = {{"01", "001-123456-7", "GTQ", "BI01"},
                          {"01", "001-765432-1", "USD", "BI02"},
                          {"02", "3-099-11111-2", "GTQ", "BR01"},
                          {"03", "90-0001234-5", "GTQ", "GT01"}};
    for (const C &c : accounts)
        insertIfMissing(db, QStringLiteral("BANCOS_CUENTAS"), {QStringLiteral("CUENTA")},
                        {{QStringLiteral("BANCO"), L(c.banco)},
                         {QStringLiteral("CUENTA"), L(c.cuenta)},
                         {QStringLiteral("MONEDA"), L(c.moneda)},
                         {QStringLiteral("CODIGO_BCT"), L(c.bct)}});
    // A list of bank names keyed by the name itself. It is wider than BANCOS, which holds the
    // three banks that have accounts here.
    rows(db, "BANCOS_SISTEMA", {"NOMBRE"},
         {"BANCO INDUSTRIAL", "BANRURAL", "BANCO G&T CONTINENTAL", "BANCO AGROMERCANTIL", "BAC CREDOMATIC",
          "BANCO PROMERICA"});
    rows(db, "CXC_MOTIVOS_RECHAZOS", {"IDMOTIVO_RECHAZO", "DESCRIPCION"},
         {"01|FONDOS INSUFICIENTES", "02|FIRMA NO CORRESPONDE", "03|CUENTA CERRADA", "04|CHEQUE ALTERADO"});
}

void fleet(const db::Database &db)
{
    rows(db, "PILOTOS", {"CODIGO", "NOMBRE", "DIRECCION", "TELEFONOS", "LICENCIA"},
         {"P01|JUAN CARLOS LOPEZ|ZONA 6, CIUDAD|5511-2233|A-1234567", "P02|MARIO ESTRADA|MIXCO|5522-3344|A-7654321"});
    // The expiry depends on today's date, so it can't stand in the constant rows above. The NULL
    // test limits it to drivers without a date, which keeps a date entered later.
    db::Query vence(db, QStringLiteral("UPDATE PILOTOS SET VENCE = :v WHERE VENCE IS NULL"));
    vence.bind(QStringLiteral(":v"), Clock::today().addYears(2)).exec();
    rows(db, "VEHICULOS", {"CODIGO", "MARCA", "MODELO", "PLACA", "CHASIS", "MOTOR"},
         {"C-001|ISUZU|2018|C-123ABC|JALC4B16007000001|4HK1-000001",
          "C-002|HINO|2020|C-456DEF|JHDFC4JJU0000002|J05E-000002"});
}
// Per agency: a counter row for every transaction type, an opening goods-in
// document that stocks every article, and two credit invoices with their
// receivable charges, so balances, stock and aging show something.
void agencyDocuments(const db::Database &db, const QString &numero, int firstInvoice)
{
    // The tables differ per agency and their names come from its row, so agencies must have run
    // for this number.
    const AgencyTableNames t = ReadAgencyTableNames(db, numero);
    // Table names can't be bound as parameters and are joined into the SQL text, so each passes
    // through checkedIdentifier first.
    const QString head = db::checkedIdentifier(t.tMov01a), lines = db::checkedIdentifier(t.tMov01b);
    const QString stock = db::checkedIdentifier(t.tEArt01), corre = db::checkedIdentifier(t.tCorre01);
    db::Query types(db, QStringLiteral("SELECT CODIGO FROM TRANSACCIONES ORDER BY CODIGO"));
    types.exec();
    // The codes are read out completely before the first insert, so no insert runs while the query
    // is still being stepped through.
    QStringList codes;
    while (types.next()) codes << types.trimmed(QStringLiteral("CODIGO"));
    // One counter per transaction type, starting at 1; a counter that exists keeps its number.
    // This stands before the check below, so a type added to TRANSACCIONES later still gets its
    // counter in an agency that already has documents.
    for (const QString &c : codes)
        insertIfMissing(db, corre, {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), c},
                         {QStringLiteral("CORRELATIVO"), 1},
                         {QStringLiteral("LINEAS"), 20},
                         {QStringLiteral("IMPRESION"), 1},
                         {QStringLiteral("YINICIAL"), M(0)},
                         {QStringLiteral("XINICIAL"), M(0)}});
    // The opening document, type 001 number 1, serves as the mark that this agency has been
    // filled. What follows are mostly plain inserts, and without this check a second run would
    // repeat the lines, headers and stock rows.
    db::Query seen(db, QStringLiteral("SELECT 1 FROM ") + head
                           + QStringLiteral(" WHERE TRANSACCION = '001' AND NUMERO = 1"));
    seen.exec();
    if (seen.next()) return;

    const QDate today = Clock::today();
    // First day of the current month at 8:00, two hours before the time given to the invoices, so
    // goods come in before they go out.
    const QDateTime opening(QDate(today.year(), today.month(), 1), QTime(8, 0));
    // Month followed by year with no padding: May 2024 gives "52024" and December "122024". One
    // value serves all documents because they are all dated in the current month.
    const QString mescon = QString::number(today.month()) + QString::number(today.year());
    struct Art {
        QString codigo, descripcion;
        Money costo, venta;
    };
    QList<Art> arts;
    // Takes whatever ARTICULOS holds, not just the demo list. The order by code matters: the
    // invoices pick articles by position, so it makes their contents repeatable.
    db::Query a(db, QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECOSTO, PREVENTA FROM ARTICULOS ORDER BY CODIGO"));
    a.exec();
    while (a.next())
        arts.append({a.trimmed(QStringLiteral("CODIGO")), a.text(QStringLiteral("DESCRIPCION")),
                     a.money(QStringLiteral("PRECOSTO")), a.money(QStringLiteral("PREVENTA"))});

    // Lines and headers each have one prepared statement that post binds again on every call.
    // Discounts are fixed at 0 in the SQL.
    db::Query line(db,
                   QStringLiteral("INSERT INTO ") + lines
                       + QStringLiteral(
                           " (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, "
                           "PRECIO, DESCUENTO, VALOR, IVA, TOTAL, PORDESC, MESCON, TIPOTRAN, COSTO) "
                           "VALUES (:id, :t, :n, :f, :cl, :c, :a, :q, :p, 0, :v, :iva, :tot, 0, :mes, :dir, :costo)"));
    db::Query header(db,
                     QStringLiteral("INSERT INTO ") + head
                         + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, "
                                          "VALOR, IVA, TOTAL, COSTO, DIAS, FVENCIMIENTO, VENDEDOR, CONTCRED, PEDIDO, "
                                          "SALDO, ABONO, TCLIENTE, TNIT, PAGO) VALUES (:id, :t, :n, :f, :cl, 0, :mes, "
                                          ":dir, :v, :iva, :tot, :costo, :dias, :fv, :vend, :cc, :ped, :saldo, :abono, "
                                          ":tcl, :tnit, :pago)"));
    // 1.12: sale prices include the 12 % tax, and dividing by this takes it out.
    const Money factor = Money::fromRaw(11200);
    // Writes one document, its lines and then its header, and returns the amount with tax. With
    // `sale` true it uses sale prices, splits off the tax and leaves the amount owing for 30 days;
    // otherwise it uses cost with no tax and no balance. It doesn't touch the stock rows or the
    // counters: the caller must update both. It borrows the queries, `mescon` and `factor` by
    // reference, so it can't outlive this function.
    auto post = [&](const QString &tran, int number, const QDateTime &when, const QString &client, const QString &dir,
                    const QList<QPair<Art, Money>> &items, bool sale, const QString &seller, const QString &name,
                    const QString &nit) {
        Money valor, costo;
        // Type and number joined, such as "002-1". Lines and header carry the same text, and the
        // receivable charge below builds it again, so the format must agree in both places.
        const QString movid = tran + u'-' + QString::number(number);
        for (const auto &[art, qty] : items) {
            const Money price = sale ? art.venta : art.costo;
            const Money v = qty * price, c = qty * art.costo;
            // The tax is contained in the price, so it is the amount less the amount divided by
            // 1.12. For 3 bags of ABA-001 at 4.25, v is 12.75 and the tax about 1.37. VALOR then
            // stores 12.75 with tax and TOTAL the rest without it.
            const Money iva = sale ? v - v / factor : Money();
            // COSTO is filled on sale lines only; on a goods-in line it is 0, since VALOR is
            // already the cost there. The header below stores the summed cost in both cases.
            line.bind(QStringLiteral(":id"), movid)
                .bind(QStringLiteral(":t"), tran)
                .bind(QStringLiteral(":n"), number)
                .bind(QStringLiteral(":f"), when)
                .bind(QStringLiteral(":cl"), client)
                .bind(QStringLiteral(":c"), art.codigo)
                .bind(QStringLiteral(":a"), art.descripcion)
                .bind(QStringLiteral(":q"), qty)
                .bind(QStringLiteral(":p"), price)
                .bind(QStringLiteral(":v"), v)
                .bind(QStringLiteral(":iva"), iva)
                .bind(QStringLiteral(":tot"), v - iva)
                .bind(QStringLiteral(":mes"), mescon)
                .bind(QStringLiteral(":dir"), dir)
                .bind(QStringLiteral(":costo"), sale ? c : Money())
                .exec();
            valor += v;
            costo += c;
        }
        // Worked out again from the document total instead of adding the line taxes, so the
        // rounding of single lines doesn't pile up. A total of 63.00 gives 63.00 - 56.25 = 6.75.
        const Money iva = sale ? valor - valor / factor : Money();
        // A sale gets 30 days, a due date to match, CONTCRED 2 and its whole amount as SALDO. A
        // goods-in document gets 0 days, CONTCRED 1 and no balance, so its due date equals its own
        // date.
        header.bind(QStringLiteral(":id"), movid)
            .bind(QStringLiteral(":t"), tran)
            .bind(QStringLiteral(":n"), number)
            .bind(QStringLiteral(":f"), when)
            .bind(QStringLiteral(":cl"), client)
            .bind(QStringLiteral(":mes"), mescon)
            .bind(QStringLiteral(":dir"), dir)
            .bind(QStringLiteral(":v"), valor)
            .bind(QStringLiteral(":iva"), iva)
            .bind(QStringLiteral(":tot"), valor - iva)
            .bind(QStringLiteral(":costo"), costo)
            .bind(QStringLiteral(":dias"), sale ? 30 : 0)
            .bind(QStringLiteral(":fv"), when.addDays(sale ? 30 : 0))
            .bind(QStringLiteral(":vend"), seller)
            .bind(QStringLiteral(":cc"), sale ? 2 : 1)
            .bind(QStringLiteral(":ped"), QString::number(number))
            .bind(QStringLiteral(":saldo"), sale ? valor : Money())
            .bind(QStringLiteral(":abono"), Money())
            .bind(QStringLiteral(":tcl"), name)
            .bind(QStringLiteral(":tnit"), nit)
            .bind(QStringLiteral(":pago"), 1)
            .exec();
        // The caller needs this amount for the receivable charge, which has to equal the header's
        // VALOR.
        return valor;
    };

    // Opening stock: 100 of every article (24 of the crates), at cost.
    QList<QPair<Art, Money>> opening_items;
    // Quantities are Money too, so that quantity times price stays in one type. Money(100) is 100
    // whole units, unlike Money::fromRaw(100).
    for (const Art &art : arts) opening_items.append({art, Money(art.codigo.startsWith(u"ENV-001") ? 24 : 100)});
    // For this goods-in document the client field carries the supplier code P01. Passing false for
    // `sale` values the lines at cost and leaves tax and balance at 0.
    post(QStringLiteral("001"), 1, opening, QStringLiteral("P01"), QStringLiteral("C"), opening_items, false, QString(),
         QStringLiteral("DISTRIBUIDORA CENTRAL"), QString());
    db::Query st(db, QStringLiteral("INSERT INTO ") + stock
                         + QStringLiteral(" (CODIGO, PEDIDO, RESERVADO, DISPONIBLE, SALDOANTERIOR, SALDOANTERIORQ, "
                                          "ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ) "
                                          "VALUES (:c, 0, 0, 0, 0, 0, :q, :v, 0, 0, :q, :v)"));
    // Entries and balance start equal, in units and in value at cost: ABA-001 gets 100 units and
    // 310.00. These rows must exist before the invoices, whose updates would otherwise match
    // nothing.
    for (const auto &[art, qty] : opening_items)
        st.bind(QStringLiteral(":c"), art.codigo)
            .bind(QStringLiteral(":q"), qty)
            .bind(QStringLiteral(":v"), qty * art.costo)
            .exec();
    // Number 1 was used by the opening document, so the next goods-in document takes 2.
    db.exec(QStringLiteral("UPDATE ") + corre + QStringLiteral(" SET CORRELATIVO = 2 WHERE CODIGO = '001'"));

    // Two credit invoices dated in the open month, charged to receivables.
    struct Inv {
        const char *client, *name, *nit, *seller;
        int daysBack;
    };
    // Name, NIT and seller repeat the CLIENTES rows, because the header stores its own copy of
    // them.
    const Inv invoices[] = {{"00001", "TIENDA LA ESPERANZA", "1111111-1", "V01", 0},
                            {"00003", "FARMACIA SAN JOSE", "3333333-3", "V02", 0}};
    // An invoice takes its lines out of the stock rows at once, as the posting
    // of a printed invoice does, so the rows agree with the lines.
    db::Query out(db, QStringLiteral("UPDATE ") + stock
                          + QStringLiteral(" SET SALIDAS = SALIDAS + :q1, SALIDASQ = SALIDASQ + :c1, "
                                           "SALDO = SALDO - :q2, SALDOQ = SALDOQ - :c2 WHERE CODIGO = :c"));
    // CXC_ENC is shared by the agencies and keyed by type and number, so each agency needs its own
    // range: 1 and 2 for agency 01, 101 and 102 for agency 02. With overlapping numbers
    // insertIfMissing would find the first agency's charge and leave out the second's.
    int number = firstInvoice;
    for (const Inv &inv : invoices) {
        QList<QPair<Art, Money>> items;
        // Every fourth article, three at most, and fewer when the catalogue is short. With the
        // demo list these are ABA-001, ABA-005 and BEB-001. The quantity is between 2 and 4:
        // invoice 1 takes 3 of each and invoice 2 takes 4, well within the opening 100.
        for (int i = 0; i < arts.size() && items.size() < 3; i += 4) items.append({arts[i], Money(2 + number % 3)});
        // Value leaves at cost, not at sale price, so the balance stays equal to units times cost.
        // In agency 01 ABA-001 goes from 100 units and 310.00 to 93 units and 288.30 after both
        // invoices.
        for (const auto &[art, qty] : items)
            out.bind(QStringLiteral(":q1"), qty)
                .bind(QStringLiteral(":c1"), qty * art.costo)
                .bind(QStringLiteral(":q2"), qty)
                .bind(QStringLiteral(":c2"), qty * art.costo)
                .bind(QStringLiteral(":c"), art.codigo)
                .exec();
        // Adds 0 to 4 days to the first of the month, so the date can't leave the month that
        // `mescon` names. Invoices 1 and 101 fall on the 2nd, 2 and 102 on the 3rd.
        const QDateTime when(QDate(today.year(), today.month(), 1).addDays(number % 5), QTime(10, 0));
        const Money valor = post(QStringLiteral("002"), number, when, L(inv.client), QStringLiteral("A"), items, true,
                                 L(inv.seller), L(inv.name), L(inv.nit));
        // The charge mirrors the invoice header: same id, same amount with tax, due after the same
        // 30 days, nothing paid yet. ORIGENTRAN and NUMEROTRAN point back to the invoice. If terms
        // or amount change in post, they must change here too.
        insertIfMissing(db, QStringLiteral("CXC_ENC"), {QStringLiteral("CXC_TRANSACCION"), QStringLiteral("NUMERO")},
                        {{QStringLiteral("MOV_ID"), QString(QStringLiteral("002-") + QString::number(number))},
                         {QStringLiteral("CXC_TRANSACCION"), QStringLiteral("002")},
                         {QStringLiteral("NUMERO"), number},
                         {QStringLiteral("CLIENTE"), L(inv.client)},
                         {QStringLiteral("FECHA"), when},
                         {QStringLiteral("VENCE"), when.addDays(30)},
                         {QStringLiteral("TIPO"), QStringLiteral("C")},
                         {QStringLiteral("DESCRIPCION"), QStringLiteral("GENERACION AUTOMATICA")},
                         {QStringLiteral("VALOR"), QVariant::fromValue(valor)},
                         {QStringLiteral("ABONO"), M(0)},
                         {QStringLiteral("SALDO"), QVariant::fromValue(valor)},
                         {QStringLiteral("ORIGENTRAN"), QStringLiteral("002")},
                         {QStringLiteral("NUMEROTRAN"), number},
                         {QStringLiteral("USUARIO"), L(inv.seller)},
                         {QStringLiteral("FECHA_INGRESO"), when}});
        ++number;
    }
    // After the loop `number` is one past the last invoice, 3 for agency 01 and 103 for agency 02,
    // which is the next number to give out.
    db::Query raise(db,
                    QStringLiteral("UPDATE ") + corre + QStringLiteral(" SET CORRELATIVO = :n WHERE CODIGO = '002'"));
    raise.bind(QStringLiteral(":n"), number).exec();
}
}  // namespace

// Writes the single SYSDATA row with the company name. CreateDemoDatabase takes a row in this
// table as the sign that a database is in use.
void SeedSystemRow(const db::Database &db, const QString &company)
{
    // Any existing row ends the function, so the name and settings of a configured company are
    // never overwritten.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSDATA")).toLongLong() > 0) return;
    db::Query q(db, QStringLiteral("INSERT INTO SYSDATA (VERSION, FECHA, NOMCORP, MONEDA_COSTO, COMPRAS_LOCALES, "
                                   "COMPRAS_EXTERIOR, TRASLADOS_SALIDA, TRASLADOS_ENTRADA) "
                                   "VALUES (:v, :f, :n, :m, :cl, :ce, :ts, :te)"));
    // The four transaction codes name purchases and transfers as inventoryTypes defines them: 010
    // and 011 for local and foreign purchases, 030 and 031 for transfers out and in.
    q.bind(QStringLiteral(":v"), QStringLiteral("3.1.0.0"))
        .bind(QStringLiteral(":f"), Clock::today())
        .bind(QStringLiteral(":n"), company)
        .bind(QStringLiteral(":m"), QStringLiteral("GTQ"))
        .bind(QStringLiteral(":cl"), QStringLiteral("010"))
        .bind(QStringLiteral(":ce"), QStringLiteral("011"))
        .bind(QStringLiteral(":ts"), QStringLiteral("030"))
        .bind(QStringLiteral(":te"), QStringLiteral("031"))
        .exec();
}

// Expects a database whose schema has been applied. The order of the calls carries the
// dependencies: partners before articles, and types, articles and agencies before agencyDocuments,
// which reads all three from the database.
void FillDemoData(const db::Database &db)
{
    // Opened before the first write and committed after the last, so the fill counts as one unit
    // and an error in any step ends it before the commit.
    db::Transaction tx(db);
    SeedSystemRow(db, QStringLiteral("DISTRIBUIDORA DEMO, S.A."));
    users(db);
    partners(db);
    inventoryTypes(db);
    articles(db);
    receivableCatalogs(db);
    fleet(db);
    agencies(db);
    // The last argument is the first invoice number. The two ranges must stay apart, because both
    // agencies charge into the same receivables table.
    agencyDocuments(db, QStringLiteral("01"), 1);
    agencyDocuments(db, QStringLiteral("02"), 101);
    accountingPeriods(db);
    tx.commit();
}

namespace {
// Runs `work`; the text of an error that ends it, else `work`'s own answer.
QString failureText(const std::function<QString()> &work)
{
    QString answer;
    // When `work` is ended by an error the assignment never takes place, and the second callback
    // fills `answer` with the error text instead. An empty result therefore means success.
    RunReportingErrors([&] { answer = work(); },
                       [&](const ErrorReport &e) { answer = e.message + QStringLiteral(" ") + e.details; });
    return answer;
}
}  // namespace

// Returns an empty text on success, otherwise a message to show: either the refusal to touch an
// existing database or the error that stopped the work.
QString CreateDemoDatabase()
{
    // Held by reference, so the path set next is seen by later users of the shared context.
    auto &c = ctx();
    c.DataIniPath = DataIniPath();
    const QString ini = c.DataIniPath;
    // DATA.INI may be about to be written for the first time, and writing it needs its folder.
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    // A DATA.INI that already names a server fills that PostgreSQL database
    // (which must exist and be empty of system data) instead of the embedded one.
    const QString server = ReadIni(ini, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), QString());
    // A SERVER entry made of blanks counts as no server and leads to the embedded database.
    if (!server.trimmed().isEmpty()) {
        QString database = ReadIni(ini, QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), QString());
        if (database.isEmpty()) database = kDemoDatabase;
        // The return type is spelled out because the lambda returns both joined literals and a
        // plain QString, which need not have the same type when Qt's string builder is on.
        return failureText([&]() -> QString {
            db::Database db = db::Database::open(ConnectionFor(server, database));
            // Comes before the count, which needs the SYSDATA table to exist; on an empty database
            // the query would fail instead of giving 0.
            applySchema(db);
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSDATA")).toInt() > 0)
                return QStringLiteral("LA BASE DE DATOS ") + database
                       + QStringLiteral(" YA TIENE DATOS; NO SE MODIFICO.");
            FillDemoData(db);
            db.close();
            return QString();
        });
    }
    // An empty server name asks for the embedded form, whose file path is tested next.
    const db::ConnectionSettings s = ConnectionFor(QString(), kDemoDatabase);
    // Has to precede the open, because SQLite creates a missing file when it opens it and the test
    // would then always find one. It also precedes the writes to DATA.INI, so a refusal leaves the
    // settings as they were.
    if (QFileInfo::exists(s.sqlitePath))
        return QStringLiteral("YA EXISTE LA BASE DE DATOS ") + QDir::toNativeSeparators(s.sqlitePath)
               + QStringLiteral("; NO SE MODIFICO.");
    // SERVER is written empty and DATABASE gets the demo name, so that DATA.INI points to the
    // embedded database about to be made.
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), QString());
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), kDemoDatabase);
    // No count of SYSDATA is needed on this path: the file didn't exist a moment ago, so there is
    // no earlier data to protect.
    return failureText([&] {
        db::Database db = db::Database::open(s);
        applySchema(db);
        FillDemoData(db);
        db.close();
        return QString();
    });
}

}  // namespace tv::core
