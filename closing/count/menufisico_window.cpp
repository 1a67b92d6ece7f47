/*
 * Turns the buttons of the year-end count windows into calls on the year count functions and shows
 * what comes back. frmMenuFisico asks for a year and generates its tables, and opens the count
 * entry and the report chooser by their registered names. frmMenuFisico2 asks for a year again,
 * looks up that year's tables, reads the rows of the chosen report and hands them to a new
 * drFisico. frmCHK stands apart: it fills a grid from the data set vFisico when shown and closes
 * that data set on its way out. Reads and writes run inside core::RunShowingDbError, and a false
 * result means there is nothing to go on with.
 */
#include "closing/count/menufisico_window.h"

#include "closing/count/fisico_window.h"
#include "core/dberrorbox.h"
#include "core/mainmenu.h"
#include "core/reportenv.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;

// ---------------------------------------------------------------- frmMenuFisico

frmMenuFisico::frmMenuFisico() : ui::Form(u"frmMenuFisico"_s)
{
    setWindowTitle(u"Inventario Fisico"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    Picture1 = ui::named(new QFrame(this), "Picture1");
    Picture1->setFrameShape(QFrame::StyledPanel);
    // The buttons are children of Picture1, not of the window, so the mouse passes over Picture1
    // in the gaps between them.
    auto button = [this](const char *name, const QString &caption) {
        return ui::named(new QPushButton(caption, Picture1), name);
    };
    btProrra = button("btProrra", u"Generar"_s);
    btEliminar = button("btEliminar", u"Eliminar"_s);
    btEliminar->setEnabled(false);
    btActualizar = button("btActualizar", u"Ingreso"_s);
    btImprimir = button("btImprimir", u"Imprimir"_s);
    btRegresar = button("btRegresar", u"Salida"_s);
    lMess = ui::named(new QLabel(this), "lMess");
    lMess->setAlignment(Qt::AlignCenter);
    QFont bold = lMess->font();
    bold.setBold(true);
    lMess->setFont(bold);
    // Reserves room for the longest of the status texts, so the window does not have to widen when
    // it appears. The bold font must already be set, because the width is measured with it, and
    // btProrra must exist, because statusOf compares against that pointer.
    lMess->setMinimumWidth(lMess->fontMetrics().horizontalAdvance(statusOf(btProrra)) + 16);

    auto *row = new QHBoxLayout(Picture1);
    for (QPushButton *b : {btProrra, btEliminar, btActualizar, btImprimir, btRegresar}) {
        b->setMinimumSize(80, 48);
        row->addWidget(b);
        b->installEventFilter(this);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(Picture1);
    v->addWidget(lMess);
    // The label empties when the mouse leaves the buttons for the window.
    setMouseTracking(true);
    // Qt reports mouse moves without a pressed button only to widgets that track the mouse.
    // Picture1 covers the area around the buttons, so tracking on the window alone would miss
    // moves there.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    installEventFilter(this);

    connect(btProrra, &QPushButton::clicked, this, &frmMenuFisico::Generate);
    connect(btActualizar, &QPushButton::clicked, this, &frmMenuFisico::OpenEntry);
    connect(btImprimir, &QPushButton::clicked, this, &frmMenuFisico::OpenReports);
    ui::CloseOnClick(btRegresar, this);
}

// Compares pointers, not names. A button without a text of its own gives an empty string, which
// blanks the label when it is passed to setText.
QString frmMenuFisico::statusOf(const QObject *button) const
{
    if (button == btProrra) return u"Genera archivo para registrar diferencias de inventario"_s;
    if (button == btActualizar) return u"Ingreso de Conteo Fisico"_s;
    if (button == btImprimir) return u"Imprime reporte de difirencias y costos"_s;
    if (button == btRegresar) return u"Regresar al menu principal"_s;
    return {};
}

// Shows a button's text when the mouse enters it or it gets the focus. Leaving a button with the
// mouse is not handled as such: the text goes at the next move over the window or the frame, or
// when the button loses the focus. The window and Picture1 are filtered too, hence the tests on
// watched. The event then goes on to the base class, so nothing is swallowed here.
bool frmMenuFisico::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::Enter:
        if (watched != this && watched != Picture1) lMess->setText(statusOf(watched));
        break;
    case QEvent::FocusOut:
        if (watched != this && watched != Picture1) lMess->clear();
        break;
    case QEvent::MouseMove:
        if (watched == this || watched == Picture1) lMess->clear();
        break;
    default: break;
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmMenuFisico::onClose()
{
    core::ShowMainMenu();
    return true;
}

// A year that already has tables is a normal result, not a database error, so it travels out of
// the lambda in result while RunShowingDbError reports failures by returning false. The success
// message is reached only when both tests have passed.
void frmMenuFisico::Generate()
{
    const std::optional<Money> year = AskCountYear(this, true);
    if (!year) return;
    GenerateResult result = GenerateResult::Generated;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL ARCHIVO"_s, [&] {
            result = GenerateYearCount(mainDb(), ctx().AgencyCountTablePrefix, ctx().AgencyStockTable,
                                       int(year->integerPart()));
        }))
        return;
    // One of the year's two tables is enough to end here, and the existing data is left as it was.
    if (result == GenerateResult::Exists) {
        ui::MsgBox(this, u"Error el archivo ya existe en la base de datos"_s, ui::Buttons::Ok, ui::Icon::Critical,
                   u"Error"_s);
        return;
    }
    ui::MsgBox(this, u"El Archivo fue generado con exito"_s, ui::Buttons::Ok, ui::Icon::Information, u"Exito"_s);
}

// If the registry yields no window, nothing is opened and this one stays as it is.
void frmMenuFisico::OpenEntry()
{
    if (auto *w = core::Window<frmFisico>(u"frmFisico"_s)) ui::OpenDialog(this, w);
}

void frmMenuFisico::OpenReports()
{
    if (auto *w = core::Window<frmMenuFisico2>(u"frmMenuFisico2"_s)) ui::OpenDialog(this, w);
}

// ---------------------------------------------------------------- frmMenuFisico2

frmMenuFisico2::frmMenuFisico2() : ui::Form(u"frmMenuFisico2"_s)
{
    setWindowTitle(u"Reportes de Invenario Fisico"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    opInv01[0] = ui::named(new QRadioButton(u"Reporte de Inventario (Costeado)"_s, this), "opInv01(0)");
    opInv01[1] = ui::named(new QRadioButton(u"Reporte de Articulos NO Contados"_s, this), "opInv01(1)");
    btImprimir = ui::named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *v = new QVBoxLayout(this);
    v->addWidget(opInv01[0]);
    v->addWidget(opInv01[1]);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    v->addLayout(buttons);
    connect(btImprimir, &QPushButton::clicked, this, &frmMenuFisico2::Print);
    ui::CloseOnClick(btRegresar, this);
}

// Each showing starts again from the costed report, whatever was chosen the last time.
void frmMenuFisico2::onShow()
{
    opInv01[0]->setChecked(true);
    opInv01[0]->setFocus();
}

// A year with a fraction, such as 2023.5, finds no tables and ends in the same message as a year
// that was not generated.
void frmMenuFisico2::Print()
{
    const std::optional<Money> year = AskCountYear(this, false);
    if (!year) return;
    // The choice is read once, so the rows and the title set further down belong to the same
    // report.
    const bool costed = opInv01[0]->isChecked();
    std::optional<YearCountTables> tables;
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL INVENTARIO FISICO"_s, [&] {
            tables = ExistingYearTables(mainDb(), ctx().AgencyCountTablePrefix, *year);
            if (tables) rows = costed ? CostedCountRows(mainDb(), *tables) : NotCountedRows(mainDb(), *tables);
        }))
        return;
    if (!tables) {
        ui::MsgBox(this, u"Archivo de invetario no ha sido generado"_s, ui::Buttons::Ok, ui::Icon::Critical,
                   u"Error"_s);
        return;
    }
    // Each print creates a new report. report_ is a QPointer, so it turns null when that report is
    // destroyed, and callers of report() must allow for null.
    report_ = new drFisico;
    // The layout leaves lTitulo, lAno and lNomCom empty; they are filled here, before Show.
    report_->Controls(u"lTitulo"_s).caption = costed ? u"Inventario Fisico Correspondiente al 31 de Diciembre de "_s
                                                     : u"Reporte de Productos NO Contados en Inventario del Año "_s;
    report_->Controls(u"lAno"_s).caption = QString::number(year->integerPart());
    report_->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    report_->setRows(std::move(rows));
    report_->Show();
}

// ---------------------------------------------------------------- frmCHK

frmCHK::frmCHK() : ui::Form(u"frmCHK"_s)
{
    setWindowTitle(u"Chequeo de Datos"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    model_ = new QStandardItemModel(this);
    DataGrid1 = ui::named(new QTableView(this), "DataGrid1");
    DataGrid1->setModel(model_);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *v = new QVBoxLayout(this);
    v->addWidget(DataGrid1);
    // The sizes are in twips, 1440 to the inch; at 96 pixels to the inch, 15 twips make one pixel,
    // which gives 544 by 467.
    resize(8160 / 15, 7005 / 15);
}

// Builds the grid anew at each showing. The columns table drives the headings, the lookup of each
// value by name, the number format and the widths, so a column is added or moved there, and the
// count in the last loop must follow.
void frmCHK::onShow()
{
    struct Column {
        const char *name;
        int twips;
        bool amount;
    };
    const Column columns[] = {{"Codigo", 1335, false},
                              {"DESCRIPCION", 3030, false},
                              {"Cantidad", 1335, true},
                              {"Variacion", 1335, true}};
    // Clearing drops the headings along with the rows. They are set again before the read, so a
    // failed read leaves an empty grid that still has its headings.
    model_->clear();
    QStringList headings;
    for (const Column &c : columns) headings << QString::fromLatin1(c.name);
    model_->setHorizontalHeaderLabels(headings);
    std::shared_ptr<const reports::DataSet> data;
    if (core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS DATOS"_s,
                                [&] { data = core::DEMain().run(u"vFisico"_s); })) {
        const reports::RowSet rows = data->readAll();
        for (int r = 0; r < rows.rowCount(); ++r) {
            QList<QStandardItem *> row;
            for (const Column &c : columns) {
                const QVariant v = rows.value(r, QString::fromLatin1(c.name));
                auto *item = new QStandardItem(c.amount ? fmt::FormatValue(v, u"#,##0.00"_s) : v.toString());
                if (c.amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                row << item;
            }
            model_->appendRow(row);
        }
    }
    // Set after the fill, because clearing the model removes the columns and their widths with
    // them. For example, 3030 twips become 202 pixels.
    for (int c = 0; c < 4; ++c) DataGrid1->setColumnWidth(c, columns[c].twips / 15);
}

bool frmCHK::onClose()
{
    core::DEMain().close(u"vFisico"_s);
    core::ShowMainMenu();
    return true;
}

}  // namespace tv::closing
