/*
 * Runs a small cycle around the number field: Enter looks the slip up, fills the labels and moves
 * the focus to the Anular button; that button asks for confirmation, reverses the slip and returns
 * the focus to the number. The slip found is not kept in any member, so the lookup and the
 * reversal each parse the number field afresh. Database work goes through a helper that shows an
 * error and answers false.
 */
#include "receivables/deposits/reversal_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/reversal.h"
#include "receivables/documents/entrylayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using core::mainDb;
using receivables::ValueRow;
using ui::named;

// The labels and buttons made here are held as plain pointers; Qt's parent ownership frees them
// with the form.
frmCXC_DepositosRev::frmCXC_DepositosRev() : ui::Form(u"frmCXC_DepositosRev"_s)
{
    setWindowTitle(u"Reversion de Depositos"_s);
    Numero = named(new QLineEdit(this), "Numero");
    Numero->setMaxLength(15);
    Numero->setAlignment(Qt::AlignRight);
    Numero->setMaximumWidth(160);
    ui::InstallKeyFilter(Numero, [](int &key) { core::FilterDigitKey(key); });
    ui::SelectAllOnFocus(Numero);
    ui::OnKey(Numero, Qt::Key_Return, [this] { Lookup(); });

    auto *frame = new QGroupBox(this);
    auto *g = new QGridLayout(frame);
    lBanco = ValueRow(g, "BANCO:", "lBanco");
    lCuenta = ValueRow(g, "CUENTA:", "lCuenta");
    lBoleta = ValueRow(g, "BOLETA:", "lBoleta");
    lFecha = ValueRow(g, "FECHA:", "lFecha");
    lFecha_Op = ValueRow(g, "FECHA OP.:", "lFecha_Op");
    lUsuario = ValueRow(g, "USUARIO:", "lUsuario");
    lEstado = ValueRow(g, "ESTADO:", "lEstado");

    btAnular = named(new QPushButton(u"Anular"_s, this), "btAnular");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    // Lookup leaves the focus on this button, so a second Enter goes back to the number for the
    // next slip instead of starting a reversal.
    ui::OnKey(btAnular, Qt::Key_Return, [this] { Numero->setFocus(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"NUMERO INTERNO:"_s, this));
    top->addWidget(Numero);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btAnular);
    buttons->addWidget(btRegresar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(frame);
    lay->addLayout(buttons);
    resize(460, 340);

    connect(btAnular, &QPushButton::clicked, this, &frmCXC_DepositosRev::Anular);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// A window shown again starts empty, without the number or slip of its last use.
void frmCXC_DepositosRev::onShow()
{
    Numero->clear();
    clearLabels();
}

void frmCXC_DepositosRev::clearLabels()
{
    for (QLabel *l : {lBanco, lCuenta, lBoleta, lFecha, lFecha_Op, lUsuario, lEstado}) l->clear();
}

void frmCXC_DepositosRev::Lookup()
{
    // Cleared before anything can fail, so a zero number, a database error or an unknown slip
    // never leaves the previous slip's data on screen.
    clearLabels();
    const qlonglong numero = core::ParseAmount(Numero->text()).integerPart();
    if (numero == 0) {
        ui::MsgBox(this, u"INGRESE UN NUMERO VALIDO"_s, ui::Buttons::OkCancel, ui::Icon::Information, u"ERROR"_s);
        return;
    }
    // Filled by the lambda through its reference. After a database error the function has already
    // returned, so an empty value further down means only that no slip has the number.
    std::optional<SlipToReverse> slip;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL DEPOSITO"_s,
                                 [&] { slip = kavGetDepositosZ(mainDb(), numero); }))
        return;
    if (!slip) {
        ui::MsgBox(this, u"NUMERO DE DEPOSITO NO ENCONTRADO"_s);
        return;
    }
    lBanco->setText(slip->Banco);
    lCuenta->setText(slip->Cuenta);
    lBoleta->setText(slip->Boleta);
    lFecha->setText(fmt::FormatDateTime(slip->Fecha, u"dd-MMM-yyyy"_s));
    lUsuario->setText(slip->Usuario);
    lEstado->setText(slip->Estado);
    lFecha_Op->setText(fmt::FormatDateTime(slip->FECHA_OP, u"dd-MMM-yyyy  HH:MM:SS AMPM"_s));
    // Reached only when a slip was found; the other outcomes return earlier and do not move the
    // focus to the button.
    btAnular->setFocus();
}

void frmCXC_DepositosRev::Anular()
{
    if (ui::MsgBox(this, u"DESEA REVERSAR EL DEPOSITO"_s, ui::Buttons::YesNo, ui::Icon::Question, u"REVERSAR?"_s)
        == ui::Answer::Yes) {
        // The number typed now, whatever slip the labels show.
        const qlonglong numero = core::ParseAmount(Numero->text()).integerPart();
        // Keeps two failures apart: a database error is shown by the helper and skips this block,
        // while a completed call that leaves it false means there was no such slip. Labels are
        // cleared only after a real reversal.
        bool reversed = false;
        if (core::RunShowingDbError(this, u"NO SE PUDO REVERSAR EL DEPOSITO"_s,
                                    [&] { reversed = kavGetDepositos1(mainDb(), numero, ctx().SessionUserCode); })) {
            if (reversed) {
                ui::MsgBox(this, u"DEPOSITO REVERSADO"_s, ui::Buttons::Ok, ui::Icon::Information, u"INFO"_s);
                clearLabels();
            } else {
                ui::MsgBox(this, u"NUMERO DE DEPOSITO NO ENCONTRADO"_s);
            }
        }
    }
    // Runs on every path, including a "No" to the question, so the user can type the next number
    // at once.
    Numero->setFocus();
}

}  // namespace tv::deposits
