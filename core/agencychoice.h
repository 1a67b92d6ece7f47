#pragma once
// The agency choice: lists the agencies, and binds the agency part of the work
// context (table names, rates, tax factor, open period, the accounting
// sibling's installation id) to the chosen Agencias row.
#include "core/workcontext.h"
#include "platform/ui/forms.h"

class QListWidget;

namespace tv::core {

/// Replaces the agency part of `c` with agency `numero`'s row of Agencias and
/// reads the accounting sibling's installation id again. Every table name the
/// row holds must be a plain identifier; on any error (no such agency, a bad
/// name) it throws db::DbError and `c` keeps what it held.
void LoadAgency(WorkContext &c, const db::Database &db, const QString &numero);

/// Sets the open period members from the agency row's MesCon, Mes and Ano:
/// the key as stored, the text ("Marzo      2020"), the first and last day.
void SetOpenPeriod(WorkContext &c, const QString &mesCon, int mes, int ano);

class frmSeleEmp : public ui::Form {
    Q_OBJECT
public:
    frmSeleEmp();
    QListWidget *lCodigo;
    QListWidget *lNombre;

    /// Lists the agencies in number order and selects the first.
    void load();
    /// Chooses the selected agency, writes the main menu's agency and period
    /// labels and closes (which shows the main menu).
    void choose();

protected:
    void onShow() override;
    bool onClose() override;
};

/// The agency choice window (created, hidden, at first use).
frmSeleEmp &AgencyChoiceWindow();
/// Shows frmSeleEmp.
void ShowAgencyChoice();

}  // namespace tv::core
