#pragma once
// The six catalogue report layouts (drMaeArt, drMaeDep, drMaeProv, drMaeTran,
// drMaeCli, drMaeVen), data-bound to their commands of the report data
// environment. They share one frame: the report header with the company name
// (lEmpresa), the catalogue's heading (lCatalogo) and "Fecha del Catálogo"
// with today's date; column headings in the page header where the catalogue
// prints one line per row; the detail section "<command>_Detail"; "Pagina #"
// with "page - pages" in the page footer.
#include "catalogs/partners/catalogos.h"
#include "platform/reports/report.h"

#include <QPointer>

class QWidget;

namespace tv::partners {

/// The layout of a catalogue (named as `kind.layout`).
reports::Layout CatalogLayout(const CatalogKind &kind);

/// A catalogue's report: disables the window that opened it while its
/// preview is open; when the preview closes it enables that window again and
/// closes its command's rows, so the next print runs the command anew.
class drCatalogo : public reports::DataReport {
    Q_OBJECT
public:
    drCatalogo(const CatalogKind &kind, QWidget *opener);
    QPointer<QWidget> frmCatalogos;

protected:
    void Terminate() override;

private:
    QString command_;
};

/// Sets the catalogue's command to `statement`, runs it and shows its layout
/// as a modeless preview. Throws db::DbError when the statement fails, before
/// anything is shown or disabled.
drCatalogo *ShowCatalogReport(const CatalogKind &kind, const CatalogStatement &statement, QWidget *opener);

}  // namespace tv::partners
