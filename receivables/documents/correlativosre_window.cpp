/*
 * Lets the user choose dates, type, currency and kind of list, and prints the matching document
 * numbers. Showing the window refills its lists and default dates; printing copies the choices
 * into a new report, runs it and shows it. The codes travel inside the text of the list entries,
 * so building an entry and cutting the code out again must agree on the width. While the report is
 * open this window stays disabled, and the report's end enables it.
 */
#include "receivables/documents/correlativosre_window.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

frmCXC_CorrelativosRe::frmCXC_CorrelativosRe() : ui::Form(u"frmCXC_CorrelativosRe"_s)
{
    setWindowTitle(u"Reporte de Correlativos"_s);
    fInicial = named(new ui::DatePicker(this), "fInicial");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    cbTran = named(new QComboBox(this), "cbTran");
    cbMoneda = named(new QComboBox(this), "cbMoneda");
    cbTipo = named(new QComboBox(this), "cbTipo");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(FieldGrid(this, {{"FECHA INICIAL:", fInicial},
                                    {"FECHA FINAL:", fFinal},
                                    {"TRANSACCION:", cbTran},
                                    {"MONEDA:", cbMoneda},
                                    {"TIPO:", cbTipo}}));
    lay->addLayout(EntryButtons({btImprimir, btRegresar}));
    resize(480, 260);

    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_CorrelativosRe::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// Runs at each showing, so earlier choices are lost: the dates go back to the first of the current
// month and today, and the lists are cleared before refilling, or their entries would double.
void frmCXC_CorrelativosRe::onShow()
{
    const QDate today = Clock::today();
    fInicial->setDate(QDate(today.year(), today.month(), 1));
    fFinal->setDate(today);
    cbTran->clear();
    cbMoneda->clear();
    cbTipo->clear();
    // The "all" entries go in ahead of the table rows, so index 0, selected at the end, means
    // everything whatever the tables hold.
    cbTran->addItem(CodeEntry(u"***"_s, u"TODAS LAS TRANSACCIONES"_s));
    cbMoneda->addItem(CodeEntry(u"**"_s, u"TODAS LAS MONEDAS"_s));
    cbTipo->addItems({u"A - SOLO FALTANTES"_s, u"B - SOLO EXISTENTES"_s, u"C - CORRELATIVO COMPLETO"_s});
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LISTAS"_s, [this] {
        db::Query t(mainDb(), u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES ORDER BY "_s
                                  + db::spanish(u"DESCRIPCION"_s) + u", CODIGO"_s);
        t.exec();
        while (t.next()) cbTran->addItem(CodeEntry(t.text(u"CODIGO"_s), t.text(u"DESCRIPCION"_s)));
        db::Query m(mainDb(), u"SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY CODIGO"_s);
        m.exec();
        while (m.next()) cbMoneda->addItem(CodeEntry(m.text(u"CODIGO"_s), m.text(u"MONEDA"_s)));
    });
    for (QComboBox *c : {cbTran, cbMoneda, cbTipo}) c->setCurrentIndex(0);
}

void frmCXC_CorrelativosRe::Imprimir()
{
    const QDate from = fInicial->date(), to = fFinal->date();
    // CodeEntry pads the code to five characters, so the first five, trimmed, give it back: the
    // entry for all types yields "***". The kind of list needs only its first letter.
    const QString transaccion = cbTran->currentText().left(5).trimmed();
    const QString moneda = cbMoneda->currentText().left(5).trimmed();
    const QString tipo = cbTipo->currentText().left(1);

    auto *r = new drCXC_CorrelativosRe(this);
    const db::Database db = mainDb();
    // The source captures copies of the choices instead of reading the boxes, so the rows depend
    // on what was chosen when the button was pressed.
    r->dcRepo.setSource([db, from, to, transaccion, moneda, tipo] {
        return kavListaCorrelativos(db, from, to, transaccion, moneda, tipo);
    });
    r->Controls(u"NomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTransaccion"_s).caption = cbTran->currentText();
    r->Controls(u"lFechas"_s).caption = u"DEL: "_s + fmt::FormatDate(from) + u"  AL: "_s + fmt::FormatDate(to);
    r->Controls(u"lMoneda"_s).caption = u"MONEDA: "_s + cbMoneda->currentText();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // The window is still enabled at this point, so after a failed run the user can change the
    // choices and print again; the unused report is deleted here.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [r] { r->Run(); })) {
        delete r;
        return;
    }
    setEnabled(false);
    report_ = r;
    r->Show();
}

}  // namespace tv::receivables
