#pragma once
// Printing through real print queues: the test run's own spooler
// (tools/print-queues.sh) with named PDF-backed queues, and each job read back
// from the PDF its queue wrote, as a printer would have received it. Without
// that spooler (TRALVIO_TEST_PRINT_DIR unset) the tests that need it skip.
#include "tests/support/testdb.h"

#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace tv::test {

/// A PDF file read back with the poppler tools.
struct PdfFile {
    QString file;

    /// The printed text, page after page (blanks between words come out single).
    QString text() const;
    int pageCount() const;
    /// Size of page `page` (from 1) in points, as it is read: a page the
    /// spooler turned a quarter round gives its width and height swapped back.
    QSizeF pageSizePt(int page = 1) const;
    /// The fonts of the file, without the subset prefix ("LiberationMono").
    QStringList fonts() const;
    /// Width in points of the first printed word equal to `word`; -1 when absent.
    double wordWidthPt(const QString &word) const;
};

/// One job as its queue printed it: the PDF the queue wrote.
struct PrintedJob : PdfFile {
    int id = 0;
    QString queue;  ///< the queue that printed it
};

class PrintQueues {
public:
    // The queues tools/print-queues.sh creates.
    static inline const QString kDefaultQueue = QStringLiteral("Laser_Oficina");   ///< the spooler's default
    static inline const QString kInvoiceQueue = QStringLiteral("Epson_LX-300");    ///< dot-matrix invoices
    static inline const QString kTicketQueue = QStringLiteral("Tickets_Pedidos");  ///< order tickets

    /// The folder the queues write their PDF files in; empty without a spooler.
    static QString outputFolder();
    static bool running() { return !outputFolder().isEmpty(); }

    /// From now on jobs go to the spooler (no capture), the printer object
    /// starts again on the default printer, and only jobs sent after this
    /// count for printed().
    PrintQueues();
    ~PrintQueues();

    /// Writes `printer` as `key` ("FACTURAS", "PEDIDOS") of section `code` in
    /// the printer settings file, as the transaction-type window does.
    static void namePrinter(const QString &code, const QString &key, const QString &printer);

    /// The oldest job titled `title` sent since this object was made and not
    /// returned before, once its queue has printed it. Waits at most a minute;
    /// fails the test (and gives nothing) when the job does not come out.
    std::optional<PrintedJob> printed(const QString &title);
    /// How many jobs reached the spooler since this object was made (a job
    /// a queue refused never does).
    int jobsSent() const;

private:
    int lastJobBefore_ = 0;
    QSet<int> taken_;
    bool taking_ = false;
};

/// While it lives, queue `queue` refuses every job sent to it (as a printer
/// set to reject jobs does); it accepts them again afterwards.
class RefusingQueue {
public:
    explicit RefusingQueue(const QString &queue);
    ~RefusingQueue();
    RefusingQueue(const RefusingQueue &) = delete;
    RefusingQueue &operator=(const RefusingQueue &) = delete;

private:
    QString queue_;
};

/// While it lives, the process sees a spooler that does not answer: no
/// printers at all, as on a workstation without any.
class NoPrinters {
public:
    NoPrinters();
    ~NoPrinters();
    NoPrinters(const NoPrinters &) = delete;
    NoPrinters &operator=(const NoPrinters &) = delete;

private:
    std::optional<QByteArray> saved_;
};

/// A fixture made of `Base` whose tests print through the spooler's queues
/// (`queues`), skipped when there is none.
template <class Base = DbTest>
class PrintQueueTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!PrintQueues::running())
            GTEST_SKIP() << "no print spooler for the tests (tools/print-queues.sh starts one)";
        queues.emplace();
    }
    void TearDown() override
    {
        queues.reset();
        Base::TearDown();
    }
    std::optional<PrintQueues> queues;
};

}  // namespace tv::test
