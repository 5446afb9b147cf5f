// Print, Print Preview and Print Setup of the active source view.

#include "plover51/commands/frame_command_parts.h"

#include "plover51/editor/print_dialogs.h"
#include "plover51/editor/source_printer.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace plover51 {

namespace {

// Fills what printing and the preview have in common; the line range keeps the defaults of
// PrintRequest until OnFilePrint narrows it.
PrintRequest requestFor(const ZSourceDoc &document, const PrintOptions &options)
{
    PrintRequest request;
    request.colour = options.colour;
    request.margins = options.margins;
    // A document without a path has no file name, so its title heads the page; C:/src/main.c gives
    // main.c.
    request.header = document.path().isEmpty() ? document.title() : QFileInfo(document.path()).fileName();
    request.time = PrintHeaderTime(document.path());
    return request;
}

}  // namespace

QPrinter &FrameCommandParts::printer()
{
    // Made on first use and then shared by the three commands, so a page setup holds for the next
    // print and preview.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void FrameCommandParts::OnFilePrint()
{
    ZSourceView *view = ActiveSourceView();
    if (view == nullptr || view->document() == nullptr)
        return;
    ZPrintDialog dialog(printer(), view->hasSelectedText(), app_.mainFrame());
    if (dialog.exec() != QDialog::Accepted || view->document() == nullptr)
        return;
    PrintRequest request = requestFor(*view->document(), ReadPrintOptions());
    // Both tests must hold: without a selection the request keeps its default range.
    if (dialog.printRange() == QAbstractPrintDialog::Selection && view->hasSelectedText()) {
        int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
        view->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        // The request carries lines only, so the columns of the selection do not reach
        // PrintSource.
        const LineRange lines = SelectedLines(fromLine, toLine, toIndex);
        request.firstLine = lines.first;
        request.lastLine = lines.last;
    }
    PrintSource(printer(), *view->document(), request);
}

void FrameCommandParts::OnFilePrintPreview()
{
    ZSourceView *view = ActiveSourceView();
    if (view == nullptr || view->document() == nullptr)
        return;
    // The pointer turns null when the document is destroyed, which the paint handler checks before
    // each use.
    QPointer<ZSourceDoc> document = view->document();
    QPrintPreviewDialog preview(&printer(), app_.mainFrame());
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for its pages again after a change of page settings, so each paint builds a
    // new request.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [document](QPrinter *target) {
        if (document.isNull())
            return;
        // The preview is always in colour.
        PrintRequest request = requestFor(*document, ReadPrintOptions());
        request.colour = true;
        PrintSource(*target, *document, request);
    });
    preview.exec();
}

// Accepting the dialog writes the page settings into the shared printer.
void FrameCommandParts::OnFilePrintSetup() { QPageSetupDialog(&printer(), app_.mainFrame()).exec(); }

}  // namespace plover51
