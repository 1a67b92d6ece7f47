#pragma once
// Pieces the report windows share: the currency list entries, the range of
// codes a table holds, the "Imprimir"/"Salida" button row, and a code box
// that asks for a search on F1 or a double-click.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tv::core {

/// One entry per MONEDAS row in code order: the code padded with blanks to
/// five characters, `separator`, the name as stored ("Q    -Quetzal").
QStringList CurrencyEntries(const db::Database &db, const QString &separator);
/// The currency code an entry stands for: its first five characters, trimmed.
QString CurrencyOfEntry(const QString &entry);

/// The lowest and highest CODIGO of `table` (blanks trimmed); both empty when
/// the table has no row.
std::pair<QString, QString> CodeRange(const db::Database &db, const QString &table);

/// The row of buttons "Imprimir" (btImprimir) and "Salida" (btRegresar, which
/// closes `window`), right-aligned. It makes `window` a criteria window: every
/// one-line box selects its text when it gets the focus (ui::SelectTextOnFocus).
QBoxLayout *PrintButtons(QWidget *window, QPushButton *&btImprimir, QPushButton *&btRegresar);

/// F1 or a double-click in `box` asks for search `kind` on behalf of `window`.
void SearchFromBox(QWidget *window, QLineEdit *box, int kind);

}  // namespace tv::core
