#pragma once
// The preview window of every report: modeless, with page navigation, zoom,
// printing through the printer dialog, saving as PDF, the tools a layout adds
// (as "Excel"), "Cerrar" (as Esc) and a signal when it closes, where report
// windows delete their work rows and enable themselves again. It may show a
// report whose pages are still being laid out: the page count reads "…"
// until the last one is, and printing or saving first finishes them. It has
// the keyboard flow of every window: Enter presses the focused button.
#include "platform/reports/engine.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QHBoxLayout;
class QScrollArea;

namespace tv::reports {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    /// Shows `output` (from its first page when the page count changed),
    /// with `title` as caption and one toolbar button per tool.
    void setOutput(std::shared_ptr<const Output> output, const QString &title, const QStringList &tools = {});
    std::shared_ptr<const Output> output() const { return output_; }
    /// The output shown has grown or is complete: the page count and the
    /// page shown (its page count codes) are brought up to date.
    void pagesAdded();
    /// What finishes the pages of an output still being laid out before they
    /// are printed or saved; false when they could not be finished.
    void setFinisher(std::function<bool()> finish) { finish_ = std::move(finish); }

    int pageCount() const;
    /// The page shown, from 1 (0 when there is none).
    int currentPage() const { return page_; }
    void showPage(int page);
    /// Zoom in percent of the printed size.
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    /// Prints through the printer dialog (in tests: straight to the current printer).
    void printDocument();
    /// Asks for a file name and saves the pages as PDF; false when cancelled or failed.
    bool savePdf();
    bool savePdf(const QString &path);
    /// Writes the pages as a spreadsheet (see xlsx.h).
    bool exportSpreadsheet(const QString &path);

Q_SIGNALS:
    void toolClicked(const QString &caption);
    void closed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void render();
    void updateNavigation();
    bool pagesReady();

    std::shared_ptr<const Output> output_;
    int page_ = 0;
    int zoom_ = 100;
    QLabel *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QHBoxLayout *tools_ = nullptr;
    QStringList toolCaptions_;
    std::function<bool()> finish_;
    bool shownComplete_ = false;  // the page shown was drawn from the complete output
};

}  // namespace tv::reports
