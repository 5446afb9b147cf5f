// The scenes the program sets up for screenshots (scripts/screenshots):
//     petrel --scene NAME --screenshot FILE
#pragma once

#include <QString>

namespace petrel {

class CPetrelApp;

// What a scene needs before the start (files, the profile); false for a
// scene the program does not know.
bool PrepareScene(const QString &name);
// After the start, before the grab.
void StageScene(const QString &name, CPetrelApp &app);

}  // namespace petrel
