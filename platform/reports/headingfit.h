#pragma once
// Whether a layout's printed headings show whole: every caption of a header
// section (report, page and group headers) fits the width of its control at
// the control's font.
#include "platform/reports/layout.h"

#include <QStringList>

namespace tv::reports {

/// The captions of `layout`'s header sections that print wider than their
/// control ("hE: Entregados (1.32 cm de 1.65)"), empty when every one fits. Captions filled in
/// at run time (page numbers, dates) and wrapping captions are not measured.
/// Needs a running QGuiApplication.
QStringList HeadingsCut(const Layout &layout);

}  // namespace tv::reports
