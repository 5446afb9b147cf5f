/*
 * Shows a download and drives it: each Step advances the CodeDownload, copies its texts into the
 * two labels and closes the dialog once the download is inactive. OK, Cancel and Step all close
 * through done, which also schedules the deletion, so a pointer kept elsewhere must notice that
 * the dialog is gone.
 */
#include "petrel/link/qt/download_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace petrel {

namespace {

QLabel *label(int id, QWidget *parent)
{
    auto *text = new QLabel(parent);
    text->setObjectName(QString::number(id));
    // The dialog's size is fixed, so the labels get room for a long progress text from the start;
    // longer ones are shortened in Step.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("Sending bytes at address: 65536")) +
                          40);
    text->setTextFormat(Qt::PlainText);
    return text;
}

}  // namespace

CDownloadDlg::CDownloadDlg(CMonitorPort &port, const CSimulator &simulator, const Clock &clock, QWidget *parent)
    : QDialog(parent), download_(port, simulator, clock), progress_(label(1039, this)), status_(label(1038, this))
{
    setObjectName(QStringLiteral("153"));
    setWindowTitle(QStringLiteral("Download Progress"));
    setModal(false);
    progress_->setText(QStringLiteral("Progress"));
    status_->setText(QStringLiteral("Status"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDownloadDlg::Step()
{
    download_.Step();
    // Status carries the board's reply: its line ends are not shown.
    auto show = [](QLabel &label, const std::string &text) {
        // An empty text leaves the label as it was, at first "Progress" or "Status".
        if (text.empty())
            return;
        // Latin-1 gives one character for each byte, so any reply can be converted.
        QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        label.setText(label.fontMetrics().elidedText(s, Qt::ElideRight, label.width()));
    };
    show(*progress_, download_.GetProgressText());
    show(*status_, download_.GetStatusText());
    if (!download_.IsActive())
        done(QDialog::Accepted);
}

void CDownloadDlg::done(int result)
{
    download_.Deactivate();
    QDialog::done(result);
    // Deletion waits for the event loop, because done can run inside Step or a button's signal,
    // where the dialog is still in use.
    deleteLater();
}

}  // namespace petrel
