#pragma once
// What every direct-print layout of an inventory document works with: the
// document as the window shows it, and the placement primitives on the
// printer object (centimetres from the printable area's top-left corner,
// fonts by name, "##,##0.00" amounts).
#include "inventory/entry/movements.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::inventory {

class frmAbo;

/// A document as the layouts print it: the header as the window's controls
/// hold it when printing starts (not as stored), the lines row set the window
/// holds open, and the totals iTotals has just computed.
struct PrintedDocument {
    QString transaccion;     ///< mTransac: the type whose print origin applies
    QString tipoNombre;      ///< mTNombre
    QString numero;          ///< mNumero as it stands
    QDate fecha;             ///< mFecha
    QString cliente;         ///< mCliente
    QString nombre;          ///< tNombre
    QString nit;             ///< tNit
    QString direccion;       ///< tDir
    QString telefono;        ///< tTel
    bool contado = false;    ///< oContado set: a cash document
    QString dias;            ///< mDias
    QString orden;           ///< mOrden, the price scale
    QString vendedor;        ///< mVendedor
    QString nombreVendedor;  ///< tNomVen
    /// The document's lines in entry order; nothing while no document is open.
    std::optional<QList<MovementLine>> lines;
    Money subTotal;         ///< PaymentSubTotal
    Money discount;         ///< PaymentDiscount
    Money total;            ///< PaymentTotal
    int paymentType = 1;    ///< PaymentType: 1 cash, 2 cheque, 3 card
    QString paymentNumber;  ///< PaymentNumber
    QString paymentIssuer;  ///< PaymentIssuer
};

/// The document of the goods-out window, with the work context's totals and
/// payment values.
PrintedDocument GoodsOutDocument(const frmAbo &w);

/// Puts `text` on the page at (x, y) and ends the line.
void PrintAt(double x, double y, const QString &text);
/// Puts a number at (x, y) the way the printer object prints numbers: a blank
/// in place of the plus sign before it and a blank after it (" 5 ").
void PrintAt(double x, double y, double number);

/// The x at which `text` (blanks around it not counted) ends at the right
/// edge of a field `width` characters wide starting at `start`; characters are
/// `charWidth` wide, 0.015 wider for a text of more than 6 characters. A text
/// wider than the field starts left of `start`.
double RightAlignedX(double start, int width, const QString &text, double charWidth);

/// Starts the page of a new job (or the next page of a job): font, an empty
/// line, the position (0.5, 1.0).
void StartPage(const QString &font, double size, bool bold);

/// A label of the listings: the word filled with full stops to ten characters
/// and a colon, then a blank unless `closingBlank` is false ("NUMERO....: ").
QString DotLabel(const QString &word, bool closingBlank = true);

/// An amount as the layouts show it ("##,##0.00").
QString Amount(Money m);

/// The type's vertical print origin (YINICIAL; 0 without a row or when null).
double VerticalOrigin(const QString &transaccion);

/// Where a type's pre-printed forms start (cm): XINICIAL and YINICIAL of its
/// counter row; a null column or no row counts as 0.
struct PrintOrigin {
    double x = 0, y = 0;
};
PrintOrigin PrintOriginOf(const QString &transaccion);

/// A document line joined to its article, as the order copy and the dollar
/// layouts list it.
struct ArticleLine {
    QString codigo;
    QString articulo;
    QString medida;  ///< ARTICULOS.MEDIDA
    Money precio;
    Money cantidad;
    Money rvalor;     ///< DESCUENTO + VALOR: the amount before discount
    Money precosdol;  ///< ARTICULOS.PRECOSDOL as it stands now
};

/// The lines of document (`transaccion`, `numero`: the number box's text) in
/// the agency's line table whose article exists, in entry order when
/// `byDate`, else in the order the server gives.
QList<ArticleLine> LinesWithArticle(const QString &transaccion, const QString &numero, bool byDate);

/// The spooler's name of the document's jobs: type and number ("001-120").
QString JobTitle(const PrintedDocument &d);

/// Ends the job under `title` and sends it; false when it could not be sent.
bool EndJob(const QString &title);

}  // namespace tv::inventory
