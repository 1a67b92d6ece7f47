#pragma once
// Departments (article families): the rows of DEPARTAMENTOS and their master
// window frmDepa, "ABC de Departamentos", on the shared master window.
#include "core/masterwindow.h"
#include "platform/db/database.h"

#include <optional>

namespace tv::articles {

/// The name of department `code` (trailing blanks ignored), or nothing.
std::optional<QString> FindDepartment(const db::Database &db, const QString &code);
/// "Actualizar": inserts a new department or renames a stored one (one that
/// was deleted meanwhile is inserted again). The name is stored as typed.
void SaveDepartment(const db::Database &db, const QString &code, const QString &name, bool isNew);

/// "ABC de Departamentos". It never deletes: "Eliminar" stays disabled.
class frmDepa : public core::MasterWindow {
    Q_OBJECT
public:
    static constexpr int SearchKind = 17;
    frmDepa();

    QLineEdit *mDesc;

protected:
    bool loadRecord(const QString &code) override;
    bool storeRecord(const QString &code, bool isNew) override;
    void deleteRecord(const QString &code) override;
    void resetFields() override;
};

}  // namespace tv::articles
