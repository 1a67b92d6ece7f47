/*
 * Drives the client notes dialog through its buttons, keys and mouse, then checks the grid, the
 * memo and the NOTAS_CLIENTES table against each other. The fixture stores two clients, opens the
 * dialog from the client window on a given code, writes notes and reads the grid back as text.
 * Rows put straight into the table with SQL play the part of notes the dialog did not save itself,
 * so a test can tell a grid that was read again from one that was not.
 */
#include "catalogs/partners/notas.h"
#include "platform/db/clock.h"
#include "tests/catalogs/partners/clientes_fixture.h"
#include "tests/support/widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>

using namespace tv;
using namespace tv::partners;

namespace {
class Notes : public test::ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
        storeClient("'c03', 'BETA', 'BETA SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    }
    // The code is looked up before cNotas is pressed, since the dialog lists the notes of the
    // client on screen. A fatal assertion cannot be used in a function that returns a value, so a
    // failed check here does not stop the test; callers put ASSERT_TRUE on the pointer before they
    // use it.
    frmNotasCliente *openNotes(const char *code)
    {
        window();
        // In this corner a dialog centred over a narrower client window would start off the
        // screen, which is the case AClientWithoutNotesShowsAnEmptyGrid checks.
        w->move(w->screen()->availableGeometry().topLeft());
        lookUp(QString::fromLatin1(code));
        test::click(w.get(), QStringLiteral("cNotas"));
        frmNotasCliente *d = w->notesDialog();
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    // insertPlainText adds to what the memo holds, so the note is exactly the given text only if
    // cNueva has emptied the memo first.
    void write(frmNotasCliente *d, const QString &text)
    {
        test::click(d, QStringLiteral("cNueva"));
        EXPECT_TRUE(d->cMemo->isEnabled());
        EXPECT_TRUE(d->cMemo->toPlainText().isEmpty());
        d->cMemo->insertPlainText(text);
        test::click(d, QStringLiteral("cGrabar"));
    }
    // One string per row, top to bottom, from column 1 (the date) and column 4 (the user's name),
    // so a single comparison covers order, content and row count.
    QStringList shown(frmNotasCliente *d)
    {
        QStringList out;
        for (int r = 0; r < d->dgData->rowCount(); ++r)
            out << d->dgData->item(r, 1)->text() + u'|' + d->dgData->item(r, 4)->text();
        return out;
    }
};
}  // namespace

TEST_F(Notes, NotesAreStoredInUpperCaseAndListedOldestFirst)
{
    // An older note, and one by a user who no longer exists.
    db.exec(QStringLiteral("INSERT INTO NOTAS_CLIENTES(CLIENTE, FECHA, USUARIO, NOTA) "
                           "VALUES('c02', '2026-01-20 08:00:00', 'ana', 'PRIMERA')"));
    // This row has the right client but must stay out of the grid: the list below expects one line
    // although two notes are stored.
    db.exec(QStringLiteral("INSERT INTO NOTAS_CLIENTES(CLIENTE, FECHA, USUARIO, NOTA) "
                           "VALUES('c02', '2026-02-01 08:00:00', 'ben', 'DE BEN')"));
    frmNotasCliente *d = openNotes("c02");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Observaciones Clientes"));
    // The client window stays enabled behind the dialog;
    // TheNoteGoesToTheCodeOnScreenAndIsReadOnlyWhenOpened depends on that.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(d->cMemo->isEnabled());
    EXPECT_FALSE(d->cGrabar->isEnabled());
    EXPECT_TRUE(d->cNueva->isEnabled());
    EXPECT_EQ(shown(d), QStringList{QStringLiteral("20-Ene-2026 08:00|ANA LOPEZ")});

    write(d, QStringLiteral("Cobrar el viernes, señor Núñez"));
    EXPECT_EQ(d->cMemo->toPlainText(), QStringLiteral("Cobrar el viernes, señor Núñez"));  // as typed
    EXPECT_FALSE(d->cMemo->isEnabled());
    EXPECT_FALSE(d->cGrabar->isEnabled());
    // The first note was saved at 10:30, so this one gets 10:31, and going back 3600 seconds then
    // gives the third 09:31. Saving order and date order now differ, and the grid must follow the
    // dates.
    Clock::freeze(Clock::now().addSecs(60));
    write(d, QStringLiteral("segunda"));
    Clock::freeze(Clock::now().addSecs(-3600));  // same day, earlier hour: still listed by date
    write(d, QStringLiteral("tercera"));
    EXPECT_EQ(shown(d),
              (QStringList{QStringLiteral("20-Ene-2026 08:00|ANA LOPEZ"), QStringLiteral("16-Mar-2026 09:31|ANA LOPEZ"),
                           QStringLiteral("16-Mar-2026 10:30|ANA LOPEZ"),
                           QStringLiteral("16-Mar-2026 10:31|ANA LOPEZ")}));

    // Reads the table itself, because the memo still shows a note as it was typed while the stored
    // text is in upper case, Ñ and Ú included. The filter on the user leaves out the row by ben.
    db::Query q(db, QStringLiteral("SELECT FECHA, USUARIO, NOTA FROM NOTAS_CLIENTES WHERE CLIENTE = 'c02' "
                                   "AND USUARIO = 'ana' ORDER BY FECHA"));
    q.exec();
    QStringList stored;
    while (q.next())
        stored << q.dateTime(QStringLiteral("FECHA")).toString(QStringLiteral("yyyy-MM-dd HH:mm")) + u'|'
                      + q.text(QStringLiteral("NOTA"));
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("2026-01-20 08:00|PRIMERA"), QStringLiteral("2026-03-16 09:31|TERCERA"),
                           QStringLiteral("2026-03-16 10:30|COBRAR EL VIERNES, SEÑOR NÚÑEZ"),
                           QStringLiteral("2026-03-16 10:31|SEGUNDA")}));

    // Moving through the grid with the keyboard shows each note.
    d->dgData->setFocus();
    // Row 0 is PRIMERA and row 1 is TERCERA, so two steps down stop at row 2, the note of 10:30.
    d->dgData->setCurrentCell(0, 1);
    test::keyStroke(d->dgData, Qt::Key_Down);
    test::keyStroke(d->dgData, Qt::Key_Down);
    EXPECT_EQ(d->cMemo->toPlainText(), QStringLiteral("COBRAR EL VIERNES, SEÑOR NÚÑEZ"));
    // A click does not.
    QTest::mouseClick(d->dgData->viewport(), Qt::LeftButton, {},
                      d->dgData->visualItemRect(d->dgData->item(0, 1)).center());
    // The click did move the current row, so the unchanged memo below is not just a click that
    // missed.
    EXPECT_EQ(d->dgData->currentRow(), 0);
    EXPECT_EQ(d->cMemo->toPlainText(), QStringLiteral("COBRAR EL VIERNES, SEÑOR NÚÑEZ"));
}

// A key held down in the grid moves through the notes and shows the one it
// stops at, once, whether the repeats come marked or as a release and a
// press at one time stamp.
TEST_F(Notes, AKeyHeldDownInTheGridShowsOneNote)
{
    const char *notes[] = {"UNA", "DOS", "TRES", "CUATRO"};
    // The loop number becomes the last digit of the day, 20 to 23 January, so the rows stand in
    // array order: UNA is row 0 and CUATRO is row 3.
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO NOTAS_CLIENTES(CLIENTE, FECHA, USUARIO, NOTA) "
                               "VALUES('c02', '2026-01-2%1 08:00:00', 'ana', '%2')")
                    .arg(i)
                    .arg(QString::fromLatin1(notes[i])));
    frmNotasCliente *d = openNotes("c02");
    ASSERT_TRUE(d);
    d->activateWindow();
    ASSERT_TRUE(test::waitActive(d));
    QSignalSpy memo(d->cMemo, &QPlainTextEdit::textChanged);
    // What one note shown makes the memo tell.
    d->dgData->setCurrentCell(1, 1);
    // A press without repeats goes from row 1 to row 2. Showing one note may emit textChanged more
    // than once, so the number is measured here instead of being assumed to be 1.
    test::holdKey(d->dgData, Qt::Key_Down, 0);
    ASSERT_EQ(d->cMemo->toPlainText(), QStringLiteral("TRES"));
    const qsizetype once = memo.count();
    ASSERT_GT(once, 0);
    // Ten repeats are more than four rows need, so the selection ends at the last or first row
    // whichever key is held.
    const struct {
        int key, from;
        const char *note;
    } cases[] = {{Qt::Key_Down, 0, "CUATRO"}, {Qt::Key_Up, 3, "UNA"}, {Qt::Key_PageDown, 0, "CUATRO"}};
    for (const auto &c : cases)
        for (const test::Repeats how : {test::Repeats::Unmarked, test::Repeats::Mixed}) {
            SCOPED_TRACE(std::string(c.note) + (how == test::Repeats::Mixed ? " mixed" : " unmarked"));
            // The start row is set before the spy is cleared, so signals from placing the cursor
            // are not counted as notes shown.
            d->dgData->setCurrentCell(c.from, 1);
            memo.clear();
            test::holdKey(d->dgData, c.key, 10, how);
            EXPECT_EQ(d->cMemo->toPlainText(), QString::fromLatin1(c.note));
            // The second run of a case ends on the text the memo already had from the first, so
            // only this count proves that the note was shown again, and once.
            EXPECT_EQ(memo.count(), once) << "one note shown";
        }
}

TEST_F(Notes, AClientWithoutNotesShowsAnEmptyGrid)
{
    frmNotasCliente *d = openNotes("c03");
    ASSERT_TRUE(d);
    // Wider than the client window at the screen's edge, it still opens wholly on the screen.
    EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
    EXPECT_EQ(d->dgData->rowCount(), 0);
    d->dgData->setFocus();
    // With no rows there is no item under the cursor, and the key must leave the memo empty.
    test::keyStroke(d->dgData, Qt::Key_Down);
    EXPECT_TRUE(d->cMemo->toPlainText().isEmpty());
}

TEST_F(Notes, TheNoteGoesToTheCodeOnScreenAndIsReadOnlyWhenOpened)
{
    frmNotasCliente *d = openNotes("c02");
    ASSERT_TRUE(d);
    // The client window stays usable; the next note goes to the code it shows then.
    lookUp(QStringLiteral("c03"));
    write(d, QStringLiteral("para beta"));
    // The table holds just this one note, so the query needs no WHERE to find the client it was
    // saved for.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CLIENTE FROM NOTAS_CLIENTES")).toString(), QStringLiteral("c03"));
    EXPECT_EQ(d->dgData->rowCount(), 1);

    // "Notas" again while open brings the dialog forward without reading the notes again.
    db.exec(QStringLiteral("INSERT INTO NOTAS_CLIENTES(CLIENTE, FECHA, USUARIO, NOTA) "
                           "VALUES('c03', '2026-01-20 08:00:00', 'ana', 'OTRA')"));
    test::click(w.get(), QStringLiteral("cNotas"));
    EXPECT_EQ(w->notesDialog(), d);
    EXPECT_EQ(d->dgData->rowCount(), 1);
    // Opened again after closing, it reads them.
    test::click(d, QStringLiteral("cSalir"));
    EXPECT_FALSE(d->isVisible());
    test::click(w.get(), QStringLiteral("cNotas"));
    EXPECT_EQ(d->dgData->rowCount(), 2);
}
