#pragma once
// A drop-down list of codes: each row shows a text and carries a hidden key
// (the code), filled from a query; and the plain error box.
#include "platform/db/database.h"

#include <QComboBox>

namespace tv::core {

/// Two-column drop-down list whose second column (the key) is never shown.
/// `Tag` holds the chosen code: callers copy `currentKey()` into it when the
/// user picks a row.
class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget *parent = nullptr);
    void addRow(const QString &display, const QString &key);
    QString key(int row) const;
    QString currentKey() const;
    QString Tag;
};

/// Empties the combo (rows, text, `Tag`), adds a blank first row when
/// `addBlank` (key "0" when `blankKind` is "N", else empty), then one row per
/// result row of `query` in its order: `displayField` shown, `keyField` hidden.
void FillCodeCombo(CodeCombo *combo, const QString &displayField, const QString &keyField, db::Query &query,
                   bool addBlank, const QString &blankKind);
/// The same for a fixed statement that binds nothing.
void FillCodeCombo(CodeCombo *combo, const QString &displayField, const QString &keyField, const QString &statement,
                   bool addBlank, const QString &blankKind);

/// The text in a message box with the information icon and the title "Error".
void ShowErrorMessage(const QString &text, QWidget *parent = nullptr);

}  // namespace tv::core
