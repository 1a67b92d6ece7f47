/*
 * Records voided numbers one after another until the user declines or no type is left to choose.
 * ResetForm prepares the fields on showing and after each saved row; Save checks the date and the
 * number, fills a VoidedNumber and passes it to SaveVoidedNumber. A failed check or a refused
 * write keeps the window open with what was typed.
 */
#include "receivables/documents/anulados_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/anulados.h"
#include "receivables/documents/entrylayout.h"
#include "receivables/documents/movselect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

frmCXC_Anulados::frmCXC_Anulados() : ui::Form(u"frmCXC_Anulados"_s)
{
    setWindowTitle(u"Ingreso de Operaciones Anuladas"_s);
    tTransac = named(new QComboBox(this), "tTransac");
    tNumero = named(new QLineEdit(this), "tNumero");
    tNumero->setMaxLength(9);  // NUMERO is a whole number column
    tFecha = named(new ui::DateBox(this), "tFecha");
    tMotivo = named(new QLineEdit(this), "tMotivo");
    tMotivo->setMaxLength(100);
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    tNumero->setMaximumWidth(140);
    tFecha->setMaximumWidth(160);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(
        FieldGrid(this, {{"TRANSACCION:", tTransac}, {"NUMERO:", tNumero}, {"FECHA:", tFecha}, {"MOTIVO:", tMotivo}}));
    lay->addLayout(EntryButtons({btActualizar, btRegresar}));
    resize(480, 220);

    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterDigitKey(key); });
    auto *checks = new ui::LeaveChecks(this);
    checks->add(tFecha, [this] { return checkDate(); });

    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_Anulados::Save);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// The close is queued, so it runs from the event loop once the showing has finished, not in the
// middle of it.
void frmCXC_Anulados::onShow()
{
    // A user who may operate no type cannot use the window.
    if (!ResetForm()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The types are read into a local list first: on an error or an empty result the old list, number
// and reason are left alone, and only the date has gone back to today.
bool frmCXC_Anulados::ResetForm()
{
    tFecha->setDate(Clock::today());
    QList<TypeChoice> types;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s,
                                 [&] { types = VoidableReceivableTypes(mainDb(), ctx().SessionUserCode); }))
        return false;
    if (types.isEmpty()) {
        ui::MsgBox(this, u"NO TIENE ACCESO A NINGUNA TRANSACCION"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"ERROR"_s);
        return false;
    }
    tTransac->clear();
    // The code is padded to five characters before the hyphen, so Save can recover it with left(5)
    // and trimmed() whatever its length up to five.
    for (const TypeChoice &t : types) tTransac->addItem(core::PadText(t.codigo, 5, true) + u'-' + t.descripcion);
    tTransac->setCurrentIndex(0);
    tNumero->clear();
    tMotivo->clear();
    return true;
}

bool frmCXC_Anulados::checkDate()
{
    if (tFecha->date().isValid()) return true;
    ui::MsgBox(this, u"INGRESE UNA FECHA VALIDA"_s);
    return false;
}

void frmCXC_Anulados::Save()
{
    // A click does not leave the date box: its check runs here as well.
    if (!checkDate()) {
        tFecha->setFocus();
        return;
    }
    VoidedNumber v;
    v.transaccion = tTransac->currentText().left(5).trimmed();
    v.numero = WholeNumber(tNumero->text());
    // Shows the number as it will be stored: "007" becomes "7", and an empty box becomes "0",
    // which the next test refuses.
    tNumero->setText(QString::number(v.numero));
    if (v.numero <= 0) {
        ui::MsgBox(this, u"INGRESE UN CORRELATIVO CORRECTO"_s, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
        tNumero->setFocus();
        return;
    }
    v.fecha = tFecha->date();
    v.motivo = tMotivo->text();
    v.usuario = ctx().SessionUserCode;
    // Stays false both when the number is refused and when a database error is shown, so one test
    // covers the two.
    bool saved = false;
    core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL DOCUMENTO"_s,
                            [&] { saved = SaveVoidedNumber(mainDb(), v, this); });
    if (!saved) return;
    if (ui::MsgBox(this, u"DESEA INGRESAR OTRO REGISTRO?"_s, ui::Buttons::YesNo, ui::Icon::Question,
                   u"INGRESAR OTRO?"_s)
        == ui::Answer::Yes) {
        // ResetForm reads the types again; when it returns false it has already told the user why,
        // so the window just closes.
        if (ResetForm()) tTransac->setFocus();
        else close();
    } else {
        close();
    }
}

}  // namespace tv::receivables
