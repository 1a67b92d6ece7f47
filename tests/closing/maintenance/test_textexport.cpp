// frmText: the agency's movements and receipts of a date range written as
// four text files.
#include "closing/maintenance/text_window.h"
#include "closing/maintenance/textexport.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "tests/closing/maintenance/tobesco_fixture.h"

#include <QDir>
#include <QFile>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {

// Runs the export through its window and compares the files left in the folder byte for byte.
class TextExport : public test::TobescoTest {
protected:
    void SetUp() override
    {
        TobescoTest::SetUp();
        // With no CARPETA_ENVIO set in DATA.INI, the export writes to this folder, so a test that
        // sets that value must not look here.
        folder = QDir(ProgramFolder()).absoluteFilePath(u"Envio"_s);
    }
    // Opens the window with its range set but starts nothing; the test presses cEnviar itself,
    // once its rows are in place.
    closing::frmText &openText(const QDate &from, const QDate &to)
    {
        auto &w = test::openRegistered<closing::frmText>("frmText");
        w.mDel->setDate(from);
        w.mAl->setDate(to);
        return w;
    }
    // Answers "(none)" for a file that cannot be opened, so a missing file differs from an empty
    // one. The file is read without text mode, which keeps the CR LF line ends in the comparison.
    QByteArray file(const char *name)
    {
        QFile f(QDir(folder).absoluteFilePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QString folder;
};

TEST_F(TextExport, TheFourPartsAreWrittenOneQuotedLinePerRowOfTheRange)
{
    // The null columns ORDEN, EMISOR, AUTORIZACION and NUMPAGO must come out as empty fields, and
    // VENDEDOR keeps its trailing space. The ñ is expected as the single byte F1; the expected
    // literal is split after it because the following "a" would otherwise be read as another hex
    // digit.
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, CLIENTE, VALOR, IVA, TOTAL, COSTO, ORDEN, ENVIO, "
         "VENDEDOR, CONTCRED, ABONO, SALDO, DIAS, FVENCIMIENTO, TIPOTRAN, MESCON, TCLIENTE, TDIR, TTEL, TNIT, "
         "COMISION, PAGO, EMISOR, AUTORIZACION, NUMPAGO) VALUES('002', 15, '002-15', '2026-03-02 00:00:00', "
         "'C01', 112, 12, 100, 60.5, NULL, 0, 'V1 ', 2, 0, 112, 30, '2026-04-01 09:15:00', 'A', '32026', "
         "'Peña | Hijos', 'Zona 1', '555', '123-4', 1.25, 1, NULL, NULL, NULL)");
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA) VALUES('002', 16, '002-16', '2026-03-01 00:00:00')");
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA) VALUES('002', 17, '002-17', '2026-03-03 10:00:00')");
    line("MOV01B", "002", 15, "A1", 3, 2.5, at(2026, 3, 2));
    // Dated at midnight of the last day, this row is inside the range, while 002-17, ten hours
    // later on the same day, is not: the upper bound is the start of that day. The null CLIENTE
    // has no field in the expected line.
    exec("INSERT INTO REC01B(NUMERO, FECHA, CLIENTE, FACTURA, SALDO, ABONO, NSALDO) "
         "VALUES(7, '2026-03-03 00:00:00', NULL, 15, 112, 100, 12)");
    // No receipt header in the range: the older file stays.
    QDir().mkpath(folder);
    // The known content tells a file left alone from one rewritten, which would begin with the
    // agency number, or removed, which file() would give as "(none)".
    QFile older(QDir(folder).absoluteFilePath(u"RecCab.txt"_s));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();

    auto &w = openText(QDate(2026, 3, 2), QDate(2026, 3, 3));
    EXPECT_EQ(w.lMes->text(), u"PROGRESO"_s);
    w.cEnviar->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"Los archivos se generaron con exito"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"GENERACION"_s);
    // The label still names the last part run, and the bar is back at 0.
    EXPECT_EQ(w.lMes->text(), u"DETALLE DE RECIBOS"_s);
    EXPECT_EQ(w.pbControl->value(), 0);

    // Headers: 002-16 is before the range, 002-17 later in the day of its end.
    EXPECT_EQ(file("MovCab.txt"), "\"01\"\r\n\"002-15|00215|02/03/2026|C01|112|12|100|60.5||0|V1 |2|0|112|30|"
                                  "01/04/2026 09:15:00|A|32026|Pe\xF1"
                                  "a | Hijos|Zona 1|555|123-4|1.25|1|||\"\r\n");
    // The agency number stands alone on the first line. The second field of a row joins code and
    // number without a separator: 002 and 15 give 00215.
    EXPECT_EQ(file("MovDet.txt"), "\"01\"\r\n\"002-15|00215|02/03/2026||A1||3|2.5|0|1|1|1|1|0||C\"\r\n");
    EXPECT_EQ(file("RecCab.txt"), "older");
    EXPECT_EQ(file("RecDet.txt"), "\"01\"\r\n\"7|03/03/2026|15|112|100|12\"\r\n");

    // "Recibir" does nothing.
    ui::Messages::clear();
    w.cRecibir->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
}

TEST_F(TextExport, ARangeThatSelectsNothingWritesNoFileAndStillReportsSuccess)
{
    line("MOV01B", "002", 15, "A1", 3, 2.5, at(2026, 3, 2));
    // The range is reversed, from 3 March to 2 March, so even the line dated on its last day is
    // not selected. Not even a file with just the agency line may appear.
    auto &w = openText(QDate(2026, 3, 3), QDate(2026, 3, 2));
    w.cEnviar->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"Los archivos se generaron con exito"_s});
    EXPECT_FALSE(QFile::exists(QDir(folder).absoluteFilePath(u"MovDet.txt"_s)));
}

TEST_F(TextExport, AFileThatCannotBeWrittenIsReportedWithoutTheSuccessMessage)
{
    // The folder set in DATA.INI is a file.
    const QString blocked = QDir(ProgramFolder()).absoluteFilePath(u"bloqueado"_s);
    // Opening for writing creates an empty file under the name the export needs for its folder.
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The value is a bare name, which ExportFolder() resolves against the program folder, as the
    // next check shows.
    WriteIniValue(DataIniPath(), u"SISTEMA"_s, u"CARPETA_ENVIO"_s, u"bloqueado"_s);
    EXPECT_EQ(closing::ExportFolder(), blocked);
    // A part without rows writes no file and so could not fail. This row makes MovDet.txt the
    // first file attempted, hence the name expected in the message.
    line("MOV01B", "002", 15, "A1", 3, 2.5, at(2026, 3, 2));
    auto &w = openText(QDate(2026, 3, 2), QDate(2026, 3, 2));
    w.cEnviar->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().title, u"ERROR"_s);
    EXPECT_TRUE(ui::Messages::shown().first().text.startsWith(u"NO SE PUDO ESCRIBIR EL ARCHIVO"_s))
        << ui::Messages::shown().first().text.toStdString();
    EXPECT_TRUE(ui::Messages::shown().first().text.contains(u"MovDet.txt"_s));
    // The details say why, in Spanish.
    EXPECT_TRUE(ui::Messages::shown().first().details.contains(u"es un archivo, no una carpeta"_s))
        << ui::Messages::shown().first().details.toStdString();
}

}  // namespace
