/*
 * Creates the button row, wires what the dialogs have in common and, on request, lays it out
 * beneath given content. The accepted signal is left unconnected, so a caller must connect it on
 * the returned box for OK to do anything.
 */
#include "plover51/project/dialog_buttons.h"

#include "plover51/shell/ide_help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace plover51 {

QDialogButtonBox *MakeDialogButtons(QDialog &dialog, HelpButton help)
{
    QDialogButtonBox::StandardButtons which = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (help == HelpButton::With)
        which |= QDialogButtonBox::Help;
    auto *buttons = new QDialogButtonBox(which, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (help == HelpButton::With) {
        // button() returns null for a button that was not requested, so this belongs inside the
        // test.
        buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("57670"));
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, [&dialog] { ShowHelpFor(&dialog); });
    }
    return buttons;
}

QDialogButtonBox *SetFixedDialogLayout(QDialog &dialog, QLayout *content, HelpButton help)
{
    QDialogButtonBox *buttons = MakeDialogButtons(dialog, help);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(content);
    layout->addWidget(buttons);
    // The dialog follows its size hint from here on, also when its content changes, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}

}  // namespace plover51
