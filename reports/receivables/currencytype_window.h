#pragma once
// The receivable report windows whose criteria are a range of days, the
// currency and a report type picked from a short list (tTipo): both dates
// today, the first currency and the first type chosen at every opening.
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

class CurrencyTypeWindow : public ui::Form {
    Q_OBJECT
public:
    /// `types`: the entries of tTipo, in order.
    CurrencyTypeWindow(const QString &name, const QString &caption, const QStringList &types);

    QDateEdit *mDel, *mAl;
    QComboBox *tMoneda, *tTipo;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": the report of the chosen type.
    virtual void Imprimir() = 0;
    /// The layout of the last print, while it is open.
    ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;
    /// The range line of the layouts: "DEL: " and "  AL: " with the dates as
    /// short date text, then "  MONEDA: " and the whole currency entry.
    QString rangeCaption() const;

    QPointer<ReceivableReport> report_;
};

}  // namespace tv::receivables_reports
