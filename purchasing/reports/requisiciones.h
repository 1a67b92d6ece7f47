#pragma once
// frmTraslados_Req, "Requisicion de Mercaderia": the goods requisitions of
// the current month, read only, sortable by any column. Known to the window
// registry by name; no menu item opens it.
#include "platform/ui/forms.h"

#include <optional>

class QPushButton;
class QLabel;
class QTreeWidget;

namespace tv::purchasing {

class frmTraslados_Req : public ui::Form {
    Q_OBJECT
public:
    frmTraslados_Req();

    QLabel *mTitulo;
    QTreeWidget *lvData;
    QPushButton *cNuevo, *cModificar, *cImprimir, *cFiltros, *cEliminar, *cSalida;

    /// Reads the month's requisitions in number order; the sort is reset.
    void LoadList();
    /// A click on a column title: "NUMERO" reloads, any other sorts by the
    /// column's texts, the order flipping at each click.
    void ColumnClick(int column);

protected:
    void onShow() override;
    bool onClose() override;

private:
    std::optional<Qt::SortOrder> order_;
};

}  // namespace tv::purchasing
