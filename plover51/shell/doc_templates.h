#pragma once
// The six document templates of the main IDE, in their order: assembly
// sources (112), C sources (113), object files (114), build error listings
// (115), text files (116) and projects (117). A kind whose documents come
// from a later part opens nothing until that part gives its factory.

#include "platform/qt/document_manager.h"
#include "plover51/shell/ide_hooks.h"

namespace plover51 {

enum TemplateId : int {
    AssemblyTemplateId = 112,
    CTemplateId = 113,
    ObjectTemplateId = 114,
    ErrorTemplateId = 115,
    TextTemplateId = 116,
    ProjectTemplateId = 117,
};

void CreateDocTemplates(platform::DocumentManager &documents, const IdeHooks &hooks);

}  // namespace plover51
