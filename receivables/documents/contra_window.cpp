/*
 * Takes a password number, its two dates and a client, lists the client's eligible charges with
 * check boxes, and stamps the ticked ones. Each box has its check registered in checks_, and Save
 * runs the checks again, collecting their verdict in the shared valid_. listLoaded_ tells Save
 * whether the list must be read first, and listClient_ keeps the client whose charges are on
 * screen, which is the one that gets stamped. After a successful save the window is cleared for
 * the next password.
 */
#include "receivables/documents/contra_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/contra.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::mainDb;
using ui::named;

namespace {
constexpr int kClientSearch = 30;
const QString kAmount = QStringLiteral("##,##0.00");

void refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
}
}  // namespace

frmCXC_Contra::frmCXC_Contra() : ui::Form(QStringLiteral("frmCXC_Contra"))
{
    setWindowTitle(QStringLiteral("Ingreso de Contraseñas de Pago"));
    lTitulo = TitleLine(this, "lTitulo", QStringLiteral("CONTRASEÑAS DE COBRO"));
    tNumero = named(new QLineEdit(this), "tNumero");
    ui::LimitTyping(tNumero, 10);
    tFecha = named(new DateBox(this), "tFecha");
    tCobro = named(new DateBox(this), "tCobro");
    tCliente = named(new QLineEdit(this), "tCliente");
    ui::LimitTyping(tCliente, 5);
    tNomclie = named(new QLineEdit(this), "tNomclie");
    tNomclie->setReadOnly(true);
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("TRAN."), QStringLiteral("NUMERO"),
                             QStringLiteral("FECHA"), QStringLiteral("VALOR"), QStringLiteral("SALDO")});
    lvData->setColumnWidth(0, 110);
    lvData->setColumnWidth(1, 160);
    tTotal = named(new QLineEdit(this), "tTotal");
    tTotal->setReadOnly(true);
    tTotal->setAlignment(Qt::AlignRight);
    btActualizar = named(new QPushButton(QStringLiteral("Grabar"), this), "btActualizar");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");
    tNumero->setMaximumWidth(140);
    tCliente->setMaximumWidth(90);

    QGridLayout *g = FieldGrid(this, {{"NUMERO:", tNumero},
                                      {"FECHA EMISION:", tFecha},
                                      {"FECHA COBRO:", tCobro},
                                      {"CLIENTE:", tCliente},
                                      {"NOMBRE CLIENTE:", tNomclie}});
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("TOTAL: "), this));
    totals->addWidget(tTotal);
    QHBoxLayout *buttons = EntryButtons({btActualizar, btImprimir, btRegresar});
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lTitulo);
    lay->addLayout(g);
    lay->addWidget(new QLabel(QStringLiteral("SELECCIONE LOS DOCUMENTOS INCLUIDOS EN ESTA CONTRASEÑA"), this));
    lay->addWidget(lvData, 1);
    lay->addLayout(totals);
    lay->addLayout(buttons);
    resize(680, 560);

    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterNumericKey(key); });
    ui::SelectAllOnFocus(tCliente);
    ui::OnKey(tCliente, Qt::Key_F1, [this] { SearchClient(); });
    // Needed for the double click on the client box, which eventFilter turns into the same search
    // that F1 opens.
    tCliente->installEventFilter(this);
    checks_ = new LeaveChecks(this);
    checks_->add(tNumero, [this] { return checkNumber(); });
    checks_->add(tFecha, [this] { return checkEmission(); });
    checks_->add(tCobro, [this] { return checkCollection(); });
    checks_->add(tCliente, [this] { return checkClient(); });

    // itemChanged comes for a tick, an untick and any other change to an item's data, so total()
    // adds up all the rows anew instead of adjusting the last sum.
    connect(lvData, &QTreeWidget::itemChanged, this, [this] { total(); });
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_Contra::Save);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCXC_Contra::onShow() { Clear(); }

bool frmCXC_Contra::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        SearchClient();
        // True ends the event here, so the box does not also select the word under the pointer.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCXC_Contra::SearchClient() { SearchIntoBox(this, kClientSearch, tCliente); }

void frmCXC_Contra::Clear()
{
    lvData->clear();
    tNumero->clear();
    // The workstation's day.
    tFecha->setDate(Clock::today());
    tCobro->setDate(Clock::today());
    tCliente->clear();
    tNomclie->clear();
    tTotal->setText(QStringLiteral("0.00"));
    // With the flag down, the next Save goes through checkClient before it looks for ticks.
    listLoaded_ = false;
    listClient_.clear();
}

bool frmCXC_Contra::checkNumber()
{
    // Zero is refused because CONTRASENA 0 counts as having no password: a charge stamped with it
    // would still be listed as eligible.
    if (core::ParseAmount(tNumero->text()) > Money()) return true;
    refuse(this, QStringLiteral("INGRESE UN NUMERO CORRECTO"));
    // The checks only lower valid_ and Save raises it before running them, so a later check that
    // passes cannot hide an earlier one that failed.
    valid_ = false;
    return false;
}

bool frmCXC_Contra::checkEmission()
{
    if (tFecha->date().isValid()) return true;
    refuse(this, QStringLiteral("INGRESE UNA FECHA CORRECTA"));
    valid_ = false;
    return false;
}

bool frmCXC_Contra::checkCollection()
{
    if (!tCobro->date().isValid()) {
        refuse(this, QStringLiteral("INGRESE UNA FECHA CORRECTA"));
        valid_ = false;
        return false;
    }
    // An invalid emission date is passed over here, as checkEmission reports it. Equal dates are
    // accepted: with emission on the 10th, collection on the 10th passes and on the 9th is
    // refused.
    if (tFecha->date().isValid() && tFecha->date() > tCobro->date()) {
        refuse(this, QStringLiteral("LA FECHA DE COBRO DEBE SER MAYOR O IGUAL A LA DE EMISION"));
        // What was ticked is listed again, unticked, by the next save.
        listLoaded_ = false;
        valid_ = false;
        return false;
    }
    return true;
}

bool frmCXC_Contra::checkClient()
{
    lvData->clear();
    // Clearing a tree emits no itemChanged, so total() does not run and the sum has to be reset by
    // hand.
    tTotal->setText(QStringLiteral("0.00"));
    const QString code = tCliente->text();
    std::optional<QString> name;
    QList<EligibleCharge> charges;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
        name = ClientRule(mainDb(), code, this, true);
        if (name) charges = EligibleCharges(mainDb(), code);
    });
    // There is no name when ClientRule gives none or when an error breaks off its read, so one
    // test covers both, and the list stays empty.
    if (!name) {
        valid_ = false;
        return false;
    }
    tNomclie->setText(*name);
    // The items are already in the tree when their check state and alignments are set, and each of
    // those four calls would emit itemChanged: ten charges would run total() forty times. Nothing
    // is missed by the silence, since the new rows are unticked and the total already reads 0.00.
    const QSignalBlocker quiet(lvData);
    for (const EligibleCharge &c : charges) {
        auto *item =
            new QTreeWidgetItem(lvData, {c.movId, c.descripcion, QString::number(c.numero),
                                         core::FormatDate(c.fecha, QStringLiteral("dd-MMM-yyyy")),
                                         core::FormatAmount(c.valor, kAmount), core::FormatAmount(c.saldo, kAmount)});
        // An item shows a check box only once it has a check state, so even the unticked state
        // must be set.
        item->setCheckState(0, Qt::Unchecked);
        for (int col : {2, 4, 5}) item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Kept apart from the box, whose text may change while these charges are still listed.
    listClient_ = code;
    listLoaded_ = true;
    return true;
}

void frmCXC_Contra::total()
{
    Money sum;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvData->topLevelItem(i);
        // Column 5 is SALDO, so the total is what remains to be paid, not the original VALOR. It
        // is parsed back from the displayed text, so kAmount must stay a format that ParseAmount
        // can read. Ticking 1,200.00 and 300.50 gives 1,500.50.
        if (item->checkState(0) == Qt::Checked) sum += core::ParseAmount(item->text(5));
    }
    tTotal->setText(core::FormatAmount(sum, kAmount));
}

void frmCXC_Contra::Save()
{
    valid_ = true;
    // The results are ignored on purpose: going through all the checks gives each wrong field its
    // message, and valid_ holds the outcome.
    checkNumber();
    checkEmission();
    checkCollection();
    // checkClient rebuilds the list with every box unticked, so it must not run while the list is
    // loaded: the user's ticks would be lost.
    if (!listLoaded_) checkClient();
    if (!valid_) return;
    QStringList ticked;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i)
        if (lvData->topLevelItem(i)->checkState(0) == Qt::Checked) ticked << lvData->topLevelItem(i)->text(0);
    // With nothing ticked no write is made and no message appears; control goes straight to Clear.
    if (!ticked.isEmpty()) {
        bool stamped = false;
        // After a database error the window stays as it is, ticks included, so the save can be
        // tried again.
        if (!core::RunShowingDbError(this, u"NO SE PUDIERON GUARDAR LAS CONTRASEÑAS"_s, [&] {
                stamped = StampPassword(mainDb(), listClient_, ticked, core::ParseAmount(tNumero->text()).integerPart(),
                                        tFecha->date(), tCobro->date());
            }))
            return;
        if (!stamped) {
            // Some charge took a password or lost its balance since it was
            // listed: nothing is stamped and the list shows them as they are.
            ui::MsgBox(this,
                       QStringLiteral("ALGUNOS DOCUMENTOS SELECCIONADOS YA NO PUEDEN RECIBIR CONTRASEÑA, NO SE GUARDO "
                                      "NINGUN CAMBIO"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("CONTRASEÑAS"));
            // checkClient takes its code from the box, which may no longer match the list, so the
            // listed client is put back before the charges are read again.
            tCliente->setText(listClient_);
            checkClient();
            return;
        }
        ui::MsgBox(this, QStringLiteral("LOS CAMBIOS FUERON GUARDADOS EXITOSAMENTE"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("CONTRASEÑAS"));
    }
    Clear();
    checks_->moveFocus(tNumero);
}

}  // namespace tv::receivables
