/*
 * Gives the report criteria windows their common parts: currency entries and code ranges read from
 * the database, and the wiring of buttons and searches. Each query runs anew per call, so a list
 * built earlier does not follow later changes. The buttons belong to the window, while the layout
 * returned has no parent until the caller places it.
 */
#include "core/reportwindow.h"

#include "core/helpers.h"
#include "core/windowregistry.h"
#include "platform/ui/forms.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::core {

namespace {
class DoubleClickSearch : public QObject {
public:
    DoubleClickSearch(QWidget *window, QLineEdit *box, int kind) : QObject(box), window_(window), kind_(kind) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter lives as long as the box, so the window is held weakly and may go first.
        // Returning true keeps the double-click from the box, which would otherwise select a word.
        if (event->type() != QEvent::MouseButtonDblClick || !window_) return false;
        RequestSearch(window_, kind_);
        return true;
    }

private:
    QPointer<QWidget> window_;
    int kind_;
};
}  // namespace

QStringList CurrencyEntries(const db::Database &db, const QString &separator)
{
    db::Query q(db, u"SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY CODIGO"_s);
    q.exec();
    QStringList out;
    while (q.next()) out << PadText(q.text(u"CODIGO"_s), 5, true) + separator + q.text(u"MONEDA"_s);
    return out;
}

QString CurrencyOfEntry(const QString &entry) { return entry.left(5).trimmed(); }

std::pair<QString, QString> CodeRange(const db::Database &db, const QString &table)
{
    // An aggregate without GROUP BY gives one row even for an empty table, with NULL in both
    // columns. A table name cannot be bound, hence the identifier check.
    db::Query q =
        db.prepare(u"SELECT MIN(CODIGO) AS INICIAL, MAX(CODIGO) AS FINAL FROM "_s + db::checkedIdentifier(table));
    q.exec();
    if (!q.next()) return {};
    return {q.trimmed(u"INICIAL"_s), q.trimmed(u"FINAL"_s)};
}

QBoxLayout *PrintButtons(QWidget *window, QPushButton *&btImprimir, QPushButton *&btRegresar)
{
    btImprimir = ui::named(new QPushButton(u"Imprimir"_s, window), "btImprimir");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, window), "btRegresar");
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btImprimir);
    row->addWidget(btRegresar);
    ui::CloseOnClick(btRegresar, window);
    // What the clerk types into a criterion replaces what it shows.
    ui::SelectTextOnFocus(window);
    return row;
}

void SearchFromBox(QWidget *window, QLineEdit *box, int kind)
{
    ui::OnKey(box, Qt::Key_F1, [window, kind] { RequestSearch(window, kind); });
    box->installEventFilter(new DoubleClickSearch(window, box, kind));
}

}  // namespace tv::core
