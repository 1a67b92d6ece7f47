#pragma once
// Whether a layout prints its texts whole and apart: every caption (in any
// section) fits its control at the control's font with a little room to
// spare and keeps a blank's room from the captions beside it on its line; no
// caption overlaps the box of a run-time value, nor two fields' boxes each
// other.
#include "platform/printing/page.h"
#include "platform/reports/layout.h"

#include <QHash>
#include <QStringList>

namespace tv::reports {

/// The mark a printed value cut at its box ends with.
inline constexpr QChar kCutMark{u'\u2026'};

/// How a value prints on one line in a box `widthCm` wide.
struct FittedText {
    QString text;
    print::Font font;
    bool cut = false;  // `text` is the value's start and the mark
};
/// `text` in `font` in its box: whole at its own size when it fits; else at a
/// smaller size, down to seven tenths of it (six points at least), when it
/// fits there with a blank's room; else at that size, cut, its last character
/// the mark. A value is never cut without it; values that differ only past
/// the cut print alike (the spreadsheet keeps them whole). Costs about a
/// table lookup a character for a value that surely fits. Needs a running
/// QGuiApplication.
FittedText FitText(const QString &text, const print::Font &font, double widthCm);

/// The texts of `layout` that print cut or touching their neighbour ("hE: Entregados (1.32 cm de 1.65)", "lAgosto:
/// AGOSTO toca lSeptiembre: SEPTIEMBRE"), empty when every one prints whole and apart. Captions filled in at run time
/// (page numbers, dates, a caption the window replaces) are taken as filling their box; wrapping captions are not
/// measured. `widestValues` gives, by column name in upper case, the widest
/// value a field is known to print (a text the system writes itself), measured
/// like a caption. `longestValues` gives, by column name in upper case, the
/// longest value a column holds: a field bound to it prints it as FitText
/// fits it (shrunk or cut with the mark), and must then fit its box and keep
/// apart from its neighbours. Needs a running QGuiApplication.
QStringList HeadingsCut(const Layout &layout, const QHash<QString, QString> &widestValues = {},
                        const QHash<QString, QString> &longestValues = {});

}  // namespace tv::reports
