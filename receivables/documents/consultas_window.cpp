/*
 * Lets the user choose a transaction type, type a number and see that document. onShow empties the
 * window and refills the type box. Consultar checks the input, asks kavConsultasCC for option A
 * and, only when the document exists, goes on to B and C for the two lists. It calls ClearDisplay
 * before its checks, so a refused inquiry leaves the display empty instead of showing the previous
 * document.
 */
#include "receivables/documents/consultas_window.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/consultas.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::mainDb;
using ui::named;

namespace {
const QString kAmount = u"##,##0.00"_s;
const QString kDate = u"dd-MMM-yyyy"_s;

// Column widths are given in twips, as the old list views had them.
QTreeWidget *listView(QWidget *parent, const char *name, std::initializer_list<std::pair<const char *, int>> columns,
                      std::initializer_list<int> rightAligned)
{
    auto *lv = named(new QTreeWidget(parent), name);
    lv->setRootIsDecorated(false);
    lv->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const auto &c : columns) captions << QString::fromLatin1(c.first);
    lv->setHeaderLabels(captions);
    int i = 0;
    // Fifteen twips make one pixel at 96 dots per inch, so a width of 3000 becomes 200 pixels and
    // 1440 becomes 96.
    for (const auto &c : columns) lv->setColumnWidth(i++, c.second / 15);
    // This aligns the captions only. The cells are aligned row by row in addRow, which must be
    // given the same column numbers.
    for (int column : rightAligned) lv->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return lv;
}

void addRow(QTreeWidget *lv, const QStringList &cells, std::initializer_list<int> rightAligned)
{
    // Building the item with the list as its parent appends it as the last row and makes the list
    // its owner, so clear() deletes it.
    auto *item = new QTreeWidgetItem(lv, cells);
    for (int column : rightAligned) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}
}  // namespace

frmCXC_Consultas::frmCXC_Consultas() : ui::Form(u"frmCXC_Consultas"_s)
{
    setWindowTitle(u"Consulta de Documentos"_s);
    cbTran = named(new QComboBox(this), "cbTran");
    NUMERO = named(new QLineEdit(this), "NUMERO");
    // Nine characters at most, so the largest number is 999999999, well within a qlonglong.
    NUMERO->setMaxLength(9);
    NUMERO->setMaximumWidth(140);
    // The filter works on typed keys; Consultar still parses and tests the whole text.
    ui::InstallKeyFilter(NUMERO, [](int &key) { core::FilterDigitKey(key); });
    ui::SelectAllOnFocus(NUMERO);
    cConsultar = named(new QPushButton(u"Consultar"_s, this), "cConsultar");
    cSalida = named(new QPushButton(u"Salida"_s, this), "cSalida");

    TabDoc = named(new QTabWidget(this), "TabDoc");
    auto *general = new QWidget(TabDoc);
    auto *g = new QGridLayout(general);
    lFecha = ValueRow(g, "FECHA:", "lFecha");
    lCliente = ValueRow(g, "CLIENTE:", "lCliente");
    lValor = ValueRow(g, "VALOR:", "lValor");
    lAbonos = ValueRow(g, "ABONOS:", "lAbonos");
    lSaldo = ValueRow(g, "SALDO:", "lSaldo");
    lPostFe = ValueRow(g, "PROVISIONES:", "lPostFe");
    lUsuario = ValueRow(g, "USUARIO:", "lUsuario");
    lFecha_Op = ValueRow(g, "FECHA OP.:", "lFecha_Op");
    for (QLabel *l : {lValor, lAbonos, lSaldo, lPostFe}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row after the last value takes all the spare height, which keeps the values together at
    // the top of the tab.
    g->setRowStretch(g->rowCount(), 1);
    TabDoc->addTab(general, u"Datos Generales"_s);
    // The right-aligned columns are counted from 0, so 3 is "Valor". Consultar repeats these
    // numbers and this column order when it adds rows.
    lvAbonados = listView(TabDoc, "lvAbonados",
                          {{"Transaccion", 3000}, {"Numero", 1200}, {"Fecha", 1200}, {"Valor", 1200}}, {3});
    TabDoc->addTab(lvAbonados, u"Documentos Abonados"_s);
    lvPagos =
        listView(TabDoc, "lvPagos",
                 {{"Tipo", 1500}, {"Banco", 1500}, {"Numero", 1500}, {"Valor", 1200}, {"Deposito", 1440}}, {3, 4});
    TabDoc->addTab(lvPagos, u"Desgloce de Pagos"_s);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(FieldGrid(this, {{"TRANSACCION:", cbTran}, {"NUMERO:", NUMERO}}));
    lay->addWidget(TabDoc, 1);
    lay->addLayout(EntryButtons({cConsultar, cSalida}));
    resize(640, 440);

    connect(cConsultar, &QPushButton::clicked, this, &frmCXC_Consultas::Consultar);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
}

void frmCXC_Consultas::onShow()
{
    ClearDisplay();
    NUMERO->clear();
    // Emptied before the read, so showing the window again does not list the types twice. If the
    // read fails before its first row, the box stays empty and Consultar refuses to go on.
    cbTran->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [this] {
        // CODIGO settles the order of types that share a description.
        db::Query q(mainDb(), u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES ORDER BY "_s
                                  + db::spanish(u"DESCRIPCION"_s) + u", CODIGO"_s);
        q.exec();
        while (q.next()) cbTran->addItem(CodeEntry(q.text(u"CODIGO"_s), q.text(u"DESCRIPCION"_s)));
    });
    if (cbTran->count() > 0) cbTran->setCurrentIndex(0);
}

void frmCXC_Consultas::ClearDisplay()
{
    for (QLabel *l : {lFecha, lCliente, lValor, lAbonos, lSaldo, lPostFe, lUsuario, lFecha_Op}) l->clear();
    lvAbonados->clear();
    lvPagos->clear();
    TabDoc->setCurrentIndex(0);
}

void frmCXC_Consultas::Consultar()
{
    ClearDisplay();
    if (cbTran->currentText().trimmed().isEmpty()) {
        ui::MsgBox(this, u"DEBE SELECCIONAR UNA TRANSACCION"_s, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
        return;
    }
    const Money number = core::ParseAmount(NUMERO->text());
    // Money() is zero, so a number that parses to 0 is refused before any read.
    if (number == Money()) {
        ui::MsgBox(this, u"DEBE INGRESAR UN NUMERO VALIDO"_s, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
        return;
    }
    // This relies on CodeEntry putting the code in the first five characters of the entry.
    // Trimming drops the blanks after a shorter code: an entry that begins with "FC   " gives
    // "FC".
    const QString code = cbTran->currentText().left(5).trimmed();
    const qlonglong numero = number.integerPart();
    // The three reads share one guard, so an error in one of them skips the rest: the labels
    // already filled stay, and the lists not yet reached remain empty.
    core::RunShowingDbError(this, u"NO SE PUDO CONSULTAR EL DOCUMENTO"_s, [&] {
        const db::Database &db = mainDb();
        const reports::RowSet head = kavConsultasCC(db, u"A"_s, code, numero);
        if (head.value(0, u"ERROR"_s).toInt() == 1) {
            ui::MsgBox(this, head.value(0, u"MENSAJE"_s).toString(), ui::Buttons::Ok, ui::Icon::Information,
                       u"ERROR"_s);
            return;
        }
        auto v = [&](const char *column) { return head.value(0, QString::fromLatin1(column)); };
        lFecha->setText(fmt::FormatValue(v("Fecha"), kDate));
        // A client without a row in CLIENTES has a null name, which leaves the code followed by "
        // - " and nothing more.
        lCliente->setText(v("Cliente").toString() + u" - "_s + v("Nombre").toString());
        lValor->setText(fmt::FormatValue(v("Valor"), kAmount));
        lAbonos->setText(fmt::FormatValue(v("Abono"), kAmount));
        lSaldo->setText(fmt::FormatValue(v("Saldo"), kAmount));
        lPostFe->setText(fmt::FormatValue(v("PROVISION"), kAmount));
        lUsuario->setText(v("Usuario").toString());
        lFecha_Op->setText(fmt::FormatValue(v("FECHA_INGRESO"), u"dd-MMM-yyyy  HH:MM:SS AMPM"_s));

        // These rows also carry IDTABLA, which gives them their order and is not shown.
        const reports::RowSet paid = kavConsultasCC(db, u"B"_s, code, numero);
        for (int r = 0; r < paid.rowCount(); ++r)
            addRow(lvAbonados,
                   {paid.value(r, u"TRANSACCION"_s).toString() + u'-' + paid.value(r, u"DESCRIPCION"_s).toString(),
                    paid.value(r, u"NUMERO"_s).toString(), fmt::FormatValue(paid.value(r, u"FECHA"_s), kDate),
                    fmt::FormatValue(paid.value(r, u"VALOR"_s), kAmount)},
                   {3});
        // Option C turns a Null deposit number into 0, so such a payment shows 0 in the last
        // column.
        const reports::RowSet means = kavConsultasCC(db, u"C"_s, code, numero);
        for (int r = 0; r < means.rowCount(); ++r)
            addRow(lvPagos,
                   {means.value(r, u"TIPO"_s).toString(), means.value(r, u"BANCO"_s).toString(),
                    means.value(r, u"NUMERO_EX"_s).toString(), fmt::FormatValue(means.value(r, u"VALOR"_s), kAmount),
                    means.value(r, u"NUMERO_DEPOSITO"_s).toString()},
                   {3, 4});
    });
    // The return for a missing document leaves only the lambda, so the focus comes back to the
    // number in that case as well, ready for another try.
    NUMERO->setFocus();
}

}  // namespace tv::receivables
