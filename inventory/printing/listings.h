#pragma once
// The two layouts that list a document's lines in "Courier New": the default
// listing (every print format without a layout of its own) with its page
// header, and the ticket of print format 9. Both print at absolute positions
// and only while the document's lines are open; each is one print job.
#include "inventory/printing/printedpage.h"

namespace tv::inventory {

/// The header of page `page` of the default listing: agency, type, the
/// dot-labelled document lines, "PAGINA [n]" and the column titles. Leaves
/// the font at "Courier New" 8, not bold.
void PrintListingPageHeader(const PrintedDocument &d, int page);

/// The default listing: 55 lines a page (a new page repeats the header), then
/// sub-total, discount and total after the last line without a page test.
/// False when the job could not be sent.
bool PrintDefaultListing(const PrintedDocument &d);

/// The ticket: the listing's header without a page line, then code, quantity
/// and description of each line; no prices, no totals, no page test.
bool PrintTicketLayout(const PrintedDocument &d);

}  // namespace tv::inventory
