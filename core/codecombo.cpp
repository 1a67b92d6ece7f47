/*
 * Fills a drop-down list from a query, keeping each row's key as item data beside the text shown;
 * both fill functions end in the one that takes a query, and the box for plain messages stands
 * apart.
 */
#include "core/codecombo.h"

#include "core/workcontext.h"
#include "platform/ui/messages.h"

namespace tv::core {

CodeCombo::CodeCombo(QWidget *parent) : QComboBox(parent) {}

void CodeCombo::addRow(const QString &display, const QString &key) { addItem(display, key); }

QString CodeCombo::key(int row) const { return itemData(row).toString(); }

// With no row chosen the index is -1 and the key is a null string, the same as an empty one to
// isEmpty().
QString CodeCombo::currentKey() const { return currentIndex() < 0 ? QString() : key(currentIndex()); }

void FillCodeCombo(CodeCombo *combo, const QString &displayField, const QString &keyField, db::Query &query,
                   bool addBlank, const QString &blankKind)
{
    combo->clear();
    combo->Tag.clear();
    if (addBlank) combo->addRow(QString(), blankKind == QStringLiteral("N") ? QStringLiteral("0") : QString());
    // The caller has bound its values by now. If this throws, the old rows and Tag are already
    // gone.
    query.exec();
    while (query.next()) combo->addRow(query.text(displayField), query.text(keyField));
    // Nothing is chosen until the user picks a row.
    combo->setCurrentIndex(-1);
}

void FillCodeCombo(CodeCombo *combo, const QString &displayField, const QString &keyField, const QString &statement,
                   bool addBlank, const QString &blankKind)
{
    db::Query q(mainDb(), statement);
    FillCodeCombo(combo, displayField, keyField, q, addBlank, blankKind);
}

void ShowErrorMessage(const QString &text, QWidget *parent)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error"));
}

}  // namespace tv::core
