#pragma once
// Dated notes users write about a client, and the dialog that lists them
// oldest first and adds one.
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tv::partners {

/// One note with its author's name.
struct ClientNote {
    QDateTime fecha;
    QString usuario;
    QString nota;
    QString nombre;  // USUARIOS.NOMBRE of the author
};

/// The client's notes whose author is a known user, oldest first.
QList<ClientNote> ClientNotes(const db::Database &db, const QString &code);
/// Stores a note in upper case, dated now, under the user's code.
void AddClientNote(const db::Database &db, const QString &code, const QString &userCode, const QString &text);

/// "Observaciones Clientes": the notes of the client whose code `clientCode`
/// gives at the moment the notes are read or a note is saved.
class frmNotasCliente : public ui::Form {
    Q_OBJECT
public:
    explicit frmNotasCliente(std::function<QString()> clientCode);

    QTableWidget *dgData;  // columns: CLIENTE, FECHA, USUARIO, NOTA, NOMBRE (FECHA and NOMBRE shown)
    QPlainTextEdit *cMemo;
    QPushButton *cNueva;
    QPushButton *cGrabar;
    QPushButton *cSalir;

    /// Reads the notes into the grid and returns to viewing.
    void LoadClientNotes();
    /// "Agregar": an empty memo to write a note in.
    void newNote();
    /// "Actualizar": stores the memo as a note and reads the notes again.
    void saveNote();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentNote();
    std::function<QString()> clientCode_;
};

}  // namespace tv::partners
