#pragma once
// "Seleccion de Transacciones": the receivable types the user may operate; a
// double-click or Enter on one opens its entry window, and this window comes
// back when that one closes. The list is filled when the window opens only.
#include "platform/ui/forms.h"

class QTreeWidget;

namespace tv::receivables {

class frmCXC_MovSelect : public ui::Form {
    Q_OBJECT
public:
    frmCXC_MovSelect();

    QTreeWidget *lvData;  // CODIGO, DESCRIPCION, TIPO

    /// Fills the list with the types the logged-in user may operate.
    void FillList();
    /// Opens the entry window of the selected type (nothing when the list is
    /// empty or the type has no entry window).
    void OpenEntry();

protected:
    void onShow() override;
    bool onClose() override;

private:
    bool loaded_ = false;  // filled since the window was last opened
};

}  // namespace tv::receivables
