#include "platform/reports/rowset.h"

#include <QDateTime>

namespace tv::reports {

RowSet::RowSet(const QStringList &columns) : columns_(columns)
{
    for (int i = 0; i < columns_.size(); ++i) {
        const QString k = columns_[i].toLower();
        if (!index_.contains(k)) index_.insert(k, i);
    }
}

RowSet RowSet::fromQuery(db::Query &q)
{
    QStringList cols;
    const int n = q.columnCount();
    for (int i = 0; i < n; ++i) cols << q.columnName(i);
    RowSet rs(cols);
    while (q.next()) {
        for (int i = 0; i < n; ++i) rs.values_.push_back(q.value(i));
    }
    return rs;
}

int RowSet::column(const QString &name) const
{
    auto it = index_.constFind(name.toLower());
    if (it != index_.constEnd()) return *it;
    // "Table.COLUMN" as the old engines wrote bound fields: the column after the dot.
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        it = index_.constFind(name.mid(dot + 1).toLower());
        if (it != index_.constEnd()) return *it;
    }
    return -1;
}

QVariant RowSet::value(int row, const QString &column) const
{
    const int c = this->column(column);
    return c < 0 || row < 0 || row >= rowCount() ? QVariant() : value(row, c);
}

void RowSet::addRow(const QList<QVariant> &values)
{
    for (int i = 0; i < columnCount(); ++i) values_.push_back(i < values.size() ? values[i] : QVariant());
}

RowSet runQuery(const db::Database &db, const SqlText &text)
{
    db::Query q = db.prepare(text.sql);
    for (const auto &b : text.binds) {
        if (b.first.isEmpty()) q.add(b.second);
        else q.bind(b.first, b.second);
    }
    q.exec();
    return RowSet::fromQuery(q);
}

std::shared_ptr<DataSet> flatData(RowSet rows, const QString &name)
{
    auto d = std::make_shared<DataSet>();
    d->name = name;
    d->rows = std::move(rows);
    return d;
}

Shape &Shape::append(Shape c, const QList<QPair<QString, QString>> &on)
{
    c.relate = on;
    child.clear();
    child.push_back(std::move(c));
    return *this;
}

QString keyText(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("\x01");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: {
        QString s = v.toString();
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        return s.toLower();
    }
    }
}

namespace {
QString compositeKey(const RowSet &rs, int row, const std::vector<int> &cols)
{
    QString k;
    for (int c : cols) {
        k += c < 0 ? QStringLiteral("\x01") : keyText(rs.value(row, c));
        k += QChar(0x1f);
    }
    return k;
}

std::vector<int> columnsOf(const RowSet &rs, const QList<QPair<QString, QString>> &on, bool parentSide)
{
    std::vector<int> cols;
    for (const auto &p : on) {
        const QString &name = parentSide ? p.first : p.second;
        const int c = rs.column(name);
        if (c < 0)
            throw db::DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                              QStringLiteral("la columna de relacion no existe: ") + name);
        cols.push_back(c);
    }
    return cols;
}
} // namespace

void relate(DataSet &parent, std::shared_ptr<DataSet> child, const QList<QPair<QString, QString>> &on)
{
    const std::vector<int> pc = columnsOf(parent.rows, on, true);
    const std::vector<int> cc = columnsOf(child->rows, on, false);
    QHash<QString, std::vector<int>> byKey;
    for (int r = 0; r < child->rows.rowCount(); ++r) byKey[compositeKey(child->rows, r, cc)].push_back(r);
    parent.childRows.assign(size_t(parent.rows.rowCount()), {});
    for (int r = 0; r < parent.rows.rowCount(); ++r) {
        const QString k = compositeKey(parent.rows, r, pc);
        if (k.contains(QChar(0x01))) continue;  // a null key relates to nothing
        auto it = byKey.constFind(k);
        if (it != byKey.constEnd()) parent.childRows[size_t(r)] = *it;
    }
    parent.child = std::move(child);
}

std::shared_ptr<DataSet> runShape(const db::Database &db, const Shape &shape)
{
    auto d = flatData(runQuery(db, shape.query), shape.name);
    if (!shape.child.empty()) {
        const Shape &c = shape.child.front();
        relate(*d, runShape(db, c), c.relate);
    }
    return d;
}

} // namespace tv::reports
