/*
 * Reads and stores the dated notes of a client and runs the dialog over them. The dialog has two
 * states: viewing, with the memo disabled and "Agregar" enabled, and writing, with the memo and
 * "Actualizar" enabled. Loading always ends in viewing, newNote() switches to writing, and a
 * successful save loads again. The grid holds the full text of the notes in a hidden column, from
 * which the memo is filled without another query.
 */
#include "catalogs/partners/notas.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/releasekeys.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::partners {

namespace {
// The order must match the header labels in the constructor and the `cells` array in
// LoadClientNotes(); ColCount sizes both the grid and that array, so a new column goes before it.
enum Col { ColCliente, ColFecha, ColUsuario, ColNota, ColNombre, ColCount };
}

QList<ClientNote> ClientNotes(const db::Database &db, const QString &code)
{
    // Notes of unknown authors are left out, as the join with the users does.
    db::Query q(db, QStringLiteral("SELECT A.FECHA, A.USUARIO, A.NOTA, B.NOMBRE FROM NOTAS_CLIENTES A, USUARIOS B "
                                   "WHERE A.CLIENTE = :c AND A.USUARIO = B.CODIGO ORDER BY A.FECHA, A.ID"));
    // A.ID settles the order of notes that carry the same FECHA, so the list does not shift
    // between two reads.
    q.bindCode(QStringLiteral(":c"), code).exec();
    QList<ClientNote> out;
    while (q.next())
        out.append({q.dateTime(QStringLiteral("FECHA")), q.text(QStringLiteral("USUARIO")),
                    q.text(QStringLiteral("NOTA")), q.text(QStringLiteral("NOMBRE"))});
    return out;
}

void AddClientNote(const db::Database &db, const QString &code, const QString &userCode, const QString &text)
{
    db::Query q(db, QStringLiteral("INSERT INTO NOTAS_CLIENTES(CLIENTE, FECHA, USUARIO, NOTA) VALUES(:c, :f, :u, :n)"));
    // The row's ID is not supplied here, although ClientNotes() sorts by it; the insert relies on
    // the database to fill it in.
    q.bindCode(QStringLiteral(":c"), code)
        .bind(QStringLiteral(":f"), Clock::now())
        .bind(QStringLiteral(":u"), userCode)
        .bind(QStringLiteral(":n"), text.toUpper())
        .exec();
}

frmNotasCliente::frmNotasCliente(std::function<QString()> clientCode)
    : ui::Form(QStringLiteral("frmNotasCliente")), clientCode_(std::move(clientCode))
{
    setWindowTitle(QStringLiteral("Observaciones Clientes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dgData = new QTableWidget(0, ColCount, this);
    dgData->setObjectName(QStringLiteral("dgData"));
    dgData->setHorizontalHeaderLabels({QStringLiteral("CLIENTE"), QStringLiteral("FECHA"), QStringLiteral("USUARIO"),
                                       QStringLiteral("NOTA"), QStringLiteral("NOMBRE")});
    // Hidden columns still hold their items: showCurrentNote() takes the memo's text from ColNota,
    // so that column may be hidden but not removed.
    for (int c : {ColCliente, ColUsuario, ColNota}) dgData->setColumnHidden(c, true);
    dgData->setColumnWidth(ColFecha, 135);
    dgData->setColumnWidth(ColNombre, 165);
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dgData->verticalHeader()->setDefaultSectionSize(20);
    // Routes the grid's key events through eventFilter(), which is what brings a note into the
    // memo.
    dgData->installEventFilter(this);
    // A key held down moves through the notes and shows the one it stops at.
    ui::ActsOnReleaseAfterPress(dgData);
    cMemo = new QPlainTextEdit(this);
    cMemo->setObjectName(QStringLiteral("cMemo"));
    cNueva = new QPushButton(QStringLiteral("Agregar"), this);
    cNueva->setObjectName(QStringLiteral("cNueva"));
    cGrabar = new QPushButton(QStringLiteral("Actualizar"), this);
    cGrabar->setObjectName(QStringLiteral("cGrabar"));
    cSalir = new QPushButton(QStringLiteral("Salida"), this);
    cSalir->setObjectName(QStringLiteral("cSalir"));

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(dgData, 1);
    top->addWidget(cMemo, 1);
    lay->addLayout(top, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cNueva, cGrabar, cSalir}) buttons->addWidget(b);
    lay->addLayout(buttons);
    setFixedSize(720, 360);

    connect(cNueva, &QPushButton::clicked, this, &frmNotasCliente::newNote);
    connect(cGrabar, &QPushButton::clicked, this, &frmNotasCliente::saveNote);
    connect(cSalir, &QPushButton::clicked, this, &QWidget::close);
}

void frmNotasCliente::onShow() { LoadClientNotes(); }

bool frmNotasCliente::eventFilter(QObject *watched, QEvent *event)
{
    // Moving through the notes with the keyboard shows each in the memo; a
    // mouse click does not.
    if (watched == dgData && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // The base filter sees the key first and its answer is passed on unchanged, so showing a
        // note never swallows a key. Only the release fills the memo; by then the press has
        // already moved the current row.
        const bool handled = ui::Form::eventFilter(watched, event);
        if (event->type() == QEvent::KeyRelease) showCurrentNote();
        return handled;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmNotasCliente::showCurrentNote()
{
    // With no rows the memo is left as it is.
    if (dgData->rowCount() == 0) return;
    // currentRow() is -1 when the grid has no current cell; the first note is then taken.
    const int row = dgData->currentRow() < 0 ? 0 : dgData->currentRow();
    if (const QTableWidgetItem *note = dgData->item(row, ColNota)) cMemo->setPlainText(note->text());
}

void frmNotasCliente::LoadClientNotes()
{
    // Emptied before the read, so that when the query fails the grid does not go on showing notes
    // from an earlier load.
    dgData->setRowCount(0);
    core::RunShowingDbError(this, QStringLiteral("NO SE PUDIERON LEER LAS NOTAS DEL CLIENTE"), [&] {
        // Asked once per load, so the query and the CLIENTE column use the same code even if the
        // source changes later.
        const QString code = clientCode_();
        const QList<ClientNote> notes = ClientNotes(core::mainDb(), code);
        dgData->setRowCount(int(notes.size()));
        const QString dateFormat =
            core::ctx().DateColumnFormat.isEmpty() ? QStringLiteral("dd-MMM-yyyy") : core::ctx().DateColumnFormat;
        for (int r = 0; r < notes.size(); ++r) {
            const ClientNote &n = notes[r];
            // The configured format covers only the day, so the time is added separately, as in "
            // 14:07".
            const QString when =
                core::FormatDate(n.fecha.date(), dateFormat) + n.fecha.toString(QStringLiteral(" HH:mm"));
            const QString cells[ColCount] = {code, when, n.usuario, n.nota, n.nombre};
            for (int c = 0; c < ColCount; ++c) dgData->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        // ColFecha is the first visible column; ColCliente, at index 0, is hidden. Making the cell
        // current does not fill the memo, which waits for a key release.
        if (!notes.isEmpty()) dgData->setCurrentCell(0, ColFecha);
    });
    // These run after a failed read as well, because the error is reported inside the call above
    // and does not leave this method. The dialog therefore always comes back to viewing.
    cMemo->setEnabled(false);
    cGrabar->setEnabled(false);
    cNueva->setEnabled(true);
}

void frmNotasCliente::newNote()
{
    cMemo->clear();
    cMemo->setEnabled(true);
    cNueva->setEnabled(false);
    cGrabar->setEnabled(true);
    cMemo->setFocus();
}

void frmNotasCliente::saveNote()
{
    // When the note cannot be stored the memo keeps it, so nothing typed is lost.
    if (!core::RunShowingDbError(this, QStringLiteral("NO SE PUDO GUARDAR LA NOTA"), [this] {
            AddClientNote(core::mainDb(), clientCode_(), core::ctx().SessionUserCode, cMemo->toPlainText());
        }))
        return;
    // Besides showing the new note, this puts the buttons back to viewing; the early return above
    // skips it, so after a failure the memo stays editable and "Actualizar" can be pressed again.
    LoadClientNotes();
    dgData->setFocus();
}

}  // namespace tv::partners
