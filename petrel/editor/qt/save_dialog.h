#pragma once
// The save dialog of a source, starting in the folder: default extension
// "a51", the source filter, an overwrite prompt. Gives the chosen path, or
// an empty one on Cancel.

#include <string>

class QWidget;

namespace petrel {

std::string askSourceSavePath(QWidget *parent, const std::string &folder);

}  // namespace petrel
