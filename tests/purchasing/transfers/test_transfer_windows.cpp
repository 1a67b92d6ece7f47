// The transfer windows: the list and its buttons, the new-transfer window,
// the lines window's checks, posting and printing from both, and the road
// from the main menu.
#include "platform/db/clock.h"
#include "platform/ui/typeahead.h"
#include "tests/purchasing/transfers/fixture.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace tv;
using namespace tv::transfers;
using tv::core::ctx;
using ui::Messages;

namespace {
class Windows : public test::TransferTest {};

// Keys struck for `text`, each with its character (capitals and digits).
QList<std::pair<int, QString>> typed(const QString &text)
{
    QList<std::pair<int, QString>> keys;
    for (QChar c : text) keys.append({c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.unicode() - 'A'), c});
    return keys;
}
std::pair<int, QString> enter() { return {Qt::Key_Return, QStringLiteral("\r")}; }

QStringList gridTexts(const articles::GridModel &g, int column)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r) out << g.text(r, column);
    return out;
}
}  // namespace

TEST_F(Windows, TheListOpensOnTodaysPendingTransfersOfEveryWarehouse)
{
    Clock::freeze(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    transfer("01", "02");  // yesterday
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    const qint32 a = transfer("01", "02");
    const qint32 b = transfer("03", "02");
    const qint32 posted = transfer("02", "01");
    exec(QStringLiteral("UPDATE TRASLADOS_ENC SET ESTADO = 'I' WHERE NUMERO = %1").arg(posted));

    auto &w = openList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Traslados entre bodegas"));
    EXPECT_EQ(w.cSaleDe->currentText(), QStringLiteral("** - TODAS LAS BODEGAS"));
    EXPECT_EQ(w.cEntraA->itemText(3), QStringLiteral("03 - SUR"));
    EXPECT_EQ(w.tEstado->currentText(), QStringLiteral("P - Pendiente"));
    EXPECT_EQ(w.tFechaInicial->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w.tFechaFinal->date(), QDate(2026, 3, 16));
    EXPECT_EQ(gridTexts(w.grid(), 0), QStringList({QString::number(a), QString::number(b)}));
    EXPECT_EQ(w.grid().text(0, 1), QStringLiteral("16-Mar-2026"));
    EXPECT_EQ(w.grid().text(1, 3), QStringLiteral("SUR"));
    EXPECT_EQ(w.grid().text(1, 6), QStringLiteral("ana"));
    for (int c : {2, 4, 7}) EXPECT_TRUE(w.dgData->isColumnHidden(c)) << c;
    for (int c : {0, 1, 3, 5, 6}) EXPECT_FALSE(w.dgData->isColumnHidden(c)) << c;

    // Eliminar says and deletes nothing while there are rows.
    w.cEliminar->click();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_ENC"), 4);

    // Posted ones: Modificar, a double-click and Enter are refused.
    w.tEstado->setCurrentIndex(1);
    w.cConsultar->click();
    ASSERT_EQ(gridTexts(w.grid(), 0), QStringList({QString::number(posted)}));
    w.cModificar->click();
    Q_EMIT w.dgData->doubleClicked(w.grid().index(0, 0));
    w.dgData->setFocus();
    QTest::keyClick(w.dgData, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList(3, NotPendingText()));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(lines().isVisible());

    // An empty list: every button that acts on a row says so.
    w.cSaleDe->setCurrentIndex(3);
    w.cConsultar->click();
    ASSERT_EQ(w.grid().rowCount(), 0);
    clearShown();
    w.cModificar->click();
    w.cEliminar->click();
    w.cImprimir->click();
    EXPECT_EQ(texts(), QStringList(3, QStringLiteral("DEBE SELECCIONAR UN REGISTRO")));
}

TEST_F(Windows, TheNewTransferWindowRefusesOneWarehouseAndSavesAPendingHeader)
{
    auto &l = openList();
    l.cNuevo->click();
    auto &w = newWindow();
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(l.isVisible());
    EXPECT_EQ(w.tNumero->text(), QStringLiteral("Automatico"));
    EXPECT_FALSE(w.tNumero->isEnabled());
    EXPECT_EQ(w.cSaleDe->currentText(), QStringLiteral("01 - CENTRAL"));
    EXPECT_EQ(w.tFecha->date(), QDate(2026, 3, 16));

    // Both lists start on the same warehouse.
    w.btActualizar->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown()[0].text, QStringLiteral("Error, la bodega de entrada no puede ser la misma de salida"));
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(w.isVisible());

    // Salida draws no number and goes back to the list.
    w.btRegresar->click();
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'TRA'").toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_ENC"), 0);

    // A date typed in the box has no effect; the header takes the clock's time.
    l.cNuevo->click();
    w.tFecha->setText(QStringLiteral("01-01-2020"));
    w.cEntraA->setCurrentIndex(2);
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(11, 5, 7)));
    clearShown();
    w.btActualizar->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_ENC"), 1);
    EXPECT_EQ(scalar("SELECT NUMERO || '|' || BODEGA_SALIDA || '|' || BODEGA_ENTRADA || '|' || USUARIO || '|' || "
                     "ESTADO FROM TRASLADOS_ENC")
                  .toString(),
              QStringLiteral("1|01|03|ana|P"));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA FROM TRASLADOS_ENC")),
              QDateTime(QDate(2026, 3, 16), QTime(11, 5, 7)));
    // The lines window opens on that transfer.
    auto &d = lines();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.tNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(d.tSaleDe->text(), QStringLiteral("01 - CENTRAL"));
    EXPECT_EQ(d.tEntraA->text(), QStringLiteral("03 - SUR"));
    EXPECT_EQ(d.tFecha->text(), QStringLiteral("16-Mar-2026"));
    EXPECT_FALSE(ctx().NewRecordFlag);
    // Closing it shows the list, which lists the new transfer.
    d.btRegresar->click();
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(gridTexts(l.grid(), 0), QStringList({QStringLiteral("1")}));
}

TEST_F(Windows, TheLinesWindowChecksArticleAndQuantityAgainstTheSourceBalance)
{
    stock("01", "A1", "10");
    stock("02", "A1", "99");
    const qint32 n = transfer("01", "02");
    auto &w = openLines(n);
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();

    // Unknown and inactive codes are refused; the focus stays.
    for (const char *code : {"ZZ", "A3"}) {
        clearShown();
        w.tCodigo->setText(QString::fromLatin1(code));
        QTest::keyClick(w.tCodigo, Qt::Key_Return);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("CODIGO DE PRODUCTO INVALIDO")})) << code;
        EXPECT_EQ(w.tSaldo->text(), QStringLiteral("0.00"));
        EXPECT_FALSE(w.LineReady);
        EXPECT_TRUE(w.tCodigo->hasFocus());
    }

    // Leaving the box runs the same check and goes on to the quantity.
    clearShown();
    w.tCodigo->setText(QStringLiteral("A2"));
    QTest::keyClick(w.tCodigo, Qt::Key_Tab);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(w.tProducto->text(), QStringLiteral("TUERCA"));
    EXPECT_TRUE(w.tCantidad->hasFocus());
    EXPECT_TRUE(w.LineReady);

    // Leaving the quantity empty is refused, though the focus may go.
    w.tCodigo->setFocus();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("INGRESE UNA CANTIDAD MAYOR A CERO")}));
    EXPECT_TRUE(w.tCodigo->hasFocus());
    EXPECT_FALSE(w.LineReady);

    // The source warehouse's balance; a code typed in lower case finds the article.
    clearShown();
    w.tCodigo->setText(QStringLiteral("a1"));
    QTest::keyClick(w.tCodigo, Qt::Key_Return);
    EXPECT_EQ(w.tProducto->text(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(w.tSaldo->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(w.tCantidad->hasFocus());
    // One cent more than the balance is refused; the balance itself passes.
    w.tCantidad->setText(QStringLiteral("10.01"));
    w.cAdd->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("NO HAY EXISTENCIA PARA CUBRIR EL TRASLADO")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 0);
    w.tCantidad->setText(QStringLiteral("10.00"));
    EXPECT_TRUE(w.QuantityCheck());
    w.cAdd->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 1);
    EXPECT_EQ(scalar("SELECT CODIGO FROM TRASLADOS_DET").toString(), QStringLiteral("A1"));
    EXPECT_TRUE(w.tCodigo->text().isEmpty());
    EXPECT_EQ(w.tSaldo->text(), QStringLiteral("0.00"));

    // A second line of the same article within the balance passes as well.
    addLine(w, QStringLiteral("A1"), QStringLiteral("7"));
    // An article allowed below zero takes any quantity; no balance row shows 0.00.
    clearShown();
    w.tCodigo->setText(QStringLiteral("A2"));
    QTest::keyClick(w.tCodigo, Qt::Key_Return);
    EXPECT_EQ(w.tSaldo->text(), QStringLiteral("0.00"));
    w.tCantidad->setText(QStringLiteral("1,500"));
    w.cAdd->click();
    // A quantity of zero is refused.
    w.tCodigo->setText(QStringLiteral("A4"));
    QTest::keyClick(w.tCodigo, Qt::Key_Return);
    w.tCantidad->setText(QStringLiteral("0"));
    w.cAdd->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("INGRESE UNA CANTIDAD MAYOR A CERO")}));
    EXPECT_EQ(gridTexts(w.grid(), 1), QStringList({"A1", "A1", "A2"}));
    EXPECT_EQ(gridTexts(w.grid(), 4), QStringList({"10.00", "7.00", "1,500.00"}));
    EXPECT_EQ(w.dgData->currentIndex().row(), 2);  // the last line
    EXPECT_TRUE(w.dgData->isColumnHidden(0));

    // Delete removes the current line at once.
    w.dgData->setFocus();
    w.dgData->setCurrentIndex(w.grid().index(1, 1));
    QTest::keyClick(w.dgData, Qt::Key_Delete);
    EXPECT_EQ(gridTexts(w.grid(), 4), QStringList({"10.00", "1,500.00"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 2);

    // Once another workstation posted it, lines are neither added nor deleted.
    ASSERT_EQ(PostTransfer(db, n).outcome, PostingResult::Outcome::Posted);
    clearShown();
    addLine(w, QStringLiteral("A2"), QStringLiteral("1"));
    w.dgData->setFocus();
    QTest::keyClick(w.dgData, Qt::Key_Delete);
    EXPECT_EQ(texts(), QStringList(2, NotPendingText()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 2);
    // Digits and one point only in the quantity.
    w.tCantidad->clear();
    w.tCantidad->setFocus();
    QTest::keyClicks(w.tCantidad, QStringLiteral("1a2.5.3"));
    EXPECT_EQ(w.tCantidad->text(), QStringLiteral("12.53"));
}

TEST_F(Windows, AnArticlePickedInTheSearchIsCheckedAsTypedWithEnter)
{
    stock("01", "A4", "3");
    auto &w = openLines(transfer("01", "02"));
    w.tCodigo->setFocus();
    QTest::keyClick(w.tCodigo, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, frmTra_TrasladosDet::ArticleSearch);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(w.isEnabled());
    d->cConsulta->setText(QStringLiteral("TUBO"));
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    ASSERT_TRUE(tv::test::waitFor([&] { return w.tSaldo->text() == QStringLiteral("3.00"); }));
    EXPECT_EQ(w.tCodigo->text(), QStringLiteral("A4"));
    // Coming back from the search reloads nothing.
    EXPECT_FALSE(ctx().NewRecordFlag);
}

TEST_F(Windows, ImprimirInTheLinesWindowPostsPrintsAndCloses)
{
    stock("01", "A1", "2");
    const qint32 n = transfer("01", "02", {{"A1", "2"}, {"A4", "1"}});
    // A shortfall: the list of short lines, then the pending transfer printed.
    auto &w = openLines(n);
    w.btImprimir->click();
    EXPECT_EQ(texts(), QStringList({ShortfallText({QStringLiteral("A4 - TUBO 1/2' PVC")})}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(list().isVisible());
    ASSERT_NE(w.report(), nullptr);
    const QStringList t = printed(w.report());
    EXPECT_TRUE(t.contains(QStringLiteral("TUBO 1/2' PVC"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("QUIEN ENTREGA:")));
    w.report()->Unload();
    EXPECT_EQ(scalar("SELECT ESTADO FROM TRASLADOS_ENC").toString(), QStringLiteral("P"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01A"), 0);

    // Without the short line it posts, then prints.
    exec("DELETE FROM TRASLADOS_DET WHERE CODIGO = 'A4'");
    auto &again = openLines(n);
    again.btImprimir->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(scalar("SELECT ESTADO FROM TRASLADOS_ENC").toString(), QStringLiteral("I"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B"), 1);
    ASSERT_NE(again.report(), nullptr);
    again.report()->Unload();

    // A transfer without lines: the refusal, and it prints all the same.
    auto &empty = openLines(transfer("02", "01"));
    empty.btImprimir->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("DEBE DE INGRESAR AL MENOS UN ITEM")}));
    ASSERT_NE(empty.report(), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_ENC WHERE ESTADO = 'P'"), 1);
}

TEST_F(Windows, ImprimirInTheListPostsAPendingOneAndReprintsAPostedOne)
{
    stock("01", "A1", "5");
    transfer("01", "03", {{"A1", "3"}, {"A2", "4"}});
    const qint32 empty = transfer("02", "01");
    auto &w = openList();
    ASSERT_EQ(w.grid().rowCount(), 2);
    // A pending one without lines is refused and stays pending.
    w.dgData->setCurrentIndex(w.grid().index(1, 0));
    w.cImprimir->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("EL TRASLADO DEBE CONTENER AL MENOS UN ITEM")}));
    EXPECT_EQ(w.report(), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ESTADO FROM TRASLADOS_ENC WHERE NUMERO = %1").arg(empty).toUtf8())
                  .toString(),
              QStringLiteral("P"));

    w.dgData->setCurrentIndex(w.grid().index(0, 0));
    clearShown();
    w.cImprimir->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE TIPOTRAN = 'A'") + count("SELECT COUNT(*) FROM MOV03B"), 4);
    drTra_Traslados *r = w.report();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(w.isEnabled());  // until the report closes
    EXPECT_EQ(r->preview()->windowTitle(), QStringLiteral("Traslados Entre Bodegas"));
    const QStringList t = printed(r);
    for (const char *expected : {"DISTRIBUIDORA TRALVIO",
                                 "Traslados entre bodegas",
                                 "NUMERO:",
                                 "16-Mar-2026",
                                 "01 - CENTRAL",
                                 "03 - SUR",
                                 "Codigo",
                                 "Descripcion",
                                 "Medida",
                                 "Cantidad",
                                 "TORNILLO",
                                 "UNIDAD",
                                 "3.00",
                                 "TUERCA",
                                 "CAJA",
                                 "4.00",
                                 "ULTIMA LINEA",
                                 "QUIEN ENTREGA:",
                                 "QUIEN RECIBE:",
                                 "NOMBRE:",
                                 "FIRMA:",
                                 "ana",
                                 "PAGINA 1 DE 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.join(u'|').toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("TORNILLO")), t.indexOf(QStringLiteral("TUERCA")));
    r->Unload();
    EXPECT_TRUE(w.isEnabled());
    // Closing the report queried the list again: the posted one left "P".
    EXPECT_EQ(gridTexts(w.grid(), 0), QStringList({QString::number(empty)}));

    // Reprinting a posted one writes nothing.
    w.tEstado->setCurrentIndex(1);
    w.cConsultar->click();
    ASSERT_EQ(w.grid().rowCount(), 1);
    clearShown();
    w.cImprimir->click();
    EXPECT_TRUE(texts().isEmpty());
    ASSERT_NE(w.report(), nullptr);
    EXPECT_TRUE(printed(w.report()).contains(QStringLiteral("TUERCA")));
    w.report()->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01A") + count("SELECT COUNT(*) FROM MOV03A"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B") + count("SELECT COUNT(*) FROM MOV03B"), 5);  // 4 and the stock line
}

TEST_F(Windows, FromTheMenuNewTransferLinesPostingAndReprintAsPdf)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item enabled
    stock("02", "A1", "8");
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    menu.runEntry(QStringLiteral("mnTra(4)"));
    auto &l = list();
    ASSERT_TRUE(tv::test::waitActive(&l));
    EXPECT_FALSE(menu.isVisible());

    l.cNuevo->click();
    auto &n = newWindow();
    n.cSaleDe->setCurrentIndex(1);
    n.cEntraA->setCurrentIndex(0);
    n.btActualizar->click();
    auto &d = lines();
    ASSERT_TRUE(d.isVisible());
    addLine(d, QStringLiteral("A1"), QStringLiteral("8"));
    addLine(d, QStringLiteral("A2"), QStringLiteral("2.5"));
    clearShown();
    d.btImprimir->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_NE(d.report(), nullptr);
    d.report()->Unload();
    ASSERT_TRUE(l.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B WHERE TIPOTRAN = 'A'") + count("SELECT COUNT(*) FROM MOV01B"), 4);

    l.tEstado->setCurrentIndex(1);
    l.cConsultar->click();
    ASSERT_EQ(l.grid().rowCount(), 1);
    l.cImprimir->click();
    drTra_Traslados *r = l.report();
    ASSERT_NE(r, nullptr);
    const QString pdf = QDir(tdb->folder()).filePath(QStringLiteral("traslado.pdf"));
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("02 - NORTE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A1 +TORNILLO +UNIDAD +8.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QUIEN RECIBE:")));
    r->Unload();
    l.cSalida->click();
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(Windows, ATransferTypedAheadFromTheListReachesEachWindowInTurn)
{
    // Agregar in the list, the new transfer's header walked to Grabar (the
    // target warehouse one down), then twenty lines in the lines window, all
    // typed before the first window has opened.
    stock("01", "A1", "1000");
    auto &l = openList();
    l.cNuevo->setFocus();
    ASSERT_TRUE(l.cNuevo->hasFocus());
    QList<std::pair<int, QString>> keys{enter(), enter(), enter(), {Qt::Key_Down, QString()}, enter(), enter()};
    QList<std::pair<QString, int>> typedLines;
    for (int i = 1; i <= 20; ++i) {
        typedLines.append({i % 2 ? QStringLiteral("A1") : QStringLiteral("A2"), i});
        keys += typed(typedLines.last().first);
        keys.append(enter());
        keys += typed(QString::number(i));
        keys += {enter(), enter()};
    }
    tv::test::typeAhead(l.cNuevo, keys);
    auto &d = lines();
    ASSERT_TRUE(tv::test::waitFor([&] { return !ui::HoldingKeys() && d.isVisible() && d.isActiveWindow(); }));

    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(l.isVisible());
    EXPECT_FALSE(newWindow().isVisible());
    EXPECT_EQ(scalar("SELECT BODEGA_SALIDA || '|' || BODEGA_ENTRADA FROM TRASLADOS_ENC").toString(),
              QStringLiteral("01|02"));
    // Each line stored once, in order, with its article and its quantity.
    EXPECT_EQ(gridTexts(d.grid(), 1).size(), 20);
    QStringList stored;
    for (const auto &[code, qty] : typedLines) stored << code + u'|' + QString::number(qty);
    QStringList found;
    for (int r = 0; r < d.grid().rowCount(); ++r)
        found << d.grid().text(r, 1) + u'|' + QString::number(d.grid().text(r, 4).toDouble(), 'f', 0);
    EXPECT_EQ(found, stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 20);
    EXPECT_TRUE(d.tCodigo->hasFocus());
}
