#pragma once
// What the stock report layouts (the article movements, the inventory
// rotation and the inventory valuation) share: their Arial texts, the silver
// of their headings and totals, the amount format, the row of column headings
// on a bordered silver band and the page footer with the rights line.
#include "platform/reports/layout.h"

#include <QColor>
#include <QList>

namespace tv::inventory_reports {

inline constexpr int kStockLine = 260;
inline const reports::Font kStockText{QStringLiteral("Arial"), 8};
inline const reports::Font kStockBold{QStringLiteral("Arial"), 8, true};
inline const QColor kStockSilver{0xC0, 0xC0, 0xC0};
inline const QString kStockAmount = QStringLiteral("#,##0.00");

/// An empty layout `name` with the preview caption `title`, portrait, the four
/// margins 500 twips and an empty report header `reportHeaderName`.
reports::Layout StockLayout(const QString &name, const QString &title, const QString &reportHeaderName);
/// The page header `Cabecera`, `height` twips, opened by the frame `Shape1`
/// (`frameHeight` high over `width`) holding the agency `lNomCom`
/// (`nameWidth` wide) in bold 11 points.
reports::Section &AddStockPageHeader(reports::Layout &l, int width, int height, int frameHeight, int nameWidth);

/// One column heading: its label's name, left edge and width, caption.
struct StockHeading {
    QString name;
    int left = 0;
    int width = 0;
    QString caption;
};
/// The headings as bold labels centred in their columns on a silver band with
/// a border (`shTitulos`), `top` twips down the section.
void AddStockHeadings(reports::Section &s, int top, const QList<StockHeading> &headings,
                      const QColor &band = kStockSilver);

/// The page footer `name` over `width` twips: the rights line at the left
/// and, with `pageCounter`, "Pagina #" (Label11) and "%p - %P" (Label12) at
/// the right; with `logo` the logo (Image1) at the left before the rights line.
reports::Section &AddStockPageFooter(reports::Layout &l, const QString &name, int width, bool pageCounter,
                                     bool logo = false);

}  // namespace tv::inventory_reports
