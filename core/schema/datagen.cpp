/*
 * Fills a demo database with a large seeded set of articles, clients, inventory documents and
 * receivables, and parses the command line that sets its sizes. Articles and clients are written
 * first because the documents pick from them. The movements pass their credit invoices on as
 * Charge entries, which the receivables stage turns into charges, payments and updated invoice
 * balances; document counters are raised last. The stages share one random generator, so an extra
 * draw in one changes the random values of those after it. Batches splits the writes into
 * transactions, so a failure leaves the batches committed before it in the database.
 */
#include "core/schema/datagen.h"

#include "core/schema/agency.h"
#include "platform/db/clock.h"

#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>
#include <vector>

namespace tv::core {

namespace {
using Progress = std::function<void(const QString &, double)>;

// Commits every `size` rows so a failure loses one batch and memory stays flat.
class Batches {
public:
    // A size below 1 becomes 1, because row() divides by it.
    Batches(const db::Database &db, int size) : db_(db), size_(std::max(1, size)) {}
    // Nothing is committed on destruction: when an exception unwinds, the open transaction goes
    // without its commit. A loop that ends normally must therefore call flush() for its last,
    // partly filled batch.
    ~Batches() = default;
    // Opens a transaction on demand and commits when the running count reaches a multiple of
    // size_: with size 3, at counts 3, 6 and 9.
    void row()
    {
        if (!tx_) tx_ = std::make_unique<db::Transaction>(db_);
        if (++rows_ % size_ == 0) flush();
    }
    // Harmless with no transaction open, as after a loop whose count was an exact multiple of the
    // size.
    void flush()
    {
        if (tx_) tx_->commit();
        tx_.reset();
    }

private:
    db::Database db_;
    int size_;
    // Runs on across batches and is not reset by flush(), so an extra flush in mid-loop shortens
    // the batch that follows it.
    long long rows_ = 0;
    std::unique_ptr<db::Transaction> tx_;
};

// What the later stages need of an article, kept in memory so the table is not read back. An
// article's position in the list also serves as its key in the stock hashes of makeMovements.
struct Article {
    QString codigo, descripcion;
    Money costo, venta;
};

// Pads with zeros to at least `width` digits: code("G", 7, 6) gives G000007. A longer number is
// not cut, so article 1000000 gets G1000000, one character more than the rest.
QString code(const char *prefix, int n, int width)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The draws below use the lengths of these four lists as plain numbers: 20 nouns, 8 kinds, 10
// names and 12 places. Change the number with the list: a shorter list would be read past its end,
// and words added to a longer one would never be drawn.
const char *const kNouns[] = {"ARROZ",         "FRIJOL",  "AZUCAR",  "ACEITE",  "HARINA",     "PASTA", "SAL",
                              "CAFE",          "AGUA",    "GASEOSA", "JUGO",    "DETERGENTE", "CLORO", "JABON",
                              "DESINFECTANTE", "SHAMPOO", "PAPEL",   "GALLETA", "LECHE",      "ATUN"};
const char *const kKinds[] = {"CLASICO", "PREMIUM", "ECONOMICO", "FAMILIAR", "LIGHT", "INTEGRAL", "EXTRA", "MINI"};
const char *const kNames[] = {"TIENDA",    "ABARROTERIA", "SUPER",     "FARMACIA",    "DEPOSITO",
                              "COMERCIAL", "MINIMARKET",  "CAFETERIA", "RESTAURANTE", "HOTEL"};
const char *const kPlaces[] = {"LA ESPERANZA", "EL SOL",      "SAN JOSE", "LOS PINOS", "LA BENDICION", "CENTRAL",
                               "EL AHORRO",    "SANTA MARIA", "LA RUTA",  "DON PEDRO", "EL PROGRESO",  "LA FE"};

QList<Article> makeArticles(const db::Database &db, const DatagenSizes &s, QRandomGenerator &rnd, const Progress &p)
{
    // Articles take the departments in turn through i % size. With none in the table, a single
    // null entry keeps that modulus from dividing by zero.
    QStringList departments;
    db::Query d(db, QStringLiteral("SELECT CODIGO FROM DEPARTAMENTOS ORDER BY CODIGO"));
    d.exec();
    while (d.next()) departments << d.trimmed(QStringLiteral("CODIGO"));
    if (departments.isEmpty()) departments << QString();
    db::Query ins(db, QStringLiteral("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, MEDIDA, "
                                     "PRECOSTO, PRECOSDOL, PREVENTA, "
                                     "PREVENDOL, STOCKMINI, STOCKMAXI, VENDIBLE, ACTIVO, GANANCIA) "
                                     "VALUES (:c, :d, :dep, :p, 'UNIDAD', :pc, :pcd, :pv, :pvd, 5, 1000, 1, 1, :g)"));
    // Raw Money counts ten-thousandths, as 5000 for 0.50 below shows, so this is 7.80. PRECOSDOL
    // and PREVENDOL are the local prices divided by it: 15.60 becomes 2.00.
    const Money rate = Money::fromRaw(78000);
    QList<Article> out;
    out.reserve(s.articles);
    Batches b(db, s.batch);
    for (int i = 1; i <= s.articles; ++i) {
        Article a;
        a.codigo = code("G", i, 6);
        a.descripcion = QString::fromLatin1(kNouns[rnd.bounded(20)]) + u' '
                        + QString::fromLatin1(kKinds[rnd.bounded(8)]) + u' ' + QString::number(i);
        a.costo = Money::fromRaw(qint64(rnd.bounded(5000, 500000)));             // 0.50 .. 50.00
        const Money margin = Money::fromRaw(qint64(rnd.bounded(11000, 16000)));  // 1.10 .. 1.60
        // The margin is a factor on the cost, not a percentage: a cost of 12.00 with margin 1.25
        // sells at 15.00, and GANANCIA stores the 1.25. Rounding to two decimals happens here, so
        // documents and the article row use the same price.
        a.venta = (a.costo * margin).rounded(2);
        ins.bind(QStringLiteral(":c"), a.codigo)
            .bind(QStringLiteral(":d"), a.descripcion)
            .bind(QStringLiteral(":dep"), departments[i % departments.size()])
            .bind(QStringLiteral(":p"), QStringLiteral("P0") + QString::number(1 + i % 4))
            .bind(QStringLiteral(":pc"), a.costo)
            .bind(QStringLiteral(":pcd"), a.costo / rate)
            .bind(QStringLiteral(":pv"), a.venta)
            .bind(QStringLiteral(":pvd"), a.venta / rate)
            .bind(QStringLiteral(":g"), margin)
            .exec();
        out.append(a);
        b.row();
        // Divides by s.batch itself, not by the size Batches has corrected, so a caller that
        // passes a progress function must give a batch of at least 1. ParseDatagenArguments
        // enforces that for the command line.
        if (p && i % s.batch == 0) p(QStringLiteral("ARTICULOS"), double(i) / s.articles);
    }
    b.flush();
    return out;
}

QStringList makeClients(const db::Database &db, const DatagenSizes &s, QRandomGenerator &rnd, const Progress &p)
{
    // Codes of five digits after the demo's own clients.
    db::Query ins(db, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE, RAZON, DIRECCION, TELEFONO, NIT, VENDEDOR, "
                                     "LIMITE, DIAS, AUTORIZA, DIA_PAGO, JURIDICO) "
                                     "VALUES (:c, :n, :n, :dir, :tel, :nit, :v, :lim, :dias, 1, :dp, 'N')"));
    QStringList out;
    Batches b(db, s.batch);
    // 20000 clients run from 00101 to 20100. The start is fixed and not read from the table, so
    // the codes from 00101 up have to be free.
    const int first = 101;
    for (int i = 0; i < s.clients; ++i) {
        const QString c = QStringLiteral("%1").arg(first + i, 5, 10, QLatin1Char('0'));
        const QString name = QString::fromLatin1(kNames[rnd.bounded(10)]) + u' '
                             + QString::fromLatin1(kPlaces[rnd.bounded(12)]) + u' ' + QString::number(first + i);
        // NOMBRE and RAZON both take the single value bound to :n. The number at the end of the
        // name is the client's own, which keeps names distinct although only 120 word pairs exist.
        ins.bind(QStringLiteral(":c"), c)
            .bind(QStringLiteral(":n"), name)
            .bind(QStringLiteral(":dir"), QStringLiteral("ZONA ") + QString::number(1 + rnd.bounded(21)))
            .bind(QStringLiteral(":tel"), QStringLiteral("2%1").arg(rnd.bounded(1000000, 9999999)))
            .bind(QStringLiteral(":nit"),
                  QStringLiteral("%1-%2").arg(rnd.bounded(100000, 9999999)).arg(rnd.bounded(10)))
            .bind(QStringLiteral(":v"), QStringLiteral("V0") + QString::number(1 + i % 4))
            .bind(QStringLiteral(":lim"), Money(1000 * (1 + rnd.bounded(20))))
            .bind(QStringLiteral(":dias"), 15 * (1 + rnd.bounded(4)))
            .bind(QStringLiteral(":dp"), QString::number(1 + rnd.bounded(6)))
            .exec();
        out << c;
        b.row();
        if (p && (i + 1) % s.batch == 0) p(QStringLiteral("CLIENTES"), double(i + 1) / s.clients);
    }
    b.flush();
    return out;
}

// One receivable charge, from a credit invoice or a debit note. `saldo` holds the full original
// amount and is not reduced by payments; makeReceivables keeps what was paid in a separate list.
struct Charge {
    QString tran;
    int numero;
    QString cliente;
    QDateTime fecha;
    Money saldo;
};

// Inventory documents: per agency a goods-in document every so often and
// credit or cash invoices of five lines; credit invoices become receivable charges.
void makeMovements(const db::Database &db, const DatagenSizes &s, const QList<Article> &arts,
                   const QStringList &clients, QRandomGenerator &rnd, QList<Charge> &charges, const Progress &p)
{
    struct Agency {
        QString numero;
        AgencyTableNames t;
        // Decides which documents count towards the stock rows. A missing or zero month or year
        // makes the date invalid, which is handled where the stock is added up.
        QDate openMonth;  // first day of the agency's open month
        int nextInvoice = 1, nextCash = 1, nextIn = 1;
    };
    QList<Agency> agencies;
    db::Query q(db, QStringLiteral("SELECT NUMERO, Mes, Ano FROM Agencias ORDER BY NUMERO"));
    q.exec();
    while (q.next()) {
        Agency a;
        a.numero = q.trimmed(QStringLiteral("NUMERO"));
        a.openMonth = QDate(q.value(QStringLiteral("Ano")).toInt(), q.value(QStringLiteral("Mes")).toInt(), 1);
        agencies.append(a);
    }
    // The random picks below need at least one of each. Returning here leaves `charges` empty, and
    // makeReceivables then makes up its whole number with debit notes.
    if (agencies.isEmpty() || arts.isEmpty() || clients.isEmpty()) return;
    for (Agency &a : agencies) {
        a.t = ReadAgencyTableNames(db, a.numero);
        // Table names cannot be bound as parameters and are joined into the SQL text, so they pass
        // the identifier check once here, before any statement uses them.
        for (QString *name : {&a.t.tMov01a, &a.t.tMov01b, &a.t.tEArt01}) *name = db::checkedIdentifier(*name);
        // Continue after whatever the demo numbered.
        auto next = [&](const QString &tran) {
            // An empty table gives 1, and a highest number of 12 gives 13. The table is the
            // agency's own, so each agency counts separately for each transaction.
            db::Query m(db, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM ") + a.t.tMov01a
                                + QStringLiteral(" WHERE TRANSACCION = :t"));
            m.bind(QStringLiteral(":t"), tran).exec();
            m.next();
            return int(m.value(0).toLongLong());
        };
        // Credit invoices start at 1000 or later: if the highest is 57, next() returns 58 and 1000
        // is used; if it is 1500, numbering goes on at 1501.
        a.nextInvoice = std::max(next(QStringLiteral("002")), 1000);
        a.nextCash = next(QStringLiteral("003"));
        a.nextIn = next(QStringLiteral("001"));
    }
    const QDateTime end = Clock::now();
    const QDateTime start = end.addDays(-730);
    // 1.12, the tax factor contained in sale prices. Dividing by it takes the tax out: 112.00 /
    // 1.12 = 100.00, so the tax is 12.00.
    const Money factor = Money::fromRaw(11200);
    const int linesPerDoc = 5;
    // Only whole documents are written: 23 lines asked for give 4 documents with 20 lines. Fewer
    // than five, even zero, still give one document.
    const int docs = std::max(1, s.movementLines / linesPerDoc);
    // An article's stock row as the close leaves it: the balance carried
    // over from the months before the open one, and the open month's entries
    // and exits. Lines of a later month wait for that month's close.
    struct Stock {
        Money carried, carriedValue, in, out, inValue, outValue;
    };
    // One hash per agency, keyed by the article's index in `arts`. An entry appears at its first
    // counted movement, so articles without one get no stock row.
    QList<QHash<int, Stock>> stock(agencies.size());

    // One prepared statement per agency, because the table name is part of the SQL. The position
    // in these vectors must match the position in `agencies`, since both are indexed with `ai`.
    std::vector<db::Query> headerQ, lineQ;
    headerQ.reserve(agencies.size());
    lineQ.reserve(agencies.size());
    for (const Agency &a : agencies) {
        // DESCUENTO and PAGO are literals, so 22 columns take 20 values. Values are added by
        // position, so a change to the column list needs the same change in the add() chain
        // further down.
        headerQ.emplace_back(
            db,
            QStringLiteral("INSERT INTO ") + a.t.tMov01a
                + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, VALOR, "
                                 "IVA, TOTAL, COSTO, DIAS, FVENCIMIENTO, VENDEDOR, CONTCRED, PEDIDO, SALDO, ABONO, "
                                 "TCLIENTE, PAGO, DESPACHO) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, 1, ?)"));
        lineQ.emplace_back(db,
                           QStringLiteral("INSERT INTO ") + a.t.tMov01b
                               + QStringLiteral(
                                   " (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, PRECIO, "
                                   "DESCUENTO, VALOR, IVA, TOTAL, PORDESC, MESCON, TIPOTRAN, COSTO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?)"));
    }
    Batches b(db, std::max(1, s.batch / (linesPerDoc + 1)));
    for (int d = 0; d < docs; ++d) {
        // Seven in ten documents go to the first agency and the rest are spread over the others.
        // With three agencies, 1 + (0 or 1) selects index 1 or 2; with only one, 1 % 1 falls back
        // to index 0.
        const int ai = rnd.bounded(10) < 7
                           ? 0
                           : int(1 + rnd.bounded(std::max(1, int(agencies.size()) - 1))) % int(agencies.size());
        Agency &a = agencies[ai];
        // Spread over the two years up to now, none dated after it.
        const QDateTime when = start.addSecs(qint64(double(d) / docs * (730 * 86400 - 3600)) + rnd.bounded(3600));
        const QDate month(when.date().year(), when.date().month(), 1);
        // Month without a leading zero, followed by the year: March 2026 is 32026 and December
        // 2026 is 122026.
        const QString mescon = QString::number(when.date().month()) + QString::number(when.date().year());
        // One document in ten is a goods-in document that restocks what was sold.
        const bool goodsIn = d % 10 == 0;
        // Two thirds of the sales are on credit, so of every ten documents about one is goods-in,
        // six are credit and three are cash. Goods-in documents skip this draw.
        const bool credit = !goodsIn && rnd.bounded(3) > 0;
        QString tran;
        int numero;
        if (goodsIn) {
            tran = QStringLiteral("001");
            numero = a.nextIn++;
        } else if (credit) {
            tran = QStringLiteral("002");
            numero = a.nextInvoice++;
        } else {
            tran = QStringLiteral("003");
            numero = a.nextCash++;
        }
        // Numbers are counted per agency, so the same movid, such as 002-1000, can turn up in more
        // than one agency.
        const QString movid = tran + u'-' + QString::number(numero);
        // Dated as the program dates them: a goods-in document with the time
        // it was saved, an invoice with its whole date.
        const QVariant fecha = goodsIn ? QVariant(when) : QVariant(when.date());
        const QString cliente = goodsIn ? QStringLiteral("P01") : clients[int(rnd.bounded(quint32(clients.size())))];
        const QString dir = goodsIn ? QStringLiteral("C") : QStringLiteral("A");
        Money valor, costo;
        for (int l = 0; l < linesPerDoc; ++l) {
            const int ix = int(rnd.bounded(quint32(arts.size())));
            const Article &art = arts[ix];
            // 20 to 219 units come in per line against 1 to 12 going out. With nine sales for each
            // goods-in document, that is about 120 in against 59 out on average, so overall stock
            // grows.
            const Money qty(goodsIn ? 20 + int(rnd.bounded(200)) : 1 + int(rnd.bounded(12)));
            const Money price = goodsIn ? art.costo : art.venta;
            const Money v = qty * price, c = qty * art.costo;
            const Money iva = goodsIn ? Money() : v - v / factor;
            // VALOR includes the tax and TOTAL is what remains without it. COSTO is filled for
            // sales only; a goods-in line carries its cost as PRECIO.
            lineQ[ai]
                .add(movid)
                .add(tran)
                .add(numero)
                .add(fecha)
                .add(cliente)
                .add(art.codigo)
                .add(art.descripcion)
                .add(QVariant::fromValue(qty))
                .add(QVariant::fromValue(price))
                .add(QVariant::fromValue(v))
                .add(QVariant::fromValue(iva))
                .add(QVariant::fromValue(v - iva))
                .add(mescon)
                .add(dir)
                .add(QVariant::fromValue(goodsIn ? Money() : c))
                .exec();
            // The close values an entry at PRECIO x CANTIDAD and an exit at its COSTO.
            if (!a.openMonth.isValid() || month < a.openMonth) {
                // Also taken when the open month is invalid: every movement then counts as carried
                // over. Entries add and exits subtract, both valued at cost, so the sale price
                // does not enter the stock value.
                Stock &st = stock[ai][ix];
                st.carried += goodsIn ? qty : -qty;
                st.carriedValue += goodsIn ? c : -c;
            } else if (month == a.openMonth) {
                // The open month keeps entries and exits apart because the stock row has a column
                // for each.
                Stock &st = stock[ai][ix];
                if (goodsIn) {
                    st.in += qty;
                    st.inValue += c;
                } else {
                    st.out += qty;
                    st.outValue += c;
                }
            }
            valor += v;
            costo += c;
            b.row();
        }
        // Taken from the document's total, not summed from the line taxes.
        const Money iva = goodsIn ? Money() : valor - valor / factor;
        const int dias = credit ? 30 : 0;
        // The header follows its lines because its totals are known only now. A credit invoice
        // starts with everything in SALDO, a cash invoice has everything in ABONO, and a goods-in
        // document has zero in both. Documents from the last seven days get DESPACHO P, older ones
        // D.
        headerQ[ai]
            .add(movid)
            .add(tran)
            .add(numero)
            .add(fecha)
            .add(cliente)
            .add(mescon)
            .add(dir)
            .add(QVariant::fromValue(valor))
            .add(QVariant::fromValue(iva))
            .add(QVariant::fromValue(valor - iva))
            .add(QVariant::fromValue(costo))
            .add(dias)
            .add(when.date().addDays(dias))
            .add(goodsIn ? QString() : QStringLiteral("V0") + QString::number(1 + d % 4))
            .add(credit ? 2 : 1)
            .add(QString::number(numero))
            .add(QVariant::fromValue(credit ? valor : Money()))
            .add(QVariant::fromValue(credit || goodsIn ? Money() : valor))
            .add(goodsIn ? QStringLiteral("DISTRIBUIDORA CENTRAL") : QStringLiteral("CLIENTE ") + cliente)
            .add(when < end.addDays(-7) ? QStringLiteral("D") : QStringLiteral("P"))
            .exec();
        b.row();
        // Only the first agency's invoices become charges. A Charge has no agency field and
        // numbers repeat between agencies, so others could not be told apart. makeReceivables
        // writes the balances back to the tables of agency 01, so 01 has to be the first by
        // NUMERO.
        if (credit && ai == 0) charges.append({tran, numero, cliente, when, valor});
        if (p && d % 5000 == 0) p(QStringLiteral("MOVIMIENTOS"), double(d) / docs);
    }
    b.flush();

    // Stock per article as the monthly close would leave it.
    for (int ai = 0; ai < agencies.size(); ++ai) {
        // Each pair of columns holds a quantity and, under the name ending in Q, its value. The
        // closing balance is carried + in - out: 40 + 25 - 30 gives 35.
        db::Query st(db, QStringLiteral("INSERT INTO ") + agencies[ai].t.tEArt01
                             + QStringLiteral(" (CODIGO, PEDIDO, RESERVADO, DISPONIBLE, SALDOANTERIOR, SALDOANTERIORQ, "
                                              "ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ) "
                                              "VALUES (?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Batches sb(db, s.batch);
        for (auto it = stock[ai].cbegin(); it != stock[ai].cend(); ++it) {
            const Stock &v = it.value();
            st.add(arts[it.key()].codigo)
                .add(QVariant::fromValue(v.carried))
                .add(QVariant::fromValue(v.carriedValue))
                .add(QVariant::fromValue(v.in))
                .add(QVariant::fromValue(v.inValue))
                .add(QVariant::fromValue(v.out))
                .add(QVariant::fromValue(v.outValue))
                .add(QVariant::fromValue(v.carried + v.in - v.out))
                .add(QVariant::fromValue(v.carriedValue + v.inValue - v.outValue))
                .exec();
            sb.row();
        }
        sb.flush();
    }
}

// Receivable documents: a charge for each credit invoice of the first agency
// (and debit notes to make up the number), and payments applied to charges.
void makeReceivables(const db::Database &db, const DatagenSizes &s, const QStringList &clients, QList<Charge> &charges,
                     QRandomGenerator &rnd, const Progress &p)
{
    if (clients.isEmpty()) return;
    // A quarter are payments and the rest charges: 200000 documents give 50000 and 150000. Any
    // payments at all therefore mean at least three charges to pick from.
    const int payments = s.receivableDocuments / 4;
    const int chargesWanted = s.receivableDocuments - payments;
    const QDateTime end = Clock::now();
    int nd = 1000;
    // Debit notes of 10.00 up to just under 5000.00 fill the gap when the invoices are too few.
    // When there are too many, entries are dropped from the end, which are the latest documents
    // written.
    while (charges.size() < chargesWanted) {
        const QDateTime when = end.addSecs(-qint64(rnd.bounded(730 * 86400)));
        charges.append({QStringLiteral("ND"), nd++, clients[int(rnd.bounded(quint32(clients.size())))], when,
                        Money::fromRaw(qint64(rnd.bounded(100000, 50000000)))});
    }
    while (charges.size() > chargesWanted) charges.removeLast();

    // Serves charges and payments alike: both are rows of CXC_ENC. Only payments also get rows in
    // CXC_DET and CXC_PAGOS.
    db::Query enc(db,
                  QStringLiteral("INSERT INTO CXC_ENC (MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, "
                                 "DESCRIPCION, VALOR, ABONO, SALDO, USUARIO, FECHA_INGRESO, ORIGENTRAN, NUMEROTRAN) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin', ?, ?, ?)"));
    db::Query det(db, QStringLiteral("INSERT INTO CXC_DET (MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, "
                                     "CXC_TRANSACCION_ABO, NUMERO_ABO, ORIGEN_TRANSACCION, ORIGEN_NUMERO, VALOR) "
                                     "VALUES (?, 'RC', ?, ?, ?, ?, ?, ?, ?, ?)"));
    db::Query pag(db, QStringLiteral("INSERT INTO CXC_PAGOS (MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, MONEDA, TASA, "
                                     "VALOR, TOTAL, MONTRAN, BANCO, NUMERO_EX, NUMERO_DEPOSITO) "
                                     "VALUES (?, 'RC', ?, ?, 'GTQ', 1, ?, ?, 'GTQ', ?, ?, 0)"));
    // Payments first in memory: each pays part or all of one charge.
    QList<Money> paid(charges.size());
    struct Pay {
        int charge;
        Money amount;
        QDateTime when;
    };
    QList<Pay> pays;
    pays.reserve(payments);
    // A draw can hit a charge that is already settled and yields nothing. The limit of four tries
    // per payment ends the loop when little is left to pay, so there may be fewer payments than
    // planned.
    for (int tries = 0; pays.size() < payments && tries < 4 * payments; ++tries) {
        const int c = int(rnd.bounded(quint32(charges.size())));
        const Money left = charges[c].saldo - paid[c];
        if (left <= Money()) continue;
        // Half the draws settle the rest, the others pay half of it: a charge of 100.00 can be
        // paid 50.00, then 25.00, then the last 25.00. The amount never exceeds what is left, so
        // no balance turns negative.
        const Money amount = rnd.bounded(2) ? left : (left / Money(2)).rounded(2);
        paid[c] += amount;
        // Paid one to 45 days after the charge, and never after today.
        const QDateTime &charged = charges[c].fecha;
        QDateTime when = charged.addDays(1 + rnd.bounded(45));
        // For a charge ten days old and a draw of 30 days, the date is redrawn between the charge
        // and now. The minimum of 1 keeps the range above zero for a charge made this very second.
        if (when > end) when = charged.addSecs(qint64(rnd.bounded(quint32(std::max<qint64>(1, charged.secsTo(end))))));
        pays.append({c, amount, when});
    }
    Batches b(db, s.batch);
    for (int i = 0; i < charges.size(); ++i) {
        const Charge &c = charges[i];
        const bool fromInvoice = c.tran == QStringLiteral("002");
        // Due 30 days after its date, whether invoice or debit note. Only invoices name a source
        // document in ORIGENTRAN and NUMEROTRAN; debit notes store typed nulls there.
        enc.add(QString(c.tran + u'-' + QString::number(c.numero)))
            .add(c.tran)
            .add(c.numero)
            .add(c.cliente)
            .add(c.fecha.date())
            .add(c.fecha.date().addDays(30))
            .add(QStringLiteral("C"))
            .add(fromInvoice ? QStringLiteral("GENERACION AUTOMATICA") : QStringLiteral("NOTA DE DEBITO"))
            .add(QVariant::fromValue(c.saldo))
            .add(QVariant::fromValue(paid[i]))
            .add(QVariant::fromValue(c.saldo - paid[i]))
            .add(c.fecha)
            .add(fromInvoice ? QVariant(c.tran) : QVariant(QMetaType(QMetaType::QString)))
            .add(fromInvoice ? QVariant(c.numero) : QVariant(QMetaType(QMetaType::Int)))
            .exec();
        b.row();
        if (p && i % 20000 == 0) p(QStringLiteral("CUENTAS POR COBRAR"), double(i) / (charges.size() + pays.size()));
    }
    // Receipts are numbered in the order the payments were drawn, not by date. After the loop rc
    // is the next free number, which the counter update at the end relies on.
    int rc = 1000;
    for (int i = 0; i < pays.size(); ++i) {
        const Pay &pay = pays[i];
        const Charge &c = charges[pay.charge];
        const QString movid = QStringLiteral("RC-") + QString::number(rc);
        // The three rows of a payment share one movid: the document itself, the charge it is
        // applied to, and the means of payment. The payment is applied in full, so its ABONO
        // equals its VALOR and its SALDO is zero.
        enc.add(movid)
            .add(QStringLiteral("RC"))
            .add(rc)
            .add(c.cliente)
            .add(pay.when.date())
            .add(pay.when.date())
            .add(QStringLiteral("A"))
            .add(QStringLiteral("PAGO"))
            .add(QVariant::fromValue(pay.amount))
            .add(QVariant::fromValue(pay.amount))
            .add(QVariant::fromValue(Money()))
            .add(pay.when)
            .add(QVariant(QMetaType(QMetaType::QString)))
            .add(QVariant(QMetaType(QMetaType::Int)))
            .exec();
        const bool fromInvoice = c.tran == QStringLiteral("002");
        det.add(movid)
            .add(rc)
            .add(c.cliente)
            .add(pay.when)
            .add(c.tran)
            .add(c.numero)
            .add(fromInvoice ? QVariant(c.tran) : QVariant(QMetaType(QMetaType::QString)))
            .add(fromInvoice ? QVariant(c.numero) : QVariant(QMetaType(QMetaType::Int)))
            .add(QVariant::fromValue(pay.amount))
            .exec();
        // Every third receipt is a cheque: the first is 1002, with cheque number 101002. The
        // others leave the bank and the number null.
        const bool cheque = rc % 3 == 0;
        pag.add(movid)
            .add(rc)
            .add(cheque ? QStringLiteral("CH") : QStringLiteral("EF"))
            .add(QVariant::fromValue(pay.amount))
            .add(QVariant::fromValue(pay.amount))
            .add(cheque ? QVariant(QStringLiteral("BANCO INDUSTRIAL")) : QVariant(QMetaType(QMetaType::QString)))
            .add(cheque ? QVariant(QString::number(100000 + rc)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
        ++rc;
        b.row();
        if (p && i % 20000 == 0)
            p(QStringLiteral("CUENTAS POR COBRAR"), double(charges.size() + i) / (charges.size() + pays.size()));
    }
    b.flush();
    // The invoice headers follow their charges' balances.
    const QString head = db::checkedIdentifier(ReadAgencyTableNames(db, QStringLiteral("01")).tMov01a);
    // An invoice of 500.00 with 200.00 paid ends with ABONO 200.00 and SALDO 300.00. Invoices
    // without payments are skipped below because makeMovements already wrote them with the full
    // balance, and debit notes have no invoice header.
    db::Query upd(db, QStringLiteral("UPDATE ") + head
                          + QStringLiteral(" SET ABONO = ?, SALDO = ? WHERE TRANSACCION = '002' AND NUMERO = ?"));
    Batches ub(db, s.batch);
    for (int i = 0; i < charges.size(); ++i) {
        if (charges[i].tran != QStringLiteral("002") || paid[i].isZero()) continue;
        upd.add(QVariant::fromValue(paid[i]))
            .add(QVariant::fromValue(charges[i].saldo - paid[i]))
            .add(charges[i].numero)
            .exec();
        ub.row();
    }
    ub.flush();
    db::Query raise(db, QStringLiteral("UPDATE CXC_TRANSACCIONES SET CORRELATIVO = ? WHERE CODIGO = ?"));
    // Sets the next free number without looking at the old one: after receipts 1000 to 1009 it is
    // 1010. raiseCountersPastDocuments runs later and lifts the counter if a higher number exists.
    raise.add(rc).add(QStringLiteral("RC")).exec();
    raise.add(nd).add(QStringLiteral("ND")).exec();
}

// Every document counter past the highest number written under it, so the
// first document taken on the generated home is a free number: each agency's
// counters per inventory transaction (the demo's documents and the ones
// generated alike) and the receivable types'. A counter already past stays.
void raiseCountersPastDocuments(const db::Database &db)
{
    // With a highest number of 1041, a counter at 900 or null becomes 1042 and one at 1050 stays.
    // For a type without documents MAX is null, the comparison is not true, and the counter is
    // left alone.
    const auto raise = [&db](const QString &counters, const QString &documents, const QString &type) {
        const QString past = QStringLiteral("(SELECT MAX(D.NUMERO) + 1 FROM ") + documents
                             + QStringLiteral(" D WHERE D.") + type + QStringLiteral(" = ") + counters
                             + QStringLiteral(".CODIGO)");
        db.exec(QStringLiteral("UPDATE ") + counters + QStringLiteral(" SET CORRELATIVO = ") + past
                + QStringLiteral(" WHERE COALESCE(CORRELATIVO, 0) < ") + past);
    };
    // The agencies are read into a list first, so the query is finished and gone before the
    // transaction starts updating.
    QStringList agencies;
    {
        db::Query q(db, QStringLiteral("SELECT NUMERO FROM Agencias ORDER BY NUMERO"));
        q.exec();
        while (q.next()) agencies << q.trimmed(QStringLiteral("NUMERO"));
    }
    // One transaction for all agencies and the receivable types: the counters are raised together
    // or not at all.
    db::Transaction t(db);
    for (const QString &numero : agencies) {
        const AgencyTableNames names = ReadAgencyTableNames(db, numero);
        raise(db::checkedIdentifier(names.tCorre01), db::checkedIdentifier(names.tMov01a),
              QStringLiteral("TRANSACCION"));
    }
    raise(QStringLiteral("CXC_TRANSACCIONES"), QStringLiteral("CXC_ENC"), QStringLiteral("CXC_TRANSACCION"));
    t.commit();
}
}  // namespace

// The option names and the defaults in brackets are typed out by hand. Keep them in step with the
// table in ParseDatagenArguments and the initial values in DatagenSizes.
QString DatagenUsage()
{
    return QStringLiteral(
        "Uso: tralvio_datagen [--articulos N] [--clientes N] [--lineas N] [--cxc N] [--lote N]\n"
        "Llena la base de datos del programa (la de DATA.INI en TRALVIO_HOME o en la carpeta del programa)\n"
        "con el juego de datos grande de las pruebas de rendimiento; sin DATA.INI crea antes la base de\n"
        "demostracion.\n"
        "  --articulos N  articulos (100000)\n"
        "  --clientes N   clientes (20000)\n"
        "  --lineas N     lineas de movimiento (1000000)\n"
        "  --cxc N        documentos de cuentas por cobrar (200000)\n"
        "  --lote N       filas por transaccion (20000)\n"
        "  --help         muestra esta ayuda sin escribir nada\n");
}

// Reads the arguments from left to right and stops at the first help option or error, so sizes
// read before an error stay in the result and the caller must look at `error` and `help` first. An
// option given twice keeps its last value.
DatagenArguments ParseDatagenArguments(const QStringList &args)
{
    DatagenArguments out;
    // Ties each option to the field it sets, so a new size needs one line here and one in the
    // usage text.
    const std::pair<const char *, int DatagenSizes::*> options[] = {{"--articulos", &DatagenSizes::articles},
                                                                    {"--clientes", &DatagenSizes::clients},
                                                                    {"--lineas", &DatagenSizes::movementLines},
                                                                    {"--cxc", &DatagenSizes::receivableDocuments},
                                                                    {"--lote", &DatagenSizes::batch}};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            out.help = true;
            return out;
        }
        int DatagenSizes::*size = nullptr;
        for (const auto &[name, member] : options)
            if (arg == QLatin1StringView(name)) size = member;
        if (!size) {
            out.error = QStringLiteral("Opcion desconocida: %1").arg(arg);
            return out;
        }
        bool ok = false;
        // A missing value, text, or a number too large for int leaves ok false and ends in the
        // error below. So does "--articulos --help", because the word after an option is always
        // read as its number.
        const int value = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
        // A batch holds at least one row; the other sizes may be zero.
        if (!ok || value < (size == &DatagenSizes::batch ? 1 : 0)) {
            out.error = QStringLiteral("La opcion %1 necesita un numero valido").arg(arg);
            return out;
        }
        out.sizes.*size = value;
        ++i;
    }
    return out;
}

// Meant to run once per database: article and client codes start at fixed numbers, so a second
// run, or one after a failure part-way, would produce the same codes again. The seed fixes the
// random draws, but dates are counted back from the current time and move with the day of the run.
void GenerateLargeData(const db::Database &db, const DatagenSizes &sizes, const Progress &progress)
{
    QRandomGenerator rnd(sizes.seed);
    const QList<Article> arts = makeArticles(db, sizes, rnd, progress);
    const QStringList clients = makeClients(db, sizes, rnd, progress);
    QList<Charge> charges;
    makeMovements(db, sizes, arts, clients, rnd, charges, progress);
    makeReceivables(db, sizes, clients, charges, rnd, progress);
    raiseCountersPastDocuments(db);
    if (progress) progress(QStringLiteral("TERMINADO"), 1.0);
}

}  // namespace tv::core
