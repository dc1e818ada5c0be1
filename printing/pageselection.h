#pragma once
// Which pages of a print go to the printer, and in which order. The system's print dialog
// leaves its choices on the printer and, for a print server, among the options the server
// gets. The program picks the pages itself, in the document's own numbering: a range or a
// typed list of pages, the page on show, odd or even pages, last page first. The server is
// left only the copies it makes, and is told to print the pages it gets as they come, one
// label sheet on each sheet of paper, at full size: label sheets are never picked again, put
// several to a page, reordered, turned or scaled, whatever a queue's own defaults say.
#include <QList>
#include <QPageRanges>

class QPrinter;

struct PageChoice {
    enum class Range { All, Pages, Current };
    enum class Parity { All, Odd, Even }; // counted in the document's numbering
    Range range = Range::All;
    QPageRanges pages;                 // pages from 1, with Range::Pages
    Parity parity = Parity::All;       // with Range::All and Range::Pages
    bool lastPageFirst = false;
    int copies = 1;
    bool printSystemMakesCopies = true;
    bool collate = true;
};

// What the user chose on `printer` in the print dialog.
PageChoice pageChoiceOf(const QPrinter &printer);

// The pages to draw, from 0, in the order they go out, for a print of `pageCount` pages while
// page `currentPage` (from 0) is on show. Pages past the document are left out; copies the
// print system does not make are in the list.
QList<int> pagesToSend(const PageChoice &choice, int pageCount, int currentPage);

// The pages to draw on `printer` as the print dialog left it (pagesToSend of its choices).
// The options for a print server are rewritten to match: the server prints every one of the
// pages it gets, in the order they come, one to a sheet of paper, upright and at full size,
// and makes the copies asked for, collated or not as asked; none of the options of the queue
// the print goes to changes that. A printer without a print server keeps no such options.
QList<int> pagesToPrint(QPrinter &printer, int pageCount, int currentPage);
