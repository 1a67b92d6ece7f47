#pragma once
// "Generacion de Depositos Velbrant": exports the deposits of a date range to
// the external accounting system.
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::deposits {

class frmVelbrant : public ui::Form {
    Q_OBJECT
public:
    frmVelbrant();

    QLabel *Label1, *Label2, *Label3;
    ui::DatePicker *Inicial, *Final;
    QProgressBar *Estado;
    QPushButton *Generar;

    /// "Generar": exports the range of the two pickers.
    void VelbrantDepositExport();
    /// The external tables' folder read when the window loaded.
    QString ledgerFolder() const { return folder_; }

protected:
    void onShow() override;

private:
    QString folder_;
};

}  // namespace tv::deposits
