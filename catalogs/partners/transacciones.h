#pragma once
// Inventory transaction types: the type's row in TRANSACCIONES (shared by all
// agencies), its counter row in the current agency's counter table (next
// document number, lines per printed document, print origin), and the device
// names of its invoice and order printers in this workstation's printer
// settings file; and the window that keeps all three.
#include "core/masterwindow.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <optional>

class QComboBox;
class QRadioButton;
class QTabWidget;

namespace tv::partners {

/// One transaction type as this window keeps it.
struct TransType {
    QString nombre;
    QString iniciales;
    int tipo = 1;          ///< 0 charge (goods in), 1 credit (goods out)
    int precio = 1;        ///< 0 cost, 1 sale price
    qlonglong pedido = 0;  ///< last order number given
};

/// The type's counter row in an agency's counter table.
struct TransCounter {
    qlonglong correlativo = 0;  ///< number the next document takes
    qlonglong lineas = 0;       ///< lines per printed document
    Money yinicial;             ///< vertical print origin, cm
    Money xinicial;             ///< horizontal print origin, cm
};

/// The type's printers on this workstation (section = the code as typed).
struct TransPrinters {
    QString facturas;  ///< key "FACTURAS"
    QString pedidos;   ///< key "PEDIDOS"
};

/// The type `code` (trailing blanks ignored), or nothing. Null columns read as
/// empty text or 0 (`TIPO` and `PRECIO` as 1, the window's reading of a Null).
std::optional<TransType> FindTransType(const db::Database &db, const QString &code);
/// The counter row of `code` in `counterTable`, or nothing.
std::optional<TransCounter> FindTransCounter(const db::Database &db, const QString &counterTable, const QString &code);
/// The counter row of `code`; when the agency has none, one with zeros is
/// created first (looking a type up gives it a counter row in this agency).
TransCounter EnsureTransCounter(const db::Database &db, const QString &counterTable, const QString &code);
/// "Actualizar", in one transaction: inserts the type when `isNew`, else
/// rewrites it (inserting it again when it is no longer there); then writes the
/// counter row, updating the agency's row when it exists and inserting it
/// otherwise. The table name is checked first.
void SaveTransType(const db::Database &db, const QString &counterTable, const QString &code, const TransType &t,
                   const TransCounter &counter, bool isNew);
/// True when the session user may delete transaction types (the maker login).
bool MayDeleteTransTypes(const QString &sessionUserCode);
/// Deletes the type and the current agency's counter row, in one transaction,
/// when `sessionUserCode` may; other agencies' counter rows and the printer
/// settings stay. Returns whether anything was deleted.
bool DeleteTransType(const db::Database &db, const QString &counterTable, const QString &code,
                     const QString &sessionUserCode);
/// The type's printers read from the printer settings file (empty when absent).
TransPrinters ReadTransPrinters(const QString &code);
/// Writes both printer names, as they stand, to the printer settings file.
void WriteTransPrinters(const QString &code, const TransPrinters &printers);

/// A whole-number box ("Lineas:", "Correlativo:") once it is left: empty
/// becomes "0", then the number rounded, without separators ("12.7" gives "13").
QString FormatWholeBox(const QString &text);
/// The value such a box holds (typed text parsed, rounded to a whole number).
qlonglong WholeBoxValue(const QString &text);

/// "ABC de Transacciones".
class frmTransacciones : public core::MasterWindow {
    Q_OBJECT
public:
    static constexpr int SearchKind = 19;
    frmTransacciones();

    QTabWidget *SSTab1;
    // Tab "Generales".
    QLineEdit *mNombre;
    QLineEdit *mIniciales;
    QLineEdit *mLineas;
    QLineEdit *mCorrelativo;
    QRadioButton *mTipoC;
    QRadioButton *mTipoA;
    QRadioButton *mPrecioC;
    QRadioButton *mPrecioV;
    // Tab "Avanzado".
    QComboBox *prnPedidos;
    QComboBox *prnFacturas;
    QLineEdit *cPedido;
    QLineEdit *tX;
    QLineEdit *tY;

protected:
    bool loadRecord(const QString &code) override;
    bool storeRecord(const QString &code, bool isNew) override;
    void deleteRecord(const QString &code) override;
    void resetFields() override;
    void afterNotFound(const QString &code) override;
    void designState() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::partners
