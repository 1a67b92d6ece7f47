#pragma once
// "Seleccione serie a utilizar": the order series choice. It lists the
// express series and opens the order window that serves the chosen one: the
// counter window frmPE for "PA", the registered-client window frmPE2 for
// "PC", "PF", "PD" and "PR". Any other series closes back to the menu.
#include "platform/ui/forms.h"

class QListWidget;

namespace tv::orders {

class frmSelSeriePed : public ui::Form {
    Q_OBJECT
public:
    frmSelSeriePed();

    QListWidget *lSeries;

    /// Double-click or Enter on the list: opens the order window of the
    /// selected series and closes.
    void Choose();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::orders
