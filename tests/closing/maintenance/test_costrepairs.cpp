// The cost repair tools of frmTobesco: the articles' mean entry cost over
// every agency, the open month's goods-out and at-cost lines, and the list of
// entry price changes.
#include "closing/maintenance/costrepairs.h"
#include "closing/maintenance/slicedrun.h"
#include "core/documentholds.h"
#include "platform/db/sessions.h"
#include "tests/closing/maintenance/tobesco_fixture.h"

#include <QTest>
#include <utility>
#include <vector>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;

namespace {

class CostRepairs : public test::TobescoTest {};

TEST_F(CostRepairs, CostsAreTheMeanEntryPriceOverEveryAgencySince25December2004)
{
    exec("INSERT INTO COSTEABLES(TRANSACCION) VALUES('010')");
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) VALUES('A3', 'ARANDELA', 0, 3)");
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) VALUES('A4', 'CLAVO', 0, 4)");
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) VALUES('A5', 'GRAPA', 0, 5)");
    ctx().AgencyCashRate = Money(8);
    line("MOV01B", "010", 1, "A1", 10, 2, at(2004, 12, 25));
    line("MOV02B", "010", 1, "A1", 30, 3, at(2026, 1, 5), "A");   // no filter on the direction
    line("MOV01B", "010", 2, "A2", 10, 9, at(2004, 12, 24, 23));  // before the first day
    line("MOV01B", "010", 3, "A3", 5, 0, at(2026, 1, 5));         // priced 0: amount 0
    line("MOV01B", "020", 4, "A4", 5, 9, at(2026, 1, 5));         // not a costable code
    line("MOV01B", "010", 5, "A5", 5, 2, at(2026, 1, 5));         // entries and returns that cancel out
    line("MOV02B", "010", 6, "A5", -5, 3, at(2026, 1, 6));

    auto &w = open();
    w.cCos->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"LISTO"_s});
    EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::None);
    EXPECT_EQ(w.Lx->text(), u"ACTUALIZANDO COSTOS"_s);

    struct Case {
        const char *why;
        const char *codigo;
        Money precosto, precosdol;
    };
    const Case cases[] = {
        {"lines of two agencies weighed together", "A1", Money::fromRaw(27500), Money::fromRaw(3438)},
        {"only lines before the first day", "A2", Money(16), Money(2)},
        {"lines priced 0 keep the first cost", "A3", Money(24), Money(3)},
        {"not costable", "A4", Money(32), Money(4)},
        {"quantities that cancel out keep the first cost", "A5", Money(40), Money(5)},
    };
    for (const Case &c : cases) {
        db::Query q(db, u"SELECT PRECOSTO, PRECOSDOL FROM ARTICULOS WHERE CODIGO = ?"_s);
        q.add(QString::fromLatin1(c.codigo)).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.money(0), c.precosto) << c.why;
        EXPECT_EQ(q.money(1), c.precosdol) << c.why;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM WART05"), 0);

    // The label names each agency as its lines are read.
    QStringList labels;
    closing::RecomputeArticleCosts(db, Money(8), u"ana"_s, {[&](const QString &t) { labels << t; }, {}});
    EXPECT_EQ(labels, (QStringList{u"CENTRAL"_s, u"NORTE"_s, u"ACTUALIZANDO COSTOS"_s}));
}

TEST_F(CostRepairs, ARefusedOrFailedRecomputationChangesNoCost)
{
    auto &w = open();
    // A cash rate of 0 is refused before the first statement.
    ctx().AgencyCashRate = Money(0);
    w.cCos->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO"_s);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'"), Money::fromRaw(25000));

    // An agency whose line table is missing stops the run after the first
    // costs were set: they are undone.
    ctx().AgencyCashRate = Money(8);
    exec("UPDATE Agencias SET tMov01b = 'NOEXISTE' WHERE NUMERO = '02'");
    ui::Messages::clear();
    w.cCos->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().title, u"ERROR"_s);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'"), Money::fromRaw(25000));
    EXPECT_EQ(count("SELECT COUNT(*) FROM WART05"), 0);
}

TEST_F(CostRepairs, GoodsOutLinesOfTheOpenMonthTakeTheArticleCost)
{
    // Agency 01's open month is 1/2026 ("12026").
    line("MOV01B", "002", 1, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
    line("MOV01B", "002", 1, "A2", 4, 9, at(2026, 1, 5), "A", "12026");  // article without cost
    line("MOV01B", "002", 2, "A1", 3, 9, at(2026, 1, 6), "A");           // no key: its header's
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, MESCON) VALUES('002', 2, '002-2', '12026')");
    line("MOV01B", "002", 3, "A1", 2, 9, at(2026, 1, 7), "A");             // no key, no header: its date
    line("MOV01B", "002", 4, "A1", 3, 9, at(2025, 12, 5), "A", "122025");  // another month
    line("MOV01B", "001", 5, "A1", 3, 9, at(2026, 1, 5), "C", "12026");    // an entry
    line("MOV01B", "002", 6, "ZZ", 3, 9, at(2026, 1, 5), "A", "12026");    // no such article

    auto &w = open();
    w.cReCosto->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
    EXPECT_EQ(w.Lx->text(), u"ACTUALIZANDO REGISTRO 4 DE 4"_s) << "documents 1, 2, 3 and 6 visited";
    const auto cost = [&](int numero, const char *codigo) {
        db::Query q(db, u"SELECT COSTO FROM MOV01B WHERE NUMERO = ? AND CODIGO = ?"_s);
        q.add(numero).add(QString::fromLatin1(codigo)).exec();
        EXPECT_TRUE(q.next());
        return q.money(0);
    };
    EXPECT_EQ(cost(1, "A1"), Money::fromRaw(75000));
    EXPECT_EQ(cost(1, "A2"), Money(0));
    EXPECT_EQ(cost(2, "A1"), Money::fromRaw(75000));
    EXPECT_EQ(cost(3, "A1"), Money(5));
    EXPECT_EQ(cost(4, "A1"), Money(1));
    EXPECT_EQ(cost(5, "A1"), Money(1));
    EXPECT_EQ(cost(6, "ZZ"), Money(1));

    // Nothing left to cost in another month: only the message.
    exec("UPDATE Agencias SET Mes = 2, MesCon = '22026' WHERE NUMERO = '01'");
    ui::Messages::clear();
    w.cReCosto->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
}

TEST_F(CostRepairs, LinesOfTypesIssuedAtCostArePricedAtTheArticleCost)
{
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('050', 'CONSUMO', 1, 0)");
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('002', 'FACTURA', 1, 1)");
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('060', 'COMPRA', 0, 0)");
    line("MOV01B", "050", 1, "A1", 3, 9, at(2026, 1, 5), "C", "12026");  // no filter on the direction
    line("MOV01B", "002", 2, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
    line("MOV01B", "060", 3, "A1", 3, 9, at(2026, 1, 5), "C", "12026");

    auto &w = open();
    w.cReCosto2->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
    const auto amounts = [&](int numero) {
        db::Query q(db, u"SELECT COSTO, VALOR, TOTAL, IVA, PRECIO FROM MOV01B WHERE NUMERO = ?"_s);
        q.add(numero).exec();
        EXPECT_TRUE(q.next());
        return QList<Money>{q.money(0), q.money(1), q.money(2), q.money(3), q.money(4)};
    };
    const Money m750 = Money::fromRaw(75000);
    EXPECT_EQ(amounts(1), (QList<Money>{m750, m750, m750, Money(0), Money::fromRaw(25000)}));
    const QList<Money> untouched{Money(1), Money(1), Money(1), Money(1), Money(9)};
    EXPECT_EQ(amounts(2), untouched);
    EXPECT_EQ(amounts(3), untouched);
}

// A document another workstation has open keeps its lines as its window
// wrote them, for either repair, and the message says it was left; once it
// is let go, the next run costs it and says the work is complete.
TEST_F(CostRepairs, TheLinesOfADocumentAWorkstationHasOpenAreLeftAsTheyAre)
{
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('050', 'CONSUMO', 1, 0)");
    struct Case {
        const char *why;
        const char *type;
        bool atCost;
    };
    for (const Case c : {Case{"goods-out lines", "002", false}, Case{"lines issued at cost", "050", true}}) {
        SCOPED_TRACE(c.why);
        const QString type = QString::fromLatin1(c.type);
        db.exec(u"DELETE FROM MOV01B"_s);
        line("MOV01B", c.type, 1, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
        line("MOV01B", c.type, 2, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
        line("MOV01B", c.type, 2, "A2", 3, 9, at(2026, 1, 5), "A", "12026");
        db::Database other = db::Database::open(tdb->settings());
        const qlonglong hold = core::HoldDocument(other, u"MOV01A"_s, type, 2);
        const auto cost = [&](int numero, const char *codigo) {
            db::Query q(db, u"SELECT COSTO FROM MOV01B WHERE NUMERO = ? AND CODIGO = ?"_s);
            q.add(numero).add(QString::fromLatin1(codigo)).exec();
            EXPECT_TRUE(q.next());
            return q.money(0);
        };
        auto &w = open();
        ui::Messages::clear();
        (c.atCost ? w.cReCosto2 : w.cReCosto)->click();
        EXPECT_EQ(ui::Messages::texts(), QStringList{u"1 DOCUMENTO QUEDO SIN ACTUALIZAR POR ESTAR ABIERTO EN OTRA "
                                                     "ESTACION: "_s
                                                     + type
                                                     + u"-2. EJECUTE EL PROCESO NUEVAMENTE MAS TARDE PARA "
                                                       "ACTUALIZARLO"_s});
        EXPECT_EQ(w.Lx->text(), u"ACTUALIZANDO REGISTRO 2 DE 2"_s) << "the documents done";
        EXPECT_EQ(cost(1, "A1"), Money::fromRaw(75000));
        EXPECT_EQ(cost(2, "A1"), Money(1));
        EXPECT_EQ(cost(2, "A2"), Money(1));
        EXPECT_TRUE(core::HeldElsewhere(db, u"MOV01A"_s, type, 2)) << "the hold stands";

        core::ReleaseDocument(other, u"MOV01A"_s, type, 2, hold);
        ui::Messages::clear();
        (c.atCost ? w.cReCosto2 : w.cReCosto)->click();
        EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
        EXPECT_EQ(cost(2, "A1"), Money::fromRaw(75000));
        EXPECT_EQ(cost(2, "A2"), Money(0));
        w.close();
    }
}

// Which holds keep a document's lines from the run, and what the message
// says of them: a live workstation's hold (this one's own windows too) keeps
// them, a gone one's keeps nothing, a hold of another agency's documents or
// of a document without lines to cost is not counted as left; past five
// documents the message gives their count alone.
TEST_F(CostRepairs, TheMessageCountsTheDocumentsLeftAndNamesThemWhenFew)
{
    for (int n = 1; n <= 8; ++n) line("MOV01B", "002", n, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
    db::Database other = db::Database::open(tdb->settings());
    const auto hold = [&](const db::Database &by, const char *table, int numero) {
        core::HoldDocument(by, QString::fromLatin1(table), u"002"_s, numero);
    };
    struct Case {
        const char *why;
        std::vector<int> heldElsewhere, heldHere;
        QString text;
    };
    const QString named = u"2 DOCUMENTOS QUEDARON SIN ACTUALIZAR POR ESTAR ABIERTOS EN OTRA ESTACION: 002-2, 002-7. "
                          "EJECUTE EL PROCESO NUEVAMENTE MAS TARDE PARA ACTUALIZARLOS"_s;
    const Case cases[] = {
        {"two held, one by this workstation's own window", {2}, {7}, named},
        {"five named",
         {1, 2, 3, 4, 5},
         {},
         u"5 DOCUMENTOS QUEDARON SIN ACTUALIZAR POR ESTAR ABIERTOS EN OTRA "
         "ESTACION: 002-1, 002-2, 002-3, 002-4, 002-5. EJECUTE EL PROCESO "
         "NUEVAMENTE MAS TARDE PARA ACTUALIZARLOS"_s},
        {"six counted, not named",
         {1, 2, 3, 4, 5, 6},
         {},
         u"6 DOCUMENTOS QUEDARON SIN ACTUALIZAR POR ESTAR "
         "ABIERTOS EN OTRA ESTACION. EJECUTE EL PROCESO "
         "NUEVAMENTE MAS TARDE PARA ACTUALIZARLOS"_s},
    };
    auto &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        db.exec(u"DELETE FROM DOCUMENTOS_EN_USO"_s);
        db.exec(u"UPDATE MOV01B SET COSTO = 1"_s);
        for (const int n : c.heldElsewhere) hold(other, "MOV01A", n);
        for (const int n : c.heldHere) hold(db, "MOV01A", n);
        {
            db::Database gone = db::Database::open(tdb->settings());
            hold(gone, "MOV01A", 8);
            gone.close();  // its session is gone: the hold keeps nothing
        }
        hold(other, "MOV02A", 3);  // another agency's document of the same number
        hold(other, "MOV01A", 9);  // no lines to cost
        ui::Messages::clear();
        w.cReCosto->click();
        EXPECT_EQ(ui::Messages::texts(), QStringList{c.text});
        const int left = int(c.heldElsewhere.size() + c.heldHere.size());
        EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE COSTO = 1"), left);
        EXPECT_EQ(w.Lx->text(), closing::UpdatingRecordText(8, 8));
    }
}

// Within the open month a selected line's cost is written into every line
// of its document (MOVID) and article, whatever their direction; a line of
// a closed month keeps what it has, for either repair. A transfer, posted
// without a month key, counts its lines by their own dates.
TEST_F(CostRepairs, TheLinesOfASelectedLinesDocumentAndArticleAreWrittenWithinTheOpenMonth)
{
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('030', 'TRASLADO', 1, 0)");
    exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO) VALUES('002', 'FACTURA', 1, 1)");
    // Each line told by its quantity.
    line("MOV01B", "030", 1, "A1", 2, 9, at(2025, 12, 20), "A");  // December, closed
    line("MOV01B", "030", 1, "A1", 3, 9, at(2026, 1, 5), "A");
    line("MOV01B", "002", 2, "A1", 4, 9, at(2026, 1, 5), "A", "12026");
    line("MOV01B", "002", 2, "A1", 1, 9, at(2026, 1, 5), "C", "12026");  // goods in beside it
    line("MOV01B", "002", 2, "A2", 5, 9, at(2026, 1, 5), "C", "12026");  // no goods out of A2
    const auto amounts = [&](int cantidad) {
        db::Query q(db, u"SELECT COSTO, VALOR, TOTAL, IVA, PRECIO FROM MOV01B WHERE CANTIDAD = ?"_s);
        q.add(cantidad).exec();
        EXPECT_TRUE(q.next());
        return QList<Money>{q.money(0), q.money(1), q.money(2), q.money(3), q.money(4)};
    };
    const QList<Money> kept{Money(1), Money(1), Money(1), Money(1), Money(9)};
    const auto costed = [&](double cost) {
        return QList<Money>{Money::fromDouble(cost), Money(1), Money(1), Money(1), Money(9)};
    };
    const auto priced = [&](double cost) {
        const Money m = Money::fromDouble(cost);
        return QList<Money>{m, m, m, Money(0), Money::fromRaw(25000)};
    };
    struct Case {
        const char *why;
        bool atCost;
        QList<QList<Money>> lines;  // quantities 2, 3, 4, 1 and 5
    };
    const Case cases[] = {
        {"cost of the goods-out lines", false, {kept, costed(7.5), costed(10), costed(2.5), kept}},
        {"lines issued at cost", true, {kept, priced(7.5), kept, kept, kept}},
    };
    auto &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        db.exec(u"UPDATE MOV01B SET COSTO = 1, VALOR = 1, TOTAL = 1, IVA = 1, PRECIO = 9"_s);
        ui::Messages::clear();
        (c.atCost ? w.cReCosto2 : w.cReCosto)->click();
        EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
        const int quantities[] = {2, 3, 4, 1, 5};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(amounts(quantities[i]), c.lines[i]) << "line of " << quantities[i];
    }
}

// A run works through the documents a slice at a time. While a slice reads
// the holds and writes, a clerk of the agency cannot take one of its
// documents (a hold taken at once is refused, where a clerk's would wait),
// while a clerk of another agency takes one (on SQLite only between slices,
// its one writer being the slice's); between two slices both take theirs,
// and a document of the agency held then is passed over by the later slice.
TEST_F(CostRepairs, AClerkWaitsAtMostForTheSliceUnderWay)
{
    // Numbered a block apart (kSliceBlock): a slice of one document each.
    for (int n = 1; n <= 3; ++n)
        line("MOV01B", "002", n * closing::kSliceBlock, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
    db::Database clerk = db::Database::open(tdb->settings());
    db::SessionMark(clerk);
    const auto holdsAtOnce = [&](const char *table, int numero) {
        try {
            db::RunWithoutWaiting(clerk,
                                  [&] { core::HoldDocument(clerk, QString::fromLatin1(table), u"002"_s, numero); });
            return true;
        } catch (const db::DbError &) {
            return false;
        }
    };
    QStringList taken;  // stage, table and number of each hold, and whether it was taken at once
    int slice = 0;
    closing::SetSlicesForTests(1, [&](closing::SliceStage stage) {
        if (stage == closing::SliceStage::HoldsRead) ++slice;
        if (slice != 1 || stage == closing::SliceStage::Written) return;
        const bool inside = stage == closing::SliceStage::HoldsRead;
        for (const auto &[table, numero] : {std::pair{"MOV01A", 24}, std::pair{"MOV02A", inside ? 3 : 4}})
            taken << (inside ? u"in "_s : u"after "_s) + QString::fromLatin1(table) + u' ' + QString::number(numero)
                         + (holdsAtOnce(table, numero) ? u" taken"_s : u" waits"_s);
    });
    auto &w = open();
    w.cReCosto->click();
    closing::SetSlicesForTests(0);
    const QString otherInside = db.isSQLite() ? u"in MOV02A 3 waits"_s : u"in MOV02A 3 taken"_s;
    EXPECT_EQ(taken, (QStringList{u"in MOV01A 24 waits"_s, otherInside, u"after MOV01A 24 taken"_s,
                                  u"after MOV02A 4 taken"_s}));
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"1 DOCUMENTO QUEDO SIN ACTUALIZAR POR ESTAR ABIERTO EN OTRA "
                                                 "ESTACION: 002-24. EJECUTE EL PROCESO NUEVAMENTE MAS TARDE PARA "
                                                 "ACTUALIZARLO"_s});
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE COSTO = 7.5"), 2);
    EXPECT_EQ(money("SELECT COSTO FROM MOV01B WHERE NUMERO = 24"), Money(1));
}

// A run stopped part-way (here by a failure inside its second slice, after
// that slice wrote) leaves each document repaired or as it was, never half
// of one; the next run repairs the rest. The bar moves a slice at a time.
TEST_F(CostRepairs, ARunStoppedPartWayLeavesEachDocumentWholeAndTheNextFinishesIt)
{
    // Numbered a block apart (kSliceBlock): a slice of one document each.
    for (int n = 1; n <= 3; ++n) {
        line("MOV01B", "002", n * closing::kSliceBlock, "A1", 3, 9, at(2026, 1, 5), "A", "12026");
        line("MOV01B", "002", n * closing::kSliceBlock, "A2", 3, 9, at(2026, 1, 5), "A", "12026");
    }
    int slice = 0;
    closing::SetSlicesForTests(1, [&](closing::SliceStage stage) {
        if (stage == closing::SliceStage::HoldsRead) ++slice;
        if (slice == 2 && stage == closing::SliceStage::Written) throw db::DbError(u"CORTE"_s);
    });
    auto &w = open();
    QList<int> bar;
    QObject::connect(w.pbActua, &QProgressBar::valueChanged, [&](int v) { bar << v; });
    w.cReCosto->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().title, u"ERROR"_s);
    const auto costs = [&] {
        db::Query q(db, u"SELECT NUMERO, COSTO FROM MOV01B ORDER BY NUMERO, CODIGO"_s);
        q.exec();
        QStringList rows;
        while (q.next()) rows << QString::number(q.integer(0)) + u' ' + q.money(1).toString(2);
        return rows;
    };
    EXPECT_EQ(costs(), (QStringList{u"8 7.50"_s, u"8 0.00"_s, u"16 1.00"_s, u"16 1.00"_s, u"24 1.00"_s, u"24 1.00"_s}));
    EXPECT_EQ(bar, (QList<int>{1})) << "the first slice's document";

    closing::SetSlicesForTests(1);
    ui::Messages::clear();
    bar.clear();
    w.cReCosto->click();
    closing::SetSlicesForTests(0);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION COMPLETA"_s});
    EXPECT_EQ(costs(), (QStringList{u"8 7.50"_s, u"8 0.00"_s, u"16 7.50"_s, u"16 0.00"_s, u"24 7.50"_s, u"24 0.00"_s}));
    EXPECT_EQ(bar, (QList<int>{0, 1, 2, 3}));
}

TEST_F(CostRepairs, TheReviewListsEachRunOfEqualEntryPricesFromItsFirstLine)
{
    exec("INSERT INTO CLAVOS(CODIGO, COSTO) VALUES('OLD', 1)");
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION) VALUES('A3', 'ARANDELA')");
    const double prices[] = {10, 10, 12, 12, 10};
    for (int i = 0; i < 5; ++i) line("MOV01B", "001", 10 + i, "A1", 1, prices[i], at(2026, 1, 1 + i));
    line("MOV01B", "001", 20, "A1", 1, 99, at(2004, 12, 25));     // before the first day
    line("MOV01B", "002", 21, "A1", 1, 50, at(2026, 1, 3), "A");  // goods out
    line("MOV01B", "001", 30, "A2", 1, 10, at(2026, 1, 1));       // one price
    line("MOV01B", "001", 31, "A2", 1, 10, at(2026, 1, 2));
    line("MOV01B", "001", 40, "A3", 1, 7, at(2026, 1, 1));  // one line

    auto &w = open();
    w.cRevCosto->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"ACTUALIZACION FINALIZADA"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"COSTOS"_s);
    EXPECT_EQ(w.Lx->text(), QString());

    db::Query q(db, u"SELECT CODIGO, DESCRIPCION, FECHA, TRANSAC, NUMERO, COSTO FROM CLAVOS ORDER BY FECHA"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << QStringList{q.trimmed(u"CODIGO"_s),
                            q.trimmed(u"DESCRIPCION"_s),
                            q.date(u"FECHA"_s).toString(Qt::ISODate),
                            q.trimmed(u"TRANSAC"_s),
                            QString::number(q.integer(u"NUMERO"_s)),
                            q.money(u"COSTO"_s).toString(2)}
                    .join(u' ');
    EXPECT_EQ(rows, (QStringList{u"A1 TORNILLO 2026-01-01 001 10 10.00"_s, u"A1 TORNILLO 2026-01-03 001 12 12.00"_s,
                                 u"A1 TORNILLO 2026-01-05 001 14 10.00"_s}));
}

}  // namespace
