#pragma once
// The button row the project dialogs share: OK, Cancel and, where the
// dialog has one, Help, found by their ids 1, 2 and 57670. Cancel rejects
// and Help opens the dialog's page of the manual; what OK does is the
// dialog's own.

class QDialog;
class QDialogButtonBox;
class QLayout;

namespace plover51 {

enum class HelpButton { Without, With };

QDialogButtonBox *MakeDialogButtons(QDialog &dialog, HelpButton help);

// The content above the button row, the dialog as large as they need and
// no larger.
QDialogButtonBox *SetFixedDialogLayout(QDialog &dialog, QLayout *content, HelpButton help);

}  // namespace plover51
