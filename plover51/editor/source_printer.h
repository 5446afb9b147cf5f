#pragma once
// A source document on paper: its lines (or the selected ones) in the
// editor's font scaled to the printer, broken into rows of the page's
// width, plain black or in the syntax colours, with a header of the file's
// name and time and a footer of the page number.

#include "plover51/editor/page_layout.h"

#include <QDateTime>
#include <QString>

class QPrinter;

namespace plover51 {

class ZSourceDoc;

struct PrintRequest {
    bool colour = true;
    PrintMargins margins;
    int firstLine = 0;  // 0-based, both included; lastLine -1: to the end
    int lastLine = -1;
    QString header;  // the file's name
    QDateTime time;  // shown in the header
};

// Paints the pages on the printer (or the preview's printer); the number
// of pages, 0 when the printer could not be painted on.
int PrintSource(QPrinter &printer, const ZSourceDoc &document, const PrintRequest &request);

// The header's time: the file's last change, or now for a file that has no
// extension or is not on disk.
QDateTime PrintHeaderTime(const QString &path);

}  // namespace plover51
