/*
 * Shows a shared Output one page at a time as an image in a scroll area, under a toolbar for
 * moving, zooming, printing and saving. The owner hands over the pages with setOutput and calls
 * pagesAdded as more arrive; page and zoom changes end in render, which also refreshes the
 * navigation. Pages count from 1 here, with 0 for none. Printing, PDF and spreadsheet export go
 * through pagesReady, which runs the finisher when the output is still incomplete.
 */
#include "platform/reports/preview.h"

#include "platform/printing/printer.h"
#include "platform/printing/render.h"
#include "platform/printing/spooler.h"
#include "platform/reports/xlsx.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/placement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tv::reports {

namespace {
QPushButton *button(QWidget *parent, QHBoxLayout *bar, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Focus comes by Tab alone, so a mouse click leaves it where it was.
    b->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(b);
    return b;
}
}  // namespace

PreviewWindow::PreviewWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVistaPrevia"));
    // Closing deletes the window, so whoever keeps a pointer needs one that clears itself, as
    // Report does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto *main = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    main->addLayout(bar);

    connect(button(this, bar, QStringLiteral("btImprimir"), QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &PreviewWindow::printDocument);
    connect(button(this, bar, QStringLiteral("btPdf"), QStringLiteral("Guardar PDF")), &QPushButton::clicked, this,
            [this] { savePdf(); });
    bar->addSpacing(12);
    connect(button(this, bar, QStringLiteral("btPrimera"), QStringLiteral("|<")), &QPushButton::clicked, this,
            [this] { showPage(1); });
    connect(button(this, bar, QStringLiteral("btAnterior"), QStringLiteral("<")), &QPushButton::clicked, this,
            [this] { showPage(page_ - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lPagina"));
    bar->addWidget(pageLabel_);
    connect(button(this, bar, QStringLiteral("btSiguiente"), QStringLiteral(">")), &QPushButton::clicked, this,
            [this] { showPage(page_ + 1); });
    connect(button(this, bar, QStringLiteral("btUltima"), QStringLiteral(">|")), &QPushButton::clicked, this,
            [this] { showPage(pageCount()); });
    bar->addSpacing(12);
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QString::number(z) + u'%', z);
    // Index 2 is 100 %, the starting value of zoom_. It is set before the signal is connected,
    // because setZoom would reach render while view_ is still null.
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    bar->addWidget(zoomBox_);
    tools_ = new QHBoxLayout();
    bar->addLayout(tools_);
    bar->addStretch(1);
    connect(button(this, bar, QStringLiteral("btCerrar"), QStringLiteral("Cerrar")), &QPushButton::clicked, this,
            &QWidget::close);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("vista"));
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel;
    view_->setObjectName(QStringLiteral("pagina"));
    scroll_->setWidget(view_);
    main->addWidget(scroll_, 1);
    resize(900, 700);
    ui::PlaceWindow(this);
    // Enter presses the focused button, as in every window; Esc closes the
    // preview from wherever the focus is.
    ui::InstallKeyboardFlow(this);
    ui::CloseOnEscape(this);
}

void PreviewWindow::setOutput(std::shared_ptr<const Output> output, const QString &title, const QStringList &tools)
{
    // Taken before output_ is replaced, to decide below whether the page shown can stay.
    const int before = pageCount();
    output_ = std::move(output);
    setWindowTitle(title);
    // Unchanged captions keep their buttons, so a refresh started by a tool's own click leaves
    // that button alive.
    if (tools != toolCaptions_) {
        while (QLayoutItem *it = tools_->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        toolCaptions_ = tools;
        for (const QString &caption : tools) {
            auto *b = new QPushButton(caption, this);
            b->setObjectName(QStringLiteral("tool") + caption);
            tools_->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, caption] { Q_EMIT toolClicked(caption); });
        }
    }
    // A refresh with the same page count stays on its page: 5 pages again, on page 3, keeps 3.
    // Going from 5 to 7 pages returns to page 1, and an output without pages gives 0.
    page_ = pageCount() == 0 ? 0 : (before != pageCount() || page_ == 0 ? 1 : std::min(page_, pageCount()));
    render();
}

void PreviewWindow::pagesAdded()
{
    if (!output_) return;
    if (page_ == 0 && pageCount() > 0) page_ = 1;
    // The page shown is drawn again once the count its codes show is known.
    if (output_->isComplete() && !shownComplete_) render();
    else updateNavigation();
}

bool PreviewWindow::pagesReady()
{
    if (!output_) return false;
    // A finisher's true is not enough: Report::finishLayout also returns true when no run is left
    // or one is in the middle of a step, so completeness is tested again below.
    if (!output_->isComplete() && finish_ && !finish_()) return false;
    if (!output_->isComplete()) return false;
    pagesAdded();
    return true;
}

int PreviewWindow::pageCount() const { return output_ ? output_->pageCount() : 0; }

void PreviewWindow::showPage(int page)
{
    // Leaves before the clamp, whose upper limit must not be below 1. The buttons pass page_ - 1
    // and page_ + 1 unchecked and rely on the clamp.
    if (pageCount() == 0) return;
    page_ = std::clamp(page, 1, pageCount());
    render();
}

void PreviewWindow::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 400);
    const int i = zoomBox_->findData(zoom_);
    // Moving the box fires its signal, which calls setZoom again with the same value; by then the
    // index matches, so the nesting ends there. A zoom missing from the list, such as 110, leaves
    // the box as it was.
    if (i >= 0 && i != zoomBox_->currentIndex()) zoomBox_->setCurrentIndex(i);
    render();
}

void PreviewWindow::updateNavigation()
{
    const bool complete = !output_ || output_->isComplete();
    pageLabel_->setText(QStringLiteral("Página %1 de %2")
                            .arg(page_)
                            .arg(complete ? QString::number(pageCount()) : QStringLiteral("…")));
    // The buttons are found by the object names given in the constructor, so a name changed there
    // must change here too. While pages still arrive, the last button leads to the last one laid
    // out so far.
    findChild<QPushButton *>(QStringLiteral("btPrimera"))->setEnabled(page_ > 1);
    findChild<QPushButton *>(QStringLiteral("btAnterior"))->setEnabled(page_ > 1);
    findChild<QPushButton *>(QStringLiteral("btSiguiente"))->setEnabled(page_ < pageCount());
    findChild<QPushButton *>(QStringLiteral("btUltima"))->setEnabled(page_ < pageCount());
}

void PreviewWindow::render()
{
    updateNavigation();
    if (page_ < 1 || !output_) {
        view_->clear();
        return;
    }
    // Lets pagesAdded know whether this drawing still has to be repeated once the page count is
    // final.
    shownComplete_ = output_->isComplete();
    // At 150 % a 96 dpi screen gives 144 dots per inch.
    const double dpi = (screen() ? screen()->logicalDotsPerInch() : 96.0) * zoom_ / 100.0;
    const QImage img = print::pageImage(output_->page(page_ - 1), dpi);
    view_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not size its widget by itself, so the label takes the image's size and
    // the scroll bars follow.
    view_->resize(img.size());
}

void PreviewWindow::printDocument()
{
    if (!pagesReady()) return;
    if (ui::Messages::recording()) {  // tests: no dialog; the job goes to the current printer
        print::Spooler::send(output_->document(), print::Printer().DeviceName());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Preselects the program's current printer in the dialog; without a name Qt's own choice
    // stands.
    if (!print::Printer().DeviceName().isEmpty()) printer.setPrinterName(print::Printer().DeviceName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!print::printOn(output_->pages(), printer))
        ui::MsgBox(this, QStringLiteral("NO SE PUDO IMPRIMIR EL REPORTE"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("ERROR"));
}

bool PreviewWindow::savePdf()
{
    // The pages are finished before a name is asked for, so a report that fails opens no file
    // dialog.
    if (!pagesReady()) return false;
    QString path = ui::SaveFileName(this, QStringLiteral("Guardar como PDF"), QStringLiteral("Archivo PDF (*.pdf)"),
                                    windowTitle() + QStringLiteral(".pdf"));
    if (path.isEmpty()) return false;
    // "ventas" becomes "ventas.pdf", while "VENTAS.PDF" stays as typed.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (savePdf(path)) return true;
    ui::MsgBox(this, QStringLiteral("NO SE PUDO GUARDAR EL ARCHIVO ") + path, ui::Buttons::Ok, ui::Icon::Exclamation,
               QStringLiteral("ERROR"));
    return false;
}

bool PreviewWindow::savePdf(const QString &path) { return pagesReady() && print::writePdf(output_->pages(), path); }

bool PreviewWindow::exportSpreadsheet(const QString &path)
{
    return pagesReady() && writeSpreadsheet(*output_, path, windowTitle());
}

void PreviewWindow::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // A refused close sends no signal, since Report unloads itself on it. The window still exists
    // here; Qt deletes it after this handler.
    if (e->isAccepted()) Q_EMIT closed();
}

}  // namespace tv::reports
