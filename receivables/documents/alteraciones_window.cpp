/*
 * Collects one renumbering request and hands it to kavAlteraCorrelativos, which does the checks
 * against the database and the writing. onShow fills the list of transactions and empties the two
 * numbers; Proceder reads the fields back, stops on a zero or unchanged number, asks for
 * confirmation and shows the text it gets. The transaction code travels only inside the list's
 * text, so the way onShow builds an entry and the way Proceder cuts it must stay in step.
 */
#include "receivables/documents/alteraciones_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/alteraciones.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
QLabel *notice(QWidget *parent, const char *name, const QString &text)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setWordWrap(true);
    return l;
}

// Nine digits at most, so a typed number stays below 1,000,000,000; the key filter works on each
// key as it is typed.
QLineEdit *numberBox(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(9);
    e->setMaximumWidth(140);
    ui::InstallKeyFilter(e, [](int &key) { core::FilterDigitKey(key); });
    ui::SelectAllOnFocus(e);
    return e;
}
}  // namespace

frmAlteraciones::frmAlteraciones() : ui::Form(u"frmAlteraciones"_s)
{
    setWindowTitle(u"Alteracione de Correlativos"_s);
    opTransaccion = named(new QRadioButton(u"OPERACIONES DIRECTAS DE SISTEMA"_s, this), "opTransaccion");
    // The tag is what Proceder passes as `tipo`; kavAlteraCorrelativos goes on only with "T".
    opTransaccion->setProperty("tag", u"T"_s);
    opTransaccion->setChecked(true);
    cbTransacciones = named(new QComboBox(this), "cbTransacciones");
    opCxC = named(new QRadioButton(u"OPERACIONES DE CUENTA POR COBRAR:"_s, this), "opCxC");
    opCxC->setProperty("tag", u"C"_s);
    cbCxc_Transacciones = named(new QComboBox(this), "cbCxc_Transacciones");
    // With this button hidden, opTransaccion stays the checked one and Proceder takes the kind
    // "T". The kind "C" would come back as "TIPO DE OPERACION NO VALIDO".
    opCxC->hide();
    cbCxc_Transacciones->hide();
    tActual = numberBox(this, "tActual");
    tNuevo = numberBox(this, "tNuevo");
    cAceptar = named(new QPushButton(u"Proceder"_s, this), "cAceptar");
    cSalida = named(new QPushButton(u"Salir"_s, this), "cSalida");
    lNota1 = notice(this, "lNota1",
                    u"MUY IMPORTANTE: LA OPERACION QUE SE VA A REALIZAR NO TIENE REVERSION, TOME EN CUENTA QUE NO "
                    "PUEDE UTILIZAR CORRELATIVOS YA EXISTENTES Y MUCHO MENOS MAYORES AL CORRELATIVO ACTUAL DE LA "
                    "TRANSACCION.   SI DESEA CORREGIR UN NUMERO IMPRESO A UN NUMERO DE FORMATO DEBE DE HACER ESPACIO "
                    "O ADELATAR EL CORRELATIVO EN EL CATALOG DE DOCUMENTOS PARA QUE EL PROCESO FUNCIONE, TODAS LAS "
                    "TRANSACCIONES AQUI OPERADAS QUEDARAN REGISTRADAS SOBRE SU USUARIO."_s);
    lNota2 = notice(this, "lNota2", u"RECUERDE: \"ESTE PROCESO NO TIENE REVERSION\" "_s);
    lNota3 = notice(this, "lNota3",
                    u"DEBE DE TOMARSE EN CUENTA QUE DESDE EL MOMENTO QUE UN CORRELATIVO IMPRESO POR SISTEMA ES "
                    "ALTERADO O MODIFICADO, TODO AQUEL DOCUMENTO IMPRESO POR EL SISTEMA CON ESTE NUMERO QUEDA "
                    "INVALIDADO POR EL MISMO YA QUE NO HABRA MANERA DE RELACIONARLO CON LA BASE DE DATOS."_s);
    // font() gives no writable access to the label's font, so a copy is changed and set back.
    QFont bold = lNota2->font();
    bold.setBold(true);
    lNota2->setFont(bold);

    auto *g = new QGridLayout;
    g->addWidget(opTransaccion, 0, 0);
    g->addWidget(cbTransacciones, 0, 1);
    g->addWidget(opCxC, 1, 0);
    g->addWidget(cbCxc_Transacciones, 1, 1);
    g->addWidget(new QLabel(u"NUMERO ACTUAL:"_s, this), 2, 0);
    g->addWidget(tActual, 2, 1);
    g->addWidget(new QLabel(u"NUEVO NUMERO:"_s, this), 3, 0);
    g->addWidget(tNuevo, 3, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lNota1);
    lay->addLayout(g);
    lay->addWidget(lNota2);
    lay->addWidget(lNota3);
    lay->addLayout(EntryButtons({cAceptar, cSalida}));
    resize(620, 420);
    setTabOrder(opTransaccion, cbTransacciones);
    setTabOrder(cbTransacciones, tActual);
    setTabOrder(tActual, tNuevo);

    connect(cAceptar, &QPushButton::clicked, this, &frmAlteraciones::Proceder);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
}

void frmAlteraciones::onShow()
{
    // Emptied before the read, so that showing the window again does not repeat the entries and a
    // failed read leaves no old ones.
    cbTransacciones->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [this] {
        // The code fills the first five characters: "FAC" gives "FAC  " and then " - " with the
        // description. Proceder gets "FAC" back with left(5) and trimmed().
        for (const auto &[code, description] : RenumberableTransactions(mainDb()))
            cbTransacciones->addItem(core::PadText(code, 5, true) + u" - "_s + description);
    });
    if (cbTransacciones->count() > 0) cbTransacciones->setCurrentIndex(0);
    tActual->clear();
    tNuevo->clear();
    opTransaccion->setChecked(true);
    opTransaccion->setFocus();
}

void frmAlteraciones::Proceder()
{
    const bool cxc = opCxC->isChecked();
    const QString kind = (cxc ? opCxC : opTransaccion)->property("tag").toString();
    const QString code = (cxc ? cbCxc_Transacciones : cbTransacciones)->currentText().left(5).trimmed();
    // An empty box counts as zero, so the two tests below also catch a number that was not typed.
    const Money actual = core::ParseAmount(tActual->text());
    const Money nuevo = core::ParseAmount(tNuevo->text());
    if (actual == Money()) {
        ui::MsgBox(this, u"ERROR EN NUMERO ACTUAL"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        return;
    }
    if (nuevo == Money()) {
        ui::MsgBox(this, u"ERROR EN NUEVO NUMERO"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        return;
    }
    // Ends without a message, before the question is asked; kavAlteraCorrelativos has its own
    // refusal for equal numbers.
    if (actual == nuevo) return;
    if (ui::MsgBox(this, ctx().SessionUserCode + u", Esta usted seguro de realizar las modificaciones solicitadas?"_s,
                   ui::Buttons::YesNo, ui::Icon::Question, u"PROCEDER?"_s)
        != ui::Answer::Yes)
        return;
    // Filled inside the call below. On a database error the user has already been told and the
    // text is still empty, hence the return before the last message box.
    QString mensaje;
    if (!core::RunShowingDbError(this, u"NO SE PUDO MODIFICAR EL NUMERO DEL DOCUMENTO"_s, [&] {
            mensaje = kavAlteraCorrelativos(mainDb(), kind, actual.integerPart(), nuevo.integerPart(), code,
                                            ctx().SessionUserCode);
        }))
        return;
    // Success and refusal arrive as the same plain text, so both get the same box. The window
    // stays open with the numbers as typed, ready for a correction.
    ui::MsgBox(this, mensaje, ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace tv::receivables
