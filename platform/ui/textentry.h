#pragma once
// Text typed, pasted or dropped into a window's boxes never carries control
// characters below the blank other than tab, CR and LF: they are stripped as
// the text enters, so searches and saves never meet them.
class QWidget;

namespace tv::ui {

/// Strips stray control characters from what enters every text box of
/// `window` (line edits without a validator of their own, plain and rich text
/// edits). Done once per window; Form does it at its first showing.
void GuardTextEntry(QWidget *window);

}  // namespace tv::ui
