#pragma once
// Fonts by the names the layouts use, mapped to installed ones: "Arial",
// "Arial Narrow", "Courier New", "Tahoma" and "Times New Roman" to their
// metric-compatible Liberation faces; the dot-matrix printers' built-in fonts
// ("Draft 20cpi", "Draft 17cpi", "Draft 6cpi", any "… Ncpi") to a monospace
// face sized so that N characters fill one inch, whatever size is asked for.
// Measurements are in centimetres on the printed page.
#include "platform/printing/page.h"

#include <QFont>

namespace tv::print {

/// The installed font that prints `font`. Needs a running QGuiApplication.
QFont resolveFont(const Font &font);
/// Characters per inch of a dot-matrix font name ("Draft 20cpi" → 20), or 0.
double fontPitch(const QString &name);
/// Height of one printed line of `font` (the old printer object's TextHeight).
double lineHeightCm(const Font &font);
/// Width of `text` printed in `font`.
double textWidthCm(const Font &font, const QString &text);
/// Width of a blank in `font`.
double blankWidthCm(const Font &font);
/// A width `text` in `font` never exceeds, found without measuring it (the
/// sum of its characters' advances); infinite for a text with a character
/// outside Latin-1 or a control character. Cheap: a table lookup a character.
double textWidthBoundCm(const Font &font, const QString &text);
/// Height `text` takes when broken into lines `widthCm` wide.
double wrappedHeightCm(const Font &font, const QString &text, double widthCm);

}  // namespace tv::print
