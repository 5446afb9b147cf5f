/*
 * Builds the whole dialog in the constructor: two icon buttons, two labels that start empty, fixed
 * texts and an OK button. Each icon button's click handler writes one line into the label below
 * it, and a further click writes the same text again. The widgets belong to the dialog as their
 * parent and are deleted with it, so no members are needed.
 */
#include "plover51/shell/about_dialog.h"

#include "plover51/shell/frame_icons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace plover51 {

namespace {

QToolButton *iconButton(int id, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::number(id));
    button->setIcon(icon);
    button->setIconSize(QSize(48, 48));
    button->setAutoRaise(true);
    return button;
}

QLabel *revealLabel(int id, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setAlignment(Qt::AlignCenter);
    // The label is empty until its button is clicked; the minimum width holds its column open
    // until then.
    label->setMinimumWidth(140);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

ZAboutDlg::ZAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Plover51"));

    auto *left = iconButton(118, ApplicationIcon(), this);
    auto *right = iconButton(1113, FrameIcon(QStringLiteral("mcs51")), this);
    auto *date = revealLabel(1118, this);
    auto *build = revealLabel(1119, this);
    // __DATE__ is fixed when this source file is compiled, so the text gives the day of that
    // compilation, not of the last link. The label is also the context object, which ends the
    // connection before the lambda could use a deleted label.
    connect(left, &QToolButton::clicked, date, [date] { date->setText(QStringLiteral("Built " __DATE__)); });
    connect(right, &QToolButton::clicked, build, [build] {
        // qVersion reports the Qt library in use at run time. The arithmetic cuts the year of the
        // language standard out of __cplusplus: 201703 / 100 is 2017, and % 100 leaves 17.
        build->setText(
            QStringLiteral("Qt %1, C++ %2").arg(QString::fromLatin1(qVersion())).arg(__cplusplus / 100 % 100));
    });

    auto *name = new QLabel(QStringLiteral("<b style=\"font-size:large\">Plover51</b><br>version 4.11"), this);
    name->setAlignment(Qt::AlignCenter);
    auto *notice = new QLabel(QStringLiteral("An integrated development environment for the 8051 family: projects, "
                                             "builds, a source editor and a debugger on a simulator or a board "
                                             "monitor."),
                              this);
    auto *components = new QLabel(QStringLiteral("Components: Tovan51v2 relocatable assembler, Tovan51 absolute "
                                                 "assembler, Mendle preprocessor, Trellis51 linker, Dorsel hex and "
                                                 "listing writer, Lunet serial link, Optbox51 option dialogs, "
                                                 "Vireo8031 simulator."),
                                  this);
    for (QLabel *text : {notice, components}) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(left, 0, 0, Qt::AlignCenter);
    grid->addWidget(name, 0, 1);
    grid->addWidget(right, 0, 2, Qt::AlignCenter);
    grid->addWidget(date, 1, 0);
    grid->addWidget(build, 1, 2);
    // Only the middle column stretches, so the name takes the spare width and the icons stay at
    // the sides.
    grid->setColumnStretch(1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addWidget(notice);
    layout->addWidget(components);
    layout->addWidget(buttons);
    setFixedWidth(520);
}

}  // namespace plover51
