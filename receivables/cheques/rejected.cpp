/*
 * Reads and records rejected cheques for the rejection windows and the report. kavGetRechazados
 * picks the work by option letter: two options look up payments and deposits, one rejects a
 * cheque, and one lists the rejections with the balance still owed. A rejection goes from
 * chequeLine, which finds the payment, through depositOf and AlreadyRejected, which decide whether
 * it may go on, to nextChargeNumber and RecordRejection, which number and write it. Refusals and
 * success both come back as a one-row ERRDESC set, while database errors are left to the caller.
 */
#include "receivables/cheques/rejected.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"
#include "receivables/documents/documents.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

namespace {
// The deposit that carried a payment: a deposit slip line, or a slip
// registered for the payment on a company account. Columns BANCO (the bank's
// name), CUENTA, BOLETA, FECHA, for payment :dt/:dn.
const QString kDepositOf =
    u"SELECT B.BANCO AS BANCO, E.CUENTA AS CUENTA, E.BOLETA AS BOLETA, E.FECHA AS FECHA "
    "FROM CXC_DEPOSITOS_DET D JOIN CXC_DEPOSITOS_ENC E ON E.NUMERO = D.NUMERO "
    "LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO WHERE D.CXC_TRANSACCION = :dt AND D.CXC_NUMERO = :dn "
    "UNION ALL "
    "SELECT B.BANCO, C.CUENTA, R.NUMERO, R.FECHA FROM BANCOS_DEPOSITOS R "
    "JOIN BANCOS_CUENTAS C ON C.IDTABLA = R.IDBANCOCUENTA LEFT JOIN BANCOS B ON B.CODIGO = C.BANCO "
    "WHERE R.CXC_TRANSACCION = :rt AND R.CXC_NUMERO = :rn"_s;

// A cheque line of a client's payment, with its payment.
struct ChequeLine {
    // chequeLine fills this struct by position, so the order of the fields here is the order of
    // the values there. Swapping two of the strings would still compile and would mix up the data.
    QString cliente, transaccion, banco, numeroEx, moneda;
    qlonglong numero = 0;
    Money valor;
};

// Empty when the id is unknown or when the payment is not a cheque, since the query accepts only
// TIPO_PAGO 'CH'. The client comes from the receipt's header row, joined by type and number.
std::optional<ChequeLine> chequeLine(const db::Database &db, qlonglong idc)
{
    db::Query q(db, u"SELECT E.CLIENTE, P.CXC_TRANSACCION, P.NUMERO, P.BANCO, P.NUMERO_EX, P.MONEDA, P.VALOR "
                    "FROM CXC_PAGOS P JOIN CXC_ENC E ON E.CXC_TRANSACCION = P.CXC_TRANSACCION AND E.NUMERO = P.NUMERO "
                    "WHERE P.IDTABLA = :i AND P.TIPO_PAGO = 'CH'"_s);
    q.bind(u":i"_s, idc).exec();
    if (!q.next()) return std::nullopt;
    return ChequeLine{q.trimmed(u"CLIENTE"_s), q.trimmed(u"CXC_TRANSACCION"_s), q.text(u"BANCO"_s),
                      q.text(u"NUMERO_EX"_s),  q.trimmed(u"MONEDA"_s),          q.integer(u"NUMERO"_s),
                      q.money(u"VALOR"_s)};
}

// An empty set means the payment has not been deposited, which is how reject and kavGetCheques
// test for it. Two rows are possible, because the halves of the query are joined with UNION ALL.
reports::RowSet depositOf(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, kDepositOf);
    // The same type and number are bound twice, as each half of the union has its own pair of
    // placeholders.
    q.bindCode(u":dt"_s, transaccion).bind(u":dn"_s, numero).bindCode(u":rt"_s, transaccion).bind(u":rn"_s, numero);
    q.exec();
    return reports::RowSet::fromQuery(q);
}

reports::RowSet answer(const QString &text)
{
    reports::RowSet r({u"ERRDESC"_s});
    r.addRow({text});
    return r;
}

// The next number of a charge type: an automatic type's counter (taken
// atomically), else one above the highest number of the type.
qlonglong nextChargeNumber(const db::Database &db, const QString &type)
{
    // The counter is used only for a type marked 'A'. An unknown type, another marking or a
    // negative answer from takeCounter falls through to the highest number plus one.
    const auto t = receivables::FindReceivableType(db, type);
    if (t && t->tipoCorrelativo == u"A"_s) {
        const qlonglong taken = db::takeCounter(db, u"CXC_TRANSACCIONES"_s, u"CODIGO"_s, t->codigo, u"CORRELATIVO"_s);
        if (taken >= 0) return taken;
    }
    // Locked before the maximum is read; otherwise two sessions could read the same maximum and
    // give two charges one number.
    db::lockForNumbering(db, u"CXC_ENC"_s);
    // With 41 as the highest number this gives 42. With no charge of the type yet, MAX is null,
    // COALESCE makes it 0 and the result is 1.
    db::Query q(db, u"SELECT COALESCE(MAX(NUMERO), 0) + 1 AS N FROM CXC_ENC WHERE CXC_TRANSACCION = :t"_s);
    q.bindCode(u":t"_s, type).exec();
    return q.next() ? q.integer(u"N"_s) : 1;
}

// The checks run from cheapest to undo to hardest: nothing is numbered or written until the cheque
// is known to be deposited, not yet rejected, and of a currency that has a charge type. A refusal
// returns before the commit.
reports::RowSet reject(const db::Database &db, const RechazadosArgs &a)
{
    db::Transaction tx(db);
    const auto line = chequeLine(db, a.idc);
    // An unknown id and a cheque without a deposit get the same answer. The left side of || stops
    // the test when there is no line, so depositOf runs only with a real payment.
    if (!line || depositOf(db, line ? line->transaccion : QString(), line ? line->numero : 0).isEmpty())
        return answer(u"CHEQUE NO DEPOSITADO NO SE PUEDE RECHAZAR"_s);
    if (AlreadyRejected(db, line->transaccion, line->numero, line->banco, line->numeroEx))
        return answer(u"ESTE DOCUMENTO YA FUE OPERADO CON ANTERIORIDAD"_s);
    const QString type = RejectedChequeType(db, line->moneda);
    if (type.isEmpty()) return answer(u"NO EXISTE TRANSACCION DEFINIDA PARA CHEQUES RECHAZADOS CON ESTA MONEDA"_s);
    Rejection r;
    r.cliente = line->cliente;
    r.banco = line->banco.trimmed();
    r.numeroCh = line->numeroEx;
    r.valor = line->valor;
    r.moneda = line->moneda;
    r.cargoTran = type;
    // Taken inside the transaction opened above, so the number and the rows that use it belong to
    // one unit of work.
    r.cargoNumero = nextChargeNumber(db, type);
    r.reciboTran = line->transaccion;
    r.reciboNumero = line->numero;
    r.usuario = a.usuario;
    // The rejection date carries no time of day, so it is stored as midnight. RecordRejection
    // stamps the moment of entry separately from the clock.
    r.fecha = QDateTime(db::checkedDate(a.frechazo), QTime(0, 0));
    r.motivo = a.motivo.trimmed();
    RecordRejection(db, r);
    tx.commit();
    return answer(u"CHEQUE RECHAZADO, SE GENERO EL DOCUMENTO "_s + type + u'-' + QString::number(r.cargoNumero));
}
}  // namespace

// A cheque is recognised by its receipt, bank and number together, because one receipt can carry
// several cheques and two banks can use the same number. RTRIM drops the padding of the stored
// bank before comparing.
bool AlreadyRejected(const db::Database &db, const QString &reciboTran, qlonglong reciboNumero, const QString &banco,
                     const QString &cheque)
{
    db::Query q(db, u"SELECT 1 FROM CXC_RECHAZADOS WHERE CXC_TRANSACCION_REC = :t AND CXC_NUMERO_REC = :n "
                    "AND RTRIM(BANCO) = :b AND NUMERO_CH = :c LIMIT 1"_s);
    q.bindCode(u":t"_s, reciboTran).bind(u":n"_s, reciboNumero).bindCode(u":b"_s, banco).bind(u":c"_s, cheque).exec();
    return q.next();
}

// An unknown currency and a currency with a blank type both give an empty string, and reject
// treats them alike.
QString RejectedChequeType(const db::Database &db, const QString &moneda)
{
    db::Query q(db, u"SELECT CH_RECHAZADOS FROM MONEDAS WHERE CODIGO = :m"_s);
    q.bindCode(u":m"_s, moneda).exec();
    return q.next() ? q.trimmed(u"CH_RECHAZADOS"_s) : QString();
}

// Writes the charge first and then the rejection row that points to it by type and number. The
// caller chooses cargoNumero; this function doesn't check it, nor whether the cheque was already
// rejected.
void RecordRejection(const db::Database &db, const Rejection &r)
{
    db::Transaction tx(db);
    // Looks for one line of the receipt that was applied to a document whose type has TIPO2 'F';
    // one match is enough, hence the LIMIT.
    db::Query invoices(db, u"SELECT 1 FROM CXC_DET WHERE CXC_TRANSACCION = :t AND NUMERO = :n AND "
                           "CXC_TRANSACCION_ABO IN (SELECT CODIGO FROM CXC_TRANSACCIONES WHERE TIPO2 = 'F') LIMIT 1"_s);
    invoices.bindCode(u":t"_s, r.reciboTran).bind(u":n"_s, r.reciboNumero).exec();
    const int corte = invoices.next() ? 0 : 1;
    db::Query charge(db, u"INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,VENCE,TIPO,DESCRIPCION,"
                         "VALOR,ABONO,SALDO,USUARIO,FECHA_INGRESO,CORTE_VENTA) "
                         "VALUES(:id,:t,:n,:c,:f,:f2,'C','GENERACION AUTOMATICA',:v,0,:s,:u,:ing,:corte)"_s);
    // MOV_ID joins type and number with a dash, so a type XX with number 42 gives "XX-42". The
    // issue and due dates are both the rejection date, and VALOR and SALDO start equal because
    // nothing has been paid on the charge.
    charge.bind(u":id"_s, r.cargoTran + u'-' + QString::number(r.cargoNumero))
        .bindCode(u":t"_s, r.cargoTran)
        .bind(u":n"_s, r.cargoNumero)
        .bindCode(u":c"_s, r.cliente)
        .bind(u":f"_s, r.fecha)
        .bind(u":f2"_s, r.fecha)
        .bind(u":v"_s, r.valor)
        .bind(u":s"_s, r.valor)
        .bind(u":u"_s, r.usuario)
        .bind(u":ing"_s, Clock::now())
        .bind(u":corte"_s, corte)
        .exec();
    db::Query row(db, u"INSERT INTO CXC_RECHAZADOS(CLIENTE,BANCO,NUMERO_CH,FECHA_OP,FECHA_CR,VALOR,MONEDA,"
                      "CXC_TRANSACCION_CR,CXC_NUMERO_CR,CXC_TRANSACCION_REC,CXC_NUMERO_REC,USUARIO,IDMOTIVO_RECHAZO) "
                      "VALUES(:c,:b,:ch,:op,:cr,:v,:m,:tc,:nc,:tr,:nr,:u,:mo)"_s);
    row.bindCode(u":c"_s, r.cliente)
        .bind(u":b"_s, r.banco)
        .bind(u":ch"_s, r.numeroCh)
        .bind(u":op"_s, Clock::now())
        .bind(u":cr"_s, r.fecha)
        .bind(u":v"_s, r.valor)
        .bindCode(u":m"_s, r.moneda)
        .bindCode(u":tc"_s, r.cargoTran)
        .bind(u":nc"_s, r.cargoNumero)
        .bindCode(u":tr"_s, r.reciboTran)
        .bind(u":nr"_s, r.reciboNumero)
        .bind(u":u"_s, r.usuario);
    // A missing motive is stored as NULL and not as an empty text, so the column holds either a
    // motive or nothing.
    if (r.motivo.isEmpty()) row.bindNull(u":mo"_s);
    else row.bind(u":mo"_s, r.motivo);
    row.exec();
    tx.commit();
}

reports::RowSet kavGetRechazados(const db::Database &db, const QString &opcion, const RechazadosArgs &a)
{
    // The option is accepted in either case and with spaces around it: " b " works as 'B'.
    const QString o = opcion.trimmed().toUpper();
    if (o == u"A"_s) {
        db::Query q(db, u"SELECT P.IDTABLA, P.CXC_TRANSACCION, T.DESCRIPCION, P.NUMERO, E.FECHA, P.BANCO, P.NUMERO_EX, "
                        "P.MONEDA, P.VALOR FROM CXC_PAGOS P "
                        "JOIN CXC_ENC E ON E.CXC_TRANSACCION = P.CXC_TRANSACCION AND E.NUMERO = P.NUMERO "
                        "LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                        "WHERE P.TIPO_PAGO = 'CH' AND LOWER(E.CLIENTE) = LOWER(:c) ORDER BY E.FECHA, P.IDTABLA"_s);
        q.bindCode(u":c"_s, a.cliente).exec();
        return reports::RowSet::fromQuery(q);
    }
    if (o == u"C"_s) {
        const auto line = chequeLine(db, a.idc);
        // With no such cheque the set is empty but has the same four columns as depositOf, so a
        // caller can bind to them in both cases.
        if (!line) return reports::RowSet({u"BANCO"_s, u"CUENTA"_s, u"BOLETA"_s, u"FECHA"_s});
        return depositOf(db, line->transaccion, line->numero);
    }
    if (o == u"B"_s) return reject(db, a);
    // The balance comes from the charge created by the rejection, and bank and slip from the
    // deposit of the original receipt. MIN keeps each subquery to one value, since a receipt found
    // on two slip lines would otherwise return two and fail. Both ends of the seller range are
    // included, and a range entered backwards finds nothing.
    if (o == u"0"_s) {
        // SALDO: what the client still owes of the rejected cheque's charge.
        QString sql = u"SELECT R.CLIENTE, C.NOMBRE AS NOMCLIE, C.VENDEDOR, V.NOMBRE AS NOMVEN, R.BANCO, R.NUMERO_CH, "
                      "R.FECHA_CR, (SELECT MIN(B.BANCO) FROM CXC_DEPOSITOS_DET D JOIN CXC_DEPOSITOS_ENC E ON "
                      "E.NUMERO = D.NUMERO LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO WHERE D.CXC_TRANSACCION = "
                      "R.CXC_TRANSACCION_REC AND D.CXC_NUMERO = R.CXC_NUMERO_REC) AS BANDEP, "
                      "(SELECT MIN(E.BOLETA) FROM CXC_DEPOSITOS_DET D JOIN CXC_DEPOSITOS_ENC E ON "
                      "E.NUMERO = D.NUMERO WHERE D.CXC_TRANSACCION = R.CXC_TRANSACCION_REC AND D.CXC_NUMERO = "
                      "R.CXC_NUMERO_REC) AS BOLETA, X.SALDO "
                      "FROM CXC_RECHAZADOS R LEFT JOIN CLIENTES C ON C.CODIGO = R.CLIENTE "
                      "LEFT JOIN VENDEDORES V ON V.CODIGO = C.VENDEDOR "
                      "LEFT JOIN CXC_ENC X ON X.CXC_TRANSACCION = R.CXC_TRANSACCION_CR AND X.NUMERO = R.CXC_NUMERO_CR "
                      "WHERE R.MONEDA = :m AND COALESCE(C.VENDEDOR, '') BETWEEN :vi AND :vf"_s;
        // COALESCE counts a client without a JURIDICO value as not in legal collection. Without it
        // the comparison with NULL would drop that client from the list.
        if (a.tipo == u"02"_s) sql += u" AND COALESCE(C.JURIDICO, 'N') <> 'S'"_s;
        // No COALESCE is needed here, as a NULL fails the equality and is rightly left out.
        // Another tipo, such as '01', adds no condition.
        if (a.tipo == u"03"_s) sql += u" AND C.JURIDICO = 'S'"_s;
        db::Query q(db, sql + u" ORDER BY R.CLIENTE, R.FECHA_CR"_s);
        q.bindCode(u":m"_s, a.moneda).bindCode(u":vi"_s, a.vendedorInicial).bindCode(u":vf"_s, a.vendedorFinal);
        q.exec();
        return reports::RowSet::fromQuery(q);
    }
    throw db::DbError(u"ERROR EN LA BASE DE DATOS"_s, u"kavGetRechazados: opcion desconocida "_s + opcion);
}

reports::RowSet kavGetCheques(const db::Database &db, const QString &cliente, const QString &banco,
                              const QString &cheque, const QString &transaccion, qlonglong numero)
{
    QString sql = u"SELECT P.CXC_TRANSACCION, T.DESCRIPCION, P.NUMERO, E.FECHA AS FECHAREC, P.MONEDA, P.VALOR "
                  "FROM CXC_PAGOS P JOIN CXC_ENC E ON E.CXC_TRANSACCION = P.CXC_TRANSACCION AND E.NUMERO = P.NUMERO "
                  "LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                  "WHERE P.TIPO_PAGO = 'CH' AND LOWER(E.CLIENTE) = LOWER(:c) AND RTRIM(P.BANCO) = :b "
                  "AND P.NUMERO_EX = :ch"_s;
    // This condition and the one for the number are repeated below where the values are bound.
    // Each pair must stay the same, so that a placeholder is in the text exactly when a value is
    // bound to it.
    if (!transaccion.trimmed().isEmpty()) sql += u" AND P.CXC_TRANSACCION = :t"_s;
    if (numero != 0) sql += u" AND P.NUMERO = :n"_s;
    db::Query q(db, sql + u" ORDER BY P.IDTABLA"_s);
    q.bindCode(u":c"_s, cliente).bindCode(u":b"_s, banco).bind(u":ch"_s, cheque);
    if (!transaccion.trimmed().isEmpty()) q.bindCode(u":t"_s, transaccion);
    if (numero != 0) q.bind(u":n"_s, numero);
    q.exec();
    reports::RowSet out({u"BOLETA"_s, u"BANCO"_s, u"CUENTA"_s, u"MONEDA"_s, u"VALOR"_s, u"FECHA"_s,
                         u"CXC_TRANSACCION"_s, u"DESCRIPCION"_s, u"NUMERO"_s, u"FECHAREC"_s});
    struct Pay {
        QVariant tran, desc, num, fechaRec, moneda, valor;
    };
    // The payments are read out completely before the loop below, which runs a further query on
    // the same database for each of them.
    QList<Pay> pays;
    while (q.next())
        pays.append({q.value(u"CXC_TRANSACCION"_s), q.value(u"DESCRIPCION"_s), q.value(u"NUMERO"_s),
                     q.value(u"FECHAREC"_s), q.value(u"MONEDA"_s), q.value(u"VALOR"_s)});
    // Only a deposited cheque is found.
    for (const Pay &p : pays) {
        const reports::RowSet dep = depositOf(db, p.tran.toString(), p.num.toLongLong());
        if (dep.isEmpty()) continue;
        // Only the first deposit row is used, so a payment yields one row even when depositOf
        // finds two. The values must follow the column order given to out.
        out.addRow({dep.value(0, u"BOLETA"_s), dep.value(0, u"BANCO"_s), dep.value(0, u"CUENTA"_s), p.moneda, p.valor,
                    dep.value(0, u"FECHA"_s), p.tran, p.desc, p.num, p.fechaRec});
    }
    return out;
}

}  // namespace tv::cheques
