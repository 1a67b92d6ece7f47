#pragma once
// Renderers of the page model. One step, paintPage, draws a page on any
// painter; printing, PDF, PNG and the preview all go through it.
#include "platform/printing/page.h"
#include "platform/printing/pagestore.h"

#include <QString>

class QPainter;
class QPrinter;

namespace tv::print {

/// Draws `page` on `painter`, whose device has `dpi` dots per inch and whose
/// origin is the page's printable top-left corner.
void paintPage(QPainter &painter, const Page &page, double dpi);

/// Writes the document as a PDF file; false when the file cannot be written.
bool writePdf(const Document &doc, const QString &path);
/// The same for pages handed out one at a time.
bool writePdf(const PageSource &pages, const QString &path);
/// Writes one PNG per page: `basePath` + "-" + page number (from 1) + ".png".
/// Returns the files written (empty on failure).
QStringList writePng(const Document &doc, const QString &basePath, int dpi = 150);
/// One page as an image at `dpi`, white paper.
QImage pageImage(const Page &page, double dpi);
/// Prints the document on an already configured printer (copies included).
bool printOn(const Document &doc, QPrinter &printer);
bool printOn(const PageSource &pages, QPrinter &printer);

}  // namespace tv::print
