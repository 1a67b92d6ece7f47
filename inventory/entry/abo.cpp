/*
 * Reads the transaction type and client behind a goods-out document, tells whether an opened
 * document is read-only, and saves or voids its header. Both save overloads end in one transaction
 * that checks the month, settles the number and then inserts or updates the row. Refusals during a
 * save are thrown before the commit, so a caller that gets a number back knows the header is
 * stored. The agency's table names come from the work context and pass through
 * db::checkedIdentifier, because SQL identifiers cannot be bound as parameters.
 */
#include "inventory/entry/abo.h"

#include "core/counters.h"
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "platform/db/textguard.h"

namespace tv::inventory {

std::optional<EntryType> FindEntryType(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, NOMBRE, ESPECIAL, prnFacturas, prnPedidos FROM TRANSACCIONES "
                                   "WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    EntryType t;
    // Only the code is trimmed here.
    t.codigo = q.trimmed(QStringLiteral("CODIGO"));
    t.nombre = q.text(QStringLiteral("NOMBRE"));
    t.especial = q.text(QStringLiteral("ESPECIAL"));
    t.prnFacturas = q.text(QStringLiteral("prnFacturas"));
    t.prnPedidos = q.text(QStringLiteral("prnPedidos"));
    return t;
}

qlonglong TakeOrderNumber(const db::Database &db, const QString &code)
{
    // Only trailing blanks are cut; leading ones stay part of the key, so " 05 " becomes " 05".
    QString key = code;
    while (!key.isEmpty() && key.back().isSpace()) key.chop(1);
    const qlonglong before =
        db::takeCounter(db, QStringLiteral("TRANSACCIONES"), QStringLiteral("CODIGO"), key, QStringLiteral("PEDIDO"));
    // takeCounter gives the value from before the raise, so a counter at 41 yields order number
    // 42. A negative result is passed on as -1 and never has one added, which would turn it into
    // 0.
    return before < 0 ? -1 : before + 1;
}

std::optional<DocumentClient> FindDocumentClient(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT NOMBRE, NIT, TELEFONO, DIRECCION, Export, VENDEDOR, AUTORIZA, DIAS "
                                   "FROM CLIENTES WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    DocumentClient c;
    c.nombre = q.text(QStringLiteral("NOMBRE"));
    c.nit = q.text(QStringLiteral("NIT"));
    c.telefono = q.text(QStringLiteral("TELEFONO"));
    c.direccion = q.text(QStringLiteral("DIRECCION"));
    // Only null is replaced by "V"; an empty text that is stored stays empty.
    c.exportFlag = q.isNull(QStringLiteral("Export")) ? QStringLiteral("V") : q.text(QStringLiteral("Export"));
    c.vendedor = q.text(QStringLiteral("VENDEDOR"));
    c.autoriza = int(q.integer(QStringLiteral("AUTORIZA")));
    c.dias = int(q.integer(QStringLiteral("DIAS")));
    return c;
}

QString HeaderReadOnlyMessage(const MovementHeader &h)
{
    // The credit test is needed because SaveGoodsOutHeader stores a cash document with its whole
    // value as ABONO, which would otherwise look like a payment. A credit document with 50 paid
    // gets this message even if it is invoiced too.
    if (h.contcred == 2 && h.abono > Money())
        return QStringLiteral("Documento ya posee abonos, solo puede ser consultado, no se grabaran cambios");
    if (h.envio == 1) return QString::fromLatin1(InvoicedMessage);
    return {};
}

bool ReceivableExists(const db::Database &db, const QString &type, qlonglong numero)
{
    // Only the existence of a row matters, so a constant is selected and next() gives the answer.
    db::Query q(db, QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
    return q.next();
}

bool InvoiceChargeExists(const db::Database &db, qlonglong numero)
{
    return ReceivableExists(db, QString::fromLatin1(InvoiceChargeType), numero);
}

void ApplyLineSums(MovementHeader &h, const LineSums &sums, Money taxFactor)
{
    h.valor = sums.valor;
    h.descuento = sums.descuento;
    h.costo = sums.costo;
    // VALOR includes the tax. With a value of 112 and a factor of 1.12, the part without tax is
    // 100, so IVA is 12 and TOTAL is 100. A factor of zero is replaced by 1, which avoids the
    // division by zero and gives IVA 0 and TOTAL 112.
    h.iva = h.valor - h.valor / (taxFactor.isZero() ? Money(1) : taxFactor);
    h.total = h.valor - h.iva;
}

// `insert` must end with its VALUES list, since the conflict clause is appended directly to it.
// The clause needs a unique key over TRANSACCION and NUMERO in the table.
void InsertNewHeader(const db::Database &db, const QString &insert, const std::function<void(db::Query &)> &bind)
{
    // The insert is the check: a number that has its header, or gets one
    // from another workstation at the same moment (the insert waits for it),
    // stores nothing.
    db::Query q(db, insert + QStringLiteral(" ON CONFLICT (TRANSACCION, NUMERO) DO NOTHING"));
    // The caller fills in the values, in the order of the placeholders in its own statement.
    bind(q);
    q.exec();
    // A conflict raises no database error under DO NOTHING, so the row count is the only sign that
    // the number was already there.
    if (q.rowsAffected() == 0) throw db::DbError(QString::fromLatin1(DocumentExistsMessage));
}

qlonglong SaveGoodsOutHeader(const db::Database &db, MovementHeader h, bool isNew, Numbering numbering)
{
    // The number is built from `h.numero` before `h` is moved into the other overload. The object
    // is local, so the caller learns only the returned number.
    OpenDocumentNumber number = UnheldNumber(numbering, h.numero, !isNew);
    return SaveGoodsOutHeader(db, std::move(h), isNew, number);
}

qlonglong SaveGoodsOutHeader(const db::Database &db, MovementHeader h, bool isNew, OpenDocumentNumber &number)
{
    const QString table = db::checkedIdentifier(core::ctx().AgencyMovHeaderTable);
    const Numbering numbering = number.numbering;
    db::Transaction t(db);
    // Its lines count in the month of its date: a month closed meanwhile takes no more.
    core::HoldOpenMonth(db, core::ctx().AgencyNumber, h.fecha);
    // Called for its check of the hold; the result is not needed, because the update below goes by
    // `h.numero`.
    if (!isNew && number.held()) NumberForWrite(db, h.transaccion, number);
    if (isNew) {
        // The counter before the hold, the order every take keeps, so that a
        // typed save and a take never wait for each other in a circle.
        if (numbering == Numbering::Typed && h.transaccion.trimmed() != QStringLiteral("003"))
            core::NextCorrelative(db, 2, h.transaccion);
        // Zero stands for a number not set yet, and the header's own number is taken over.
        if (number.number == 0) number.number = h.numero;
        const qlonglong numero = NumberForWrite(db, h.transaccion, number);
        // The document ended up under another number than the header was filled for, so everything
        // derived from the number is rebuilt. If the header said 15 and 17 came back, MOVID is
        // made from 17, PEDIDO becomes "17" and the amounts are summed from the lines of 17.
        if (numero != h.numero) {
            h.numero = numero;
            h.movid = DocumentId(h.transaccion, numero);
            h.pedido = QString::number(numero);
            ApplyLineSums(h, SumDocumentLines(db, h.transaccion, numero), core::ctx().AgencyTaxFactor);
        }
        const bool cash = h.contcred == 1;
        InsertNewHeader(db,
                        QStringLiteral("INSERT INTO ") + table
                            + QStringLiteral(
                                " (TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, "
                                "VALOR, IVA, TOTAL, COSTO, DIAS, FVENCIMIENTO, VENDEDOR, CONTCRED, PEDIDO, "
                                "SALDO, ABONO, TCLIENTE, TTEL, TDIR, TNIT, PAGO, EMISOR, AUTORIZACION, "
                                "NUMPAGO, MOVID, ENVIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        [&](db::Query &q) {
                            // Binding is by position: the 28 values must follow the column list
                            // exactly, so a new column needs its placeholder and its add() at the
                            // same place.
                            q.add(h.transaccion.trimmed()).add(h.numero).add(h.fecha).add(h.cliente.trimmed());
                            q.add(QVariant::fromValue(h.descuento)).add(h.mescon).add(h.tipotran);
                            q.add(QVariant::fromValue(h.valor)).add(QVariant::fromValue(h.iva));
                            q.add(QVariant::fromValue(h.total)).add(QVariant::fromValue(h.costo)).add(h.dias);
                            q.add(h.fvencimiento).add(h.vendedor.trimmed()).add(h.contcred).add(h.pedido);
                            // Any CONTCRED other than 1 is treated as credit. For a value of 200,
                            // cash stores SALDO 0 and ABONO 200, and credit stores SALDO 200 and
                            // ABONO 0.
                            q.add(QVariant::fromValue(cash ? Money() : h.valor));
                            q.add(QVariant::fromValue(cash ? h.valor : Money()));
                            q.add(h.tcliente).add(h.ttel).add(h.tdir).add(h.tnit).add(h.pago).add(h.emisor);
                            q.add(h.autorizacion).add(h.numpago).add(h.movid).add(h.envio);
                        });
    } else {
        // The due date counts from the date stored with the document.
        const auto stored = FindMovementHeader(db, h.transaccion, h.numero);
        // Without this test an update of a vanished document would match no row and still pass for
        // a successful save.
        if (!stored) throw db::DbError(QStringLiteral("El documento ya no existe, no se grabaron cambios"));
        db::Query q(db,
                    QStringLiteral("UPDATE ") + table
                        + QStringLiteral(" SET CLIENTE = :cli, TCLIENTE = :tcl, TNIT = :tnit, TTEL = :ttel, "
                                         "PAGO = :pago, DIAS = :dias, FVENCIMIENTO = :fv, CONTCRED = :cc, "
                                         "VENDEDOR = :ven, ENVIO = :env, DESCUENTO = :des, VALOR = :val, IVA = :iva, "
                                         "TOTAL = :tot, COSTO = :cos WHERE TRANSACCION = :t AND NUMERO = :n"));
        // The due date ignores `h.fecha`: a stored date of 1 March with 30 days gives 31 March. If
        // the stored date is invalid, an empty date is bound.
        q.bindCode(QStringLiteral(":cli"), h.cliente)
            .bind(QStringLiteral(":tcl"), h.tcliente)
            .bind(QStringLiteral(":tnit"), h.tnit)
            .bind(QStringLiteral(":ttel"), h.ttel)
            .bind(QStringLiteral(":pago"), h.pago)
            .bind(QStringLiteral(":dias"), h.dias)
            .bind(QStringLiteral(":fv"), stored->fecha.isValid() ? stored->fecha.addDays(h.dias) : QDate())
            .bind(QStringLiteral(":cc"), h.contcred)
            .bindCode(QStringLiteral(":ven"), h.vendedor)
            .bind(QStringLiteral(":env"), h.envio)
            .bind(QStringLiteral(":des"), h.descuento)
            .bind(QStringLiteral(":val"), h.valor)
            .bind(QStringLiteral(":iva"), h.iva)
            .bind(QStringLiteral(":tot"), h.total)
            .bind(QStringLiteral(":cos"), h.costo)
            .bindCode(QStringLiteral(":t"), h.transaccion)
            .bind(QStringLiteral(":n"), h.numero)
            .exec();
    }
    t.commit();
    // Set only after the commit, so a save that throws does not mark the header as stored.
    number.headerStored = true;
    return h.numero;
}

// The header row is kept, so its number stays occupied and InsertNewHeader refuses a new document
// of the same type and number.
void VoidGoodsOutDocument(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // Lines and header change together; a failure between the two statements must not leave a
    // document with its amounts but without its lines.
    db::Transaction t(db);
    db::Query d(db, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(core::ctx().AgencyMovLineTable)
                        + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n"));
    d.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
    db::Query u(db, QStringLiteral("UPDATE ") + db::checkedIdentifier(core::ctx().AgencyMovHeaderTable)
                        + QStringLiteral(" SET DESCUENTO = 0, VALOR = 0, IVA = 0, TOTAL = 0, COSTO = 0, SALDO = 0, "
                                         "ABONO = 0, TCLIENTE = 'ANULADO', TTEL = 'ANULADO', TDIR = 'ANULADO', "
                                         "TNIT = 'ANULADO', CLIENTE = '**' WHERE TRANSACCION = :t AND NUMERO = :n"));
    u.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
    t.commit();
}

}  // namespace tv::inventory
