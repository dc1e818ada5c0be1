#pragma once
// Which pages of a print go to the printer, and in which order. The system's print dialog
// leaves some choices to the program (a range of pages, the page on show, last page first,
// copies on a device that makes none) and hands others to the print system, which does them
// on the pages it gets (a typed list of pages, odd or even pages, copies on a print server).
// What the print system does must not be done twice.
#include <QList>
#include <QPageRanges>

class QPrinter;

struct PageChoice {
    enum class Range { All, Pages, Current };
    Range range = Range::All;
    QPageRanges pages;                 // pages from 1, with Range::Pages
    bool printSystemSelectsPages = false; // the print system keeps the chosen pages itself
    bool lastPageFirst = false;
    int copies = 1;
    bool printSystemMakesCopies = true;
    bool collate = true;
};

// What the user chose on `printer` in the print dialog. Where the print server picks the pages
// out of what it receives, it is also asked to reverse their order when the user wants the
// last page first: the pages it picks are numbered as the document numbers them.
PageChoice pageChoiceOf(QPrinter &printer);

// The pages to draw, from 0, in the order they go out, for a print of `pageCount` pages while
// page `currentPage` (from 0) is on show. Pages past the document are left out; copies the
// print system does not make are in the list.
QList<int> pagesToSend(const PageChoice &choice, int pageCount, int currentPage);
