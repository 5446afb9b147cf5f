#pragma once
// The images of the project trees, drawn here: the normal and the state
// images of each kind of tree, at the size the tree uses.

#include "plover51/project/tree_image_ids.h"

#include <QPixmap>
#include <QSize>

namespace plover51 {

// The lists by their resource numbers: 300 plain, 301 executable, 302
// library, 303 wizard trees (normal); 304 to 307 their state images.
enum TreeImageList : int {
    PlainImages = 300,
    ExecutableImages = 301,
    ArchiveImages = 302,
    WizardImages = 303,
    ExecutableStates = 304,
    ArchiveStates = 305,
    WizardStates = 306,
    PlainStates = 307,
};

// One image of a list; an index the list does not draw is transparent.
QPixmap TreeImage(int list, int index, QSize size);

}  // namespace plover51

namespace plover51 {

// The tab icons of the project manager bar (16 x 16): 123 a project, 124
// the active project.
inline constexpr int InactiveProjectIcon = 123;
inline constexpr int ActiveProjectIcon = 124;
QPixmap ProjectTabIcon(int icon);

}  // namespace plover51
