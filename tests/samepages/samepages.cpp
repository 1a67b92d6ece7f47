// Every report of one office, printed on the engine the test database is on,
// written out page by page so that the same run on another engine (or on a
// server of another default collation) can be compared with it cell by cell
// (tools/same-pages.sh runs it on each and compares them).
//
// The office: the demo data with a small generated data set on top, whose
// clients, suppliers, sellers and articles carry names as an office keeps
// them (mixed case, accents, Ñ, the same name twice) and some of whose
// charges have no due date. Each report window prints with the criteria it
// opens with; a window with a range by names prints it again from A to Z.
//
// TRALVIO_SAMEPAGES_OUT names the folder the pages go to (one file per
// report: its messages, then "page<TAB>cell" lines in reading order).
#include "catalogs/partners/catalogos.h"
#include "core/agencychoice.h"
#include "core/codecombo.h"
#include "core/mainmenu.h"
#include "core/menucommands.h"
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/windownames.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/reports/report.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"
#include "tests/windows/subsystems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextStream>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {

// Names as an office keeps them, given in turn to the clients, suppliers,
// sellers and articles.
const QStringList kOfficeNames = {u"alvarez"_s, u"Alvarez"_s, u"ALVAREZ"_s, u"ÁLVAREZ"_s, u"álvarez"_s, u"ÑANDUTI"_s,
                                  u"ñandutí"_s, u"NUÑEZ"_s,   u"Núñez"_s,   u"OSCAR"_s,   u"ÓSCAR"_s,   u"óscar"_s,
                                  u"Ángel"_s,   u"ángel"_s,   u"éxito"_s,   u"ÉXITO"_s,   u"Ómnibus"_s, u"zeta"_s,
                                  u"Zapata"_s,  u"OSCAR"_s,   u"alvarez"_s, u"Ñoño"_s,    u"nuñez"_s,   u"Nunez"_s,
                                  u"ÑANDUTI"_s, u"Óscar"_s};

void rename(const db::Database &db, const QString &table, const QString &column, const QString &key)
{
    // The rows in the order of their codes' characters, whatever the server's
    // collation, so that each engine gives each row the same name.
    QStringList keys;
    {
        db::Query q(db, u"SELECT %1 FROM %2"_s.arg(key, table));
        q.exec();
        while (q.next()) keys << q.value(0).toString();
    }
    keys.sort();
    for (int i = 0; i < keys.size(); ++i) {
        // The first rows take the office's names as they are, the next ones
        // with their codes after them; past twice the list, every other row
        // keeps the name it was generated with.
        if (i >= 2 * kOfficeNames.size() && i % 2) continue;
        QString name = kOfficeNames[i % kOfficeNames.size()];
        if (i >= kOfficeNames.size()) name += u' ' + keys[i].trimmed();
        db.prepare(u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(table, column, key)).add(name).add(keys[i]).exec();
    }
}

void fillOffice(const db::Database &db)
{
    core::FillDemoData(db);
    core::DatagenSizes s;
    s.articles = 80;
    s.clients = 120;
    s.movementLines = 1500;
    s.receivableDocuments = 600;
    s.batch = 5000;
    core::GenerateLargeData(db, s);
    db::Transaction tx(db);
    rename(db, u"CLIENTES"_s, u"NOMBRE"_s, u"CODIGO"_s);
    rename(db, u"PROVEEDORES"_s, u"NOMBRE"_s, u"CODIGO"_s);
    rename(db, u"VENDEDORES"_s, u"NOMBRE"_s, u"CODIGO"_s);
    rename(db, u"ARTICULOS"_s, u"DESCRIPCION"_s, u"CODIGO"_s);
    // One charge in seven has no due date.
    db.exec(u"UPDATE CXC_ENC SET VENCE = NULL WHERE TIPO = 'C' AND NUMERO % 7 = 3"_s);
    tx.commit();
}

QString cellText(const QString &text)
{
    QString t = text;
    return t.replace(u'\n', u"\\n"_s).replace(u'\t', u' ');
}

class SamePages : public test::WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        fillOffice(db);
        core::LoadAgency(core::ctx(), db, u"01"_s);
        core::ctx().SessionUserCode = u"admin"_s;
        test::RegisterEverySubsystem();
        ui::Messages::startRecording();
        // Every report is laid out whole before its preview shows.
        reports::layoutPace().firstMs = 3600 * 1000;
    }
};

// What the clerk fills in before printing, where a window's opening criteria
// select nothing: whole ranges of dates, the busiest client and article.
struct Office {
    QString client, article, seller = u"V01"_s, firstArticle, lastArticle;
};
const QDate kSince(2024, 1, 1);

template <class T>
T *field(ui::Form *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}
void setDates(ui::Form *w, const char *from, const char *to)
{
    if (auto *d = field<QDateEdit>(w, from)) d->setDate(kSince);
    if (auto *d = field<QDateEdit>(w, to)) d->setDate(Clock::today());
}
void typeCode(ui::Form *w, const char *name, const QString &code)
{
    if (auto *e = field<QLineEdit>(w, name)) {
        e->setText(code);
        Q_EMIT e->editingFinished();
    }
}
void fillCriteria(const QString &name, ui::Form *w, const Office &o)
{
    if (name == u"frCxc_MovTip"_s || name == u"frmComix"_s || name == u"frmEstados"_s) setDates(w, "mDel", "mAl");
    if (name == u"frmMovArt"_s || name == u"frmMovDia"_s) setDates(w, "cDel", "cAl");
    if (name == u"frmDetRec"_s) setDates(w, "FechaDel", "FechaAl");
    if (name == u"frmComix"_s || name == u"frmCorteVentas1"_s) typeCode(w, "mCodigo", o.seller);
    if (name == u"frmEstados"_s) typeCode(w, "mCodigo", o.client);
    if (name == u"frmDetRec"_s) typeCode(w, "mCliente", o.client);
    if (name == u"frmMovArt"_s) typeCode(w, "mCodigo", o.article);
    if (name == u"frmCXC_PorAplicar"_s)
        for (const char *kind : {"chkRecibos", "chkNC"}) field<QCheckBox>(w, kind)->setChecked(true);
    if (name == u"frmCXC_RelacionCV"_s) {
        field<QComboBox>(w, "cbMes")->setCurrentIndex(Clock::today().month() - 1);
        field<QLineEdit>(w, "tAno")->setText(QString::number(Clock::today().year()));
        field<QPushButton>(w, "cAdd")->click();
    }
    if (name == u"frmCoCaja"_s) {
        // The last day with a cash document of the type the window opens with.
        const QString type = field<QComboBox>(w, "cDocs")->currentText().left(3);
        db::Query q =
            core::mainDb().prepare(u"SELECT MAX(FECHA) AS DIA FROM %1 WHERE TRANSACCION = ? AND CONTCRED = 1"_s.arg(
                db::checkedIdentifier(core::ctx().AgencyMovHeaderTable)));
        q.add(type).exec();
        if (q.next()) field<QDateEdit>(w, "mFecha")->setDate(q.dateTime(u"DIA"_s).date());
    }
    if (name == u"frCxc_MovTip"_s) {
        // The charges of the generated data.
        auto *type = field<core::CodeCombo>(w, "Cxc_Transaccion");
        for (int i = 0; i < type->count(); ++i)
            if (type->key(i).trimmed() == u"ND"_s) type->setCurrentIndex(i);
        type->Tag = type->currentKey();
    }
    if (name == u"frmMovDia"_s) {
        field<QLineEdit>(w, "cCodDel")->setText(o.firstArticle);
        field<QLineEdit>(w, "cCodAl")->setText(o.lastArticle);
    }
    if (name == u"frmCXC_ChequesPost2"_s) field<QPushButton>(w, "cBuscar")->click();
}

void hideAll()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->hide();
}

bool previewShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<reports::PreviewWindow *>(top) && top->isVisible()) return true;
    return false;
}

// The previews open now, each closed after its pages are written to `out`.
int takePreviews(QTextStream &out)
{
    int shown = 0;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *p = qobject_cast<reports::PreviewWindow *>(top);
        if (!p || !p->isVisible() || !p->output()) continue;
        const auto doc = p->output()->document();
        out << "#preview " << ++shown << " " << p->windowTitle() << " pages " << doc.pages.size() << "\n";
        for (size_t i = 0; i < doc.pages.size(); ++i)
            for (const QString &cell : doc.pages[i].textLines()) out << (i + 1) << '\t' << cellText(cell) << '\n';
        p->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

// Prints with what the window shows now; the pages and messages go to `file`.
void printTo(QPushButton *print, const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&f);
    ui::Messages::clear();
    print->click();
    // A report may start from a timer tick after the click (the movements
    // in detail wait three seconds).
    for (int i = 0; i < 80 && !previewShown() && ui::Messages::texts().isEmpty(); ++i) QTest::qWait(50);
    QTest::qWait(50);
    for (const QString &m : ui::Messages::texts()) out << "#message " << cellText(m) << '\n';
    takePreviews(out);
}

// Prints `w` with its criteria as they open, filled in where they select
// nothing, to `label`.txt; a range by names prints again from A to Z to
// `label`-A-Z.txt. False when `w` is no report's criteria window.
bool printWindow(const QString &name, ui::Form *w, const Office &office, const QString &folder, const QString &label)
{
    auto *print = field<QPushButton>(w, "btImprimir");
    auto *back = w->findChild<QPushButton *>(u"btRegresar"_s);
    const bool catalogue = name == u"frmCatalogos"_s;
    if (!print || !(catalogue || (back && back->text() == u"Salida"_s))) return false;
    const QString file = QDir(folder).filePath(label + u".txt"_s),
                  byNames = QDir(folder).filePath(label + u"-A-Z.txt"_s);
    if (catalogue) partners::SetCurrentCatalogRange(partners::CatalogRange::All);
    w->show();
    QCoreApplication::processEvents();
    if (w->isVisible()) fillCriteria(name, w, office);
    if (w->isVisible() && print->isEnabled()) printTo(print, file);
    // A range by names, from A to Z: the catalogues compare whole names, so
    // their last is a name after every name under Z; the aging's range is by
    // initials.
    if (catalogue && w->isVisible()) {
        field<QPushButton>(w, "btDesc")->click();
        field<QLineEdit>(w, "tDelD")->setText(u"A"_s);
        field<QLineEdit>(w, "tAlD")->setText(u"ZZZZZZZZZZ"_s);
        printTo(print, byNames);
    }
    auto *alphabetic = field<QRadioButton>(w, "opAlfa");
    if (alphabetic && w->isVisible()) {
        alphabetic->setChecked(true);
        field<QLineEdit>(w, "nInicial")->setText(u"A"_s);
        field<QLineEdit>(w, "nFinal")->setText(u"Z"_s);
        printTo(print, byNames);
    }
    hideAll();
    ui::Messages::clear();
    return true;
}

}  // namespace

TEST_F(SamePages, EveryReportWritesItsPages)
{
    const QString folder = qEnvironmentVariable("TRALVIO_SAMEPAGES_OUT");
    if (folder.isEmpty()) GTEST_SKIP() << "TRALVIO_SAMEPAGES_OUT names no folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    Office office;
    office.client = db.scalar(u"SELECT CLIENTE FROM CXC_ENC GROUP BY CLIENTE ORDER BY COUNT(*) DESC, CLIENTE"_s)
                        .toString()
                        .trimmed();
    const QString lines = db::checkedIdentifier(core::ctx().AgencyMovLineTable);
    office.article = db.scalar(u"SELECT CODIGO FROM %1 GROUP BY CODIGO ORDER BY COUNT(*) DESC, CODIGO"_s.arg(lines))
                         .toString()
                         .trimmed();
    office.firstArticle = db.scalar(u"SELECT MIN(CODIGO) FROM ARTICULOS"_s).toString().trimmed();
    office.lastArticle = db.scalar(u"SELECT MAX(CODIGO) FROM ARTICULOS"_s).toString().trimmed();
    // Each window as its menu entries open it (an entry may hand it a kind
    // of report), then the windows no entry opens.
    QSet<QString> opened;
    for (const core::MenuCommand &cmd : core::MenuCommands()) {
        if (cmd.act != core::MenuAct::Open) continue;
        const QString target = QString::fromUtf8(cmd.target), item = QString::fromUtf8(cmd.item);
        ui::Form *w = core::RegisteredWindow(target);
        if (!w) continue;
        const qsizetype open = item.indexOf(u'(');
        const int index = open < 0 ? 0 : item.mid(open + 1).chopped(1).toInt();
        if (cmd.handOver) cmd.handOver(core::ctx(), index);
        if (printWindow(target, w, office, folder, item + u"-"_s + target)) opened.insert(target);
    }
    for (const QString &name : core::RegisteredWindowNames())
        if (!opened.contains(name))
            if (ui::Form *w = core::RegisteredWindow(name)) printWindow(name, w, office, folder, name);
}
