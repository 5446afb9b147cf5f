// The program's open and save dialogs, with filters written as the program
// lists them: "Name (*.a51)|*.a51|All Files (*.*)|*.*||".
#pragma once

#include <QString>

class QWidget;

namespace petrel {

// The filter as the dialogs take it: one "Name (patterns)" per line of
// ";;"; "*.*" stands for every file.
QString QtFilter(const QString &filter);

// An existing file, the dialog starting in the folder; empty on Cancel.
QString AskOpenPath(QWidget *parent, const QString &folder, const QString &defaultSuffix, const QString &filter);
// A path to write, after an overwrite question for an existing file; the
// default suffix is added to a name without one. Empty on Cancel.
QString AskSavePath(QWidget *parent, const QString &folder, const QString &defaultSuffix, const QString &filter);

}  // namespace petrel
