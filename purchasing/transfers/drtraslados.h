#pragma once
// drTra_Traslados, the printed transfer: the company, the transfer's number,
// date and both warehouses on every page; one line per transfer line; the
// signature block of who hands the goods over and who receives them at the end.
#include "platform/reports/report.h"

#include <QPointer>
#include <optional>

class QWidget;

namespace tv::transfers {

reports::Layout TransferLayout();

class drTra_Traslados : public reports::DataReport {
    Q_OBJECT
public:
    drTra_Traslados();
    /// The window enabled again when the report closes.
    void setListWindow(QWidget *list) { list_ = list; }

protected:
    void Terminate() override;

private:
    QPointer<QWidget> list_;
};

/// PrintTransfer: fills the report of transfer `numero` from its header
/// (kavGetTraslados 'B') and `lines` (its lines read now when not given) and
/// shows it. `list`, the transfer list, is enabled again when the report
/// closes; when `disableList` it is disabled while the report is shown.
/// Throws db::DbError.
drTra_Traslados *PrintTransfer(QWidget *list, bool disableList, qint32 numero,
                               std::optional<reports::RowSet> lines = std::nullopt);

}  // namespace tv::transfers
