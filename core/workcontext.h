#pragma once
// The work context: the one set of program-wide values the windows share —
// connection and company settings from start-up, the logged-in user, the chosen
// agency with its table names, period, rates and tax, and the values one window
// hands to the next.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace tv::core {

/// One row offered by the older pick list: a code and its name.
struct PickRow {
    QString Codigo;
    QString Nombre;
};

struct WorkContext {
    // Start-up part (set once per run).
    QString ProgramVersion;
    QString DataIniPath;
    QString ConnectionServer;
    QString ConnectionDatabase;
    db::Database MainConnection;
    QString CorporateName;
    QString CostCurrency;
    QString DateColumnFormat;  // display format of date columns in grids
    bool MainAgencyChoice = false;
    int CurrentAccountReportMode = 0;

    // Login part.
    QString SessionUserCode;  // lower case
    QDate WorkDate;

    // Agency part (replaced at every agency choice).
    QString AgencyNumber;
    QString AgencyName;
    QString AgencyMovHeaderTable;
    QString AgencyMovLineTable;
    QString AgencyStockTable;
    QString AgencyCorrelativeTable;
    QString AgencyOrderHeaderTable;
    QString AgencyOrderLineTable;
    QString AgencyCountTablePrefix;
    QString AgencyCloseArchiveTable;
    QString AgencyReceiptHeaderTable;
    QString AgencyReceiptLineTable;
    QString AgencyMovQueryTable;
    QString AgencyBalanceTable;       // live stock per article (a view)
    QString AgencyDatedBalanceTable;  // balances at a date (SALFECnn)
    QString AgencyAgingDetailTable;
    QString AgencyAgingHeaderTable;
    Money AgencyCashRate;
    Money AgencyCreditRate;
    Money AgencyExchangeRate;
    Money AgencyTaxFactor;
    QString OpenPeriodKey;
    QString OpenPeriodText;
    int OpenPeriodYear = 0;
    int OpenPeriodMonth = 0;
    QDate OpenPeriodFirstDay;
    QDate OpenPeriodLastDay;
    int SiblingClientId = 0;

    // Hand-over values.
    int SearchKind = 0;
    QVariant SearchTag;  // the search dialog's tag (a currency)
    bool SearchReturnedFlag = false;
    bool NewRecordFlag = false;
    bool ChequeEditableFlag = false;  // the cheque in the provisions window is pending
    int CatalogReportKind = 0;
    int FleetCatalogKind = 0;
    int SalesCutReportMode = 0;
    int OrderSeriesKind = 0;
    QString OrderSeriesCode;  // the chosen order series, padded to five characters
    QString ReportRunId;
    QString InvoicePrinterName;
    QString OrderPrinterName;
    double InvoicePaperLength = 0;
    double OrderPaperLength = 0;
    QString ReceivableTxCurrency;
    bool LineDialogNewLine = false;
    QString DocumentPickerRequest;  // caller ("1" goods out, "2" goods in) and transaction code
    QVariant TransTypePriceKind;
    QString TransTypeSpecial;
    QString ClientExportFlag;
    int TaxMode = 0;
    int PaymentType = 0;
    QVariant PaymentIssuer;
    QVariant PaymentAuthorisation;
    QString PaymentNumber;
    Money PaymentSubTotal;
    Money PaymentDiscount;
    Money PaymentTotal;
    QString OrderBranchCode;
    QString OrderCurrency;
    QString OrderLookupMode;
    bool OrderLinesChanged = false;
    bool DiscountKeyGranted = false;
    bool DiscountKeyAnswered = false;

    // Older pick list request.
    QList<PickRow> PickSourceRows;  // filled by the caller, in its order
    QPointer<QLineEdit> PickTargetTextBox;
    QPointer<QWidget> PickCallerForm;

    /// Clears the agency part (before a new agency's values are loaded).
    void clearAgency();
};

/// The one work context of the running program.
WorkContext &ctx();
/// Replaces the work context with a fresh one (tests).
void resetContext();
/// The program's one database connection.
inline const db::Database &mainDb() { return ctx().MainConnection; }

}  // namespace tv::core
