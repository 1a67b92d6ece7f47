#pragma once
// Receivable windows on a fresh database: a clerk, two clients, two concepts,
// two currencies (the cost currency QTZ), an open March 2026 and a closed
// February in the accounting sibling, and helpers to add types and read
// documents back.
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/dbf/table.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "receivables/documents/ledger.h"
#include "receivables/documents/movselect.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace tv::test {

class ReceivableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::resetContext();
        receivables::ChosenReceivableType() = {};
        auto &c = core::ctx();
        c.MainConnection = db;
        c.SessionUserCode = QStringLiteral("ana");
        c.CostCurrency = QStringLiteral("QTZ");
        exec("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('ana', 'ANA LOPEZ')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('c01', 'ACME')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('c02', 'FERRETERIA KAPPA')");
        exec("INSERT INTO CXC_CONCEPTOS(CODIGO, DESCRIPCION) VALUES('01', 'VENTAS')");
        exec("INSERT INTO CXC_CONCEPTOS(CODIGO, DESCRIPCION) VALUES('02', 'COBROS')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA, SIGNO) VALUES('QTZ', 'QUETZALES', 'Q')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA, SIGNO) VALUES('USD', 'DOLARES', '$')");
        period(QDate(2026, 3, 1), QDate(2026, 3, 31), "A");
        period(QDate(2026, 2, 1), QDate(2026, 2, 28), "C");
    }
    void TearDown() override
    {
        receivables::ChosenReceivableType() = {};
        core::resetContext();
        DbTest::TearDown();
    }

    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    void period(const QDate &from, const QDate &to, const char *state)
    {
        db::Query q(db, QStringLiteral("INSERT INTO VoduroravOru.ContaPeriodosDet (Periodo, Desde, Hasta, Estado) "
                                       "VALUES (1, :d, :h, :e)"));
        q.bind(QStringLiteral(":d"), QDateTime(from, QTime(0, 0)))
            .bind(QStringLiteral(":h"), QDateTime(to, QTime(23, 59)))
            .bind(QStringLiteral(":e"), state)
            .exec();
    }
    /// A receivable type: kind 'C' or 'A', numbering 'A' or 'M', its counter and form.
    void type(const char *code, const char *description, const char *tipo, const char *numbering, int counter = 1,
              int forma = 1, const char *condicion = "M", const char *moneda = "QTZ")
    {
        db::Query q(db,
                    QStringLiteral("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, "
                                   "CORRELATIVO, FORMA, CONDICION, MONEDA) VALUES(:c, :d, :t, :n, :k, :f, :o, :m)"));
        q.bind(QStringLiteral(":c"), code)
            .bind(QStringLiteral(":d"), description)
            .bind(QStringLiteral(":t"), tipo)
            .bind(QStringLiteral(":n"), numbering)
            .bind(QStringLiteral(":k"), counter)
            .bind(QStringLiteral(":f"), forma)
            .bind(QStringLiteral(":o"), condicion)
            .bind(QStringLiteral(":m"), moneda)
            .exec();
    }
    void allow(const char *code, const char *user)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_TRANSACCIONES_USUARIOS(CODIGO, USUARIO) VALUES(:c, :u)"));
        q.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":u"), user).exec();
    }
    qlonglong counter(const char *code)
    {
        db::Query q(db, QStringLiteral("SELECT CORRELATIVO FROM CXC_TRANSACCIONES WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":c"), code).exec();
        return q.next() ? q.integer(QStringLiteral("CORRELATIVO")) : -1;
    }
    /// A stored document, as written by some earlier entry.
    void document(const char *type, int numero, const char *movId, const char *concepto = "01   ")
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR, "
                                       "SALDO, CONCEPTO) VALUES(:id, :t, :n, 'c01', 'C', 10, 10, :con)"));
        q.bind(QStringLiteral(":id"), movId)
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":con"), concepto)
            .exec();
    }
    /// The documents of a type as "MOV_ID|NUMERO", by number.
    QStringList documents(const char *type)
    {
        db::Query q(db,
                    QStringLiteral("SELECT MOV_ID, NUMERO FROM CXC_ENC WHERE CXC_TRANSACCION = :t ORDER BY NUMERO"));
        q.bind(QStringLiteral(":t"), type).exec();
        QStringList out;
        while (q.next()) out << q.text(QStringLiteral("MOV_ID")) + u'|' + q.text(QStringLiteral("NUMERO"));
        return out;
    }
    /// Agency 01 with its tables, its movement headers the current agency's.
    void agency01()
    {
        core::AgencyRow row;
        row.numero = QStringLiteral("01");
        row.nombre = QStringLiteral("CENTRAL");
        row.tables = core::DefaultAgencyTableNames(row.numero);
        core::InsertAgencyRow(db, row);
        core::CreateAgencyTables(db, row.numero);
        core::ctx().AgencyMovHeaderTable = QStringLiteral("MOV01A");
    }
    /// A payment entry window `W` opened for type `code`, active, with no
    /// message recorded yet; it replaces the one `w` held.
    template <class W>
    W &openEntry(std::unique_ptr<W> &w, const char *code, const char *description)
    {
        w.reset();
        receivables::ChosenReceivableType() = {QString::fromLatin1(code), QString::fromLatin1(description),
                                               QStringLiteral("ABONO")};
        w = std::make_unique<W>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        clearShown();
        return *w;
    }
    /// The external accounting tables, empty, in the folder DATA.INI names.
    QString ledgerFolder()
    {
        const QString folder = QDir(tdb->folder()).filePath(QStringLiteral("conta"));
        QDir().mkpath(folder);
        receivables::CreateLedgerTables(folder);
        WriteIniValue(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), folder);
        return folder;
    }
    /// External table `name` of `folder`, open for writing.
    static dbf::Table ledgerTable(const QString &folder, const char *name)
    {
        return dbf::Table::open(dbf::findTable(folder, QString::fromLatin1(name)), dbf::Table::Mode::ReadWrite);
    }
    /// The records of external table `name`, each as its `fields` joined by "|"
    /// (texts right-trimmed, numbers plain, dates "yyyy-MM-dd"), in file order.
    static QStringList ledgerRows(const QString &folder, const char *name, const QStringList &fields)
    {
        QStringList out;
        for (const dbf::Record &r : ledgerTable(folder, name).records()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = r.value(f);
                cells << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    /// The voucher explanations of `folder`: system, module, voucher, text.
    static QStringList ledgerExplanations(const QString &folder)
    {
        return ledgerRows(folder, "CoExplicacionPolizas",
                          {QStringLiteral("sistema_epl"), QStringLiteral("modulo_epl"), QStringLiteral("numpol_epl"),
                           QStringLiteral("razon_epl")});
    }
    static QStringList shown() { return ui::Messages::texts(); }
    static void clearShown() { ui::Messages::clear(); }

    /// Gives `box` the focus and replaces its text by typing (key filters apply).
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

}  // namespace tv::test
