#pragma once
// The plain listing layouts of the inventory and sales reports: a page header
// framed by a shape with the agency's name, the report's fixed title, a few
// caption lines the window fills and the column headings on silver; one
// detail line per row; "Pagina #" with "%p - %P" and the rights line at the
// foot of every page; and, where the report totals columns, their sums at
// the end. Letter-size page 10,080 twips wide with margins of 500 twips.
#include "platform/reports/layout.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tv::inventory_reports {

struct ListColumn {
    QString headingName;  // the heading label
    QString heading;      // its caption
    QString fieldName;    // the detail field
    QString column;       // its data column
    int width = 1440;     // twips
    QString format = {};
    bool right = false;
    QString sumName = {};  // a report-footer sum of this column, when named
};

struct ListLayoutPlan {
    QString name;
    QString title;  // the preview's caption
    QString reportHeader = QStringLiteral("Section4");
    int reportHeaderHeight = 0;
    QString pageHeader = QStringLiteral("Cabecera");
    QString detail = QStringLiteral("Detalle");
    QString pageFooter = QStringLiteral("Section3");  // "Pagina #" (Label11) and "%p - %P" (Label12)
    QString reportFooter = QStringLiteral("Totales");
    QString titleName = QStringLiteral("lReporte");
    QString titleCaption;
    QStringList captionLines;  // labels under the title, filled by the window
    std::vector<ListColumn> columns;
    QString sumsCaption = {};  // the caption before the sums ("TOTAL UNIDADES")
};

inline constexpr int kListWidth = 10080;

reports::Layout ListLayout(const ListLayoutPlan &plan);

}  // namespace tv::inventory_reports
