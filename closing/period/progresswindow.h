#pragma once
// What frmCierre and frmActualizar share: the two labels and the two bars
// that follow the phases of their work (closing/period/period.h).
#include "closing/period/period.h"

#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace tv::closing {

/// A bold label named `name`, its text centred when `centred`.
QLabel *BoldLabel(QWidget *parent, const QString &text, const char *name, bool centred);

/// Shows `phase` (`done` of `total`) on the labels and bars: the
/// initialisation on `label1`/`pbInic`, every later phase's text on `label2`
/// and its steps on `pbActua`; keeps the window painted.
void ShowPhase(QLabel *label1, QLabel *label2, QProgressBar *pbInic, QProgressBar *pbActua, Phase phase, int done,
               int total);

}  // namespace tv::closing
