/*
 * Builds the About box entirely in its constructor: the icon on the left, name, description and
 * version stacked beside it, and an OK button below.
 */
#include "petrel/shell/qt/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace petrel {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Petrel"));

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/petrel/icons/petrel.svg")).pixmap(48, 48));
    // Keeps the icon level with the name when the text column is taller than 48 pixels.
    icon->setAlignment(Qt::AlignTop);
    auto *name = new QLabel(QStringLiteral("<b>Petrel</b>"), this);
    auto *description =
        new QLabel(QStringLiteral("Editor, assembler, simulator and board link for 8051 microcontrollers"), this);
    auto *version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kVersion)), this);
    version->setObjectName(QStringLiteral("1037"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(description);
    texts->addWidget(version);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Given the dialog as parent, this becomes its layout and takes over top, which was made
    // without one.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace petrel
