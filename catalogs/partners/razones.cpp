/*
 * Stores a client's numbered billing names and provides the dialog that edits one of them. The
 * functions work on rows identified by client code and number; adding picks the number itself,
 * while updating and deleting report whether a row was hit. The dialog never touches the database:
 * it is filled once in the constructor, keeps its mode and number in two hidden labels, and emits
 * the edited name for its owner to store.
 */
#include "catalogs/partners/razones.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::partners {

using namespace Qt::StringLiterals;

namespace {
// Both SELECT statements below feed this, so each must list all six columns read here.
BillingName fromRow(const db::Query &q)
{
    BillingName b;
    b.numero = int(q.integer(QStringLiteral("NUMERO")));
    b.razon = q.text(QStringLiteral("RAZON"));
    b.direccion = q.text(QStringLiteral("DIRECCION"));
    b.entrega = q.text(QStringLiteral("ENTREGA"));
    b.zona = q.text(QStringLiteral("ZONA"));
    b.nit = q.text(QStringLiteral("NIT"));
    return b;
}

// Binds the five editable fields for the INSERT and the UPDATE, whose placeholders must keep these
// names. The key, :c and :n, is left to the caller; returning the query lets that call be chained.
db::Query &bindFields(db::Query &q, const BillingName &b)
{
    return q.bind(QStringLiteral(":razon"), b.razon)
        .bind(QStringLiteral(":direccion"), b.direccion)
        .bind(QStringLiteral(":entrega"), b.entrega)
        .bind(QStringLiteral(":zona"), b.zona)
        .bind(QStringLiteral(":nit"), b.nit);
}

// Double-clicking the delivery address copies the fiscal address into it.
class CopyOnDoubleClick : public QObject {
public:
    // The target field is the parent, so the filter is deleted along with it. The source field is
    // only pointed to and has to live as long; here both belong to the same dialog.
    CopyOnDoubleClick(QLineEdit *from, QLineEdit *to) : QObject(to), from_(from), to_(to) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            to_->setText(from_->text());
            // Consumes the event; otherwise the line edit would go on to select the word under the
            // mouse in the text just copied.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QLineEdit *from_;
    QLineEdit *to_;
};
}  // namespace

QList<BillingName> ClientBillingNames(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT NUMERO, RAZON, DIRECCION, ENTREGA, ZONA, NIT FROM CXC_CLIENTESRAZONES "
                                   "WHERE CLIENTE = :c ORDER BY NUMERO"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    QList<BillingName> out;
    while (q.next()) out.append(fromRow(q));
    return out;
}

std::optional<BillingName> ClientBillingName(const db::Database &db, const QString &code, int numero)
{
    db::Query q(db, QStringLiteral("SELECT NUMERO, RAZON, DIRECCION, ENTREGA, ZONA, NIT FROM CXC_CLIENTESRAZONES "
                                   "WHERE CLIENTE = :c AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":n"), numero).exec();
    if (!q.next()) return std::nullopt;
    return fromRow(q);
}

int AddBillingName(const db::Database &db, const QString &code, const BillingName &name)
{
    db::Transaction tx(db);
    // Touching the client's row first makes a second workstation adding a name
    // to the same client wait until this one has committed its number; a
    // client without a row has nothing to lock and gets no names.
    db::Query lock(db, QStringLiteral("UPDATE CLIENTES SET NOMBRE = NOMBRE WHERE CODIGO = :c"));
    lock.bindCode(QStringLiteral(":c"), code).exec();
    // The throw comes before any number is read or row inserted, and the commit is not reached.
    if (lock.rowsAffected() == 0)
        throw db::DbError(QStringLiteral("EL CLIENTE ") + code.trimmed() + QStringLiteral(" NO EXISTE"));
    db::Query top(db, QStringLiteral("SELECT MAX(NUMERO) AS NUM FROM CXC_CLIENTESRAZONES WHERE CLIENTE = :c"));
    top.bindCode(QStringLiteral(":c"), code).exec();
    // MAX over no rows still returns one row, holding Null, hence the isNull test: the first name
    // gets 1. With 1, 2 and 4 stored the result is 5, and the gap at 3 is not filled.
    const int numero =
        top.next() && !top.isNull(QStringLiteral("NUM")) ? int(top.integer(QStringLiteral("NUM"))) + 1 : 1;
    db::Query ins(db, QStringLiteral(
                          "INSERT INTO CXC_CLIENTESRAZONES(CLIENTE, NUMERO, RAZON, DIRECCION, ENTREGA, ZONA, NIT) "
                          "VALUES(:c, :n, :razon, :direccion, :entrega, :zona, :nit)"));
    // The number comes from the query above; `name.numero` is ignored.
    ins.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":n"), numero);
    bindFields(ins, name).exec();
    // Ends the hold on the client's row, so the number must already be inserted by this point.
    // Committing before the insert would let another workstation read the same maximum.
    tx.commit();
    return numero;
}

bool UpdateBillingName(const db::Database &db, const QString &code, const BillingName &name)
{
    db::Query q(db, QStringLiteral("UPDATE CXC_CLIENTESRAZONES SET RAZON = :razon, DIRECCION = :direccion, "
                                   "ENTREGA = :entrega, ZONA = :zona, NIT = :nit WHERE CLIENTE = :c AND NUMERO = :n"));
    bindFields(q, name).bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":n"), name.numero).exec();
    // No affected row means that the client has no such number, for instance because it was
    // deleted while the dialog was open; BillingNameGoneText() is the message for that case.
    return q.rowsAffected() > 0;
}

QString BillingNameGoneText()
{
    return QStringLiteral("LA RAZON PARA FACTURAR YA NO EXISTE, NO SE GUARDARON LOS CAMBIOS");
}

bool DeleteBillingName(const db::Database &db, const QString &code, int numero)
{
    db::Query q(db, QStringLiteral("DELETE FROM CXC_CLIENTESRAZONES WHERE CLIENTE = :c AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":n"), numero).exec();
    return q.rowsAffected() > 0;
}

frmClientesRazones::frmClientesRazones(const BillingName &name, bool isNew) : ui::Form(u"frmClientesRazones"_s)
{
    setWindowTitle(QStringLiteral("Razones para Facturar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Inside this helper and the next, `name` is the object name and hides the constructor's
    // billing name.
    auto field = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        ui::SelectAllOnFocus(e);
        return e;
    };
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // QLineEdit applies the maximum length to setText() too, so a stored text longer than its
    // limit would be cut on loading. Keep these limits in step with the column sizes.
    tNit = field("tNit", 20);
    tRazonSocial = field("tRazonSocial", 50);
    tDireccion = field("tDireccion", 100);
    tDirEntrega = field("tDirEntrega", 100);
    tZona = field("tZona", 2);
    tZona->setMaximumWidth(50);
    Label1 = label("Label1", "NIT:");
    Label2 = label("Label2", "RAZON SOCIAL:");
    Label3 = label("Label3", "DIRECCION DE FISCAL:");
    Label4 = label("Label4", "DIRECCION DE ENTREGA:");
    Label5 = label("Label5", "ZONA:");
    tNumero = label("tNumero", "");
    tModo = label("tModo", "");
    tNumero->hide();
    tModo->hide();
    cAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cAceptar->setObjectName(QStringLiteral("cAceptar"));
    // Only the delivery field is watched; a double click in the fiscal address keeps its usual
    // effect.
    tDirEntrega->installEventFilter(new CopyOnDoubleClick(tDireccion, tDirEntrega));

    auto *lay = new QVBoxLayout(this);
    auto *nit = new QHBoxLayout;
    nit->addStretch(1);
    nit->addWidget(Label1);
    nit->addWidget(tNit);
    lay->addLayout(nit);
    auto *g = new QGridLayout;
    g->addWidget(Label2, 0, 0);
    g->addWidget(tRazonSocial, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(tDireccion, 1, 1);
    g->addWidget(Label4, 2, 0);
    g->addWidget(tDirEntrega, 2, 1);
    g->addWidget(Label5, 3, 0);
    g->addWidget(tZona, 3, 1, Qt::AlignLeft);
    lay->addLayout(g);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cAceptar);
    lay->addLayout(buttons);
    resize(520, 220);
    // Takes the larger value in each direction: a hint of 480 by 230 gives 520 by 230. It needs
    // the finished layout, so it follows the addLayout() calls.
    setFixedSize(sizeHint().expandedTo(QSize(520, 200)));

    tModo->setText(isNew ? u"N"_s : u"M"_s);
    // Stays empty for a new name, which value() turns into number 0.
    if (!isNew) tNumero->setText(QString::number(name.numero));
    tNit->setText(name.nit);
    tRazonSocial->setText(name.razon);
    tDireccion->setText(name.direccion);
    tDirEntrega->setText(name.entrega);
    tZona->setText(name.zona);
    // `this->` is needed because the constructor's parameter `isNew` hides the method. Fields and
    // mode are read at the click, not when the dialog is built, and the dialog stays open until
    // its owner closes it.
    connect(cAceptar, &QPushButton::clicked, this, [this] { Q_EMIT accepted(value(), this->isNew()); });
}

bool frmClientesRazones::isNew() const { return tModo->text() == u"N"_s; }

BillingName frmClientesRazones::value() const
{
    BillingName b;
    // toInt() gives 0 for the empty text of a new name; stored names are numbered from 1, so 0
    // matches none of them.
    b.numero = tNumero->text().toInt();
    b.razon = tRazonSocial->text();
    b.direccion = tDireccion->text();
    b.entrega = tDirEntrega->text();
    b.zona = tZona->text();
    b.nit = tNit->text();
    return b;
}

}  // namespace tv::partners
