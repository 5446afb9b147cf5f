#include "plover51/shell/doc_templates.h"

#include "plover51/shell/source_doc.h"

#include <Qsci/qsciscintilla.h>

namespace plover51 {

namespace {

std::unique_ptr<platform::Document> newSource() { return std::make_unique<ZSourceDoc>(); }

QWidget *sourceView(platform::Document &document) { return CreateSourceView(static_cast<ZSourceDoc &>(document)); }

}  // namespace

void CreateDocTemplates(platform::DocumentManager &documents, const IdeHooks &hooks)
{
    using platform::DocumentTemplate;
    auto add = [&](int id, const char *documentString, DocumentTemplate::DocumentFactory factory,
                   DocumentTemplate::ViewFactory views = nullptr) {
        documents.addTemplate(std::make_unique<DocumentTemplate>(id, QString::fromLatin1(documentString),
                                                                 std::move(factory), std::move(views)));
    };
    add(AssemblyTemplateId,
        "\nAssemblyFile\nAssembly File\nAssembly Files (*.asm; *.src; "
        "*.inc)\n.asm;.src;.inc\nAssemblyFileType\nAssembly File",
        newSource, sourceView);
    add(CTemplateId, "\nCFile\nC File\nC Files (*.c; *.h)\n.c;.h\nCFileType\nC File", newSource, sourceView);
    add(ObjectTemplateId, "\nObjectFile\nObject File\nObject Files (*.obj; *.lib)\n.obj;.lib\n\n", nullptr);
    add(ErrorTemplateId, "\nBuildErrorFile\nBuild Error File\nBuild Error Files (*.err)\n.err\n\n",
        hooks.editor.errorDocuments);
    add(TextTemplateId,
        "\nTextFile\nText File\nText Files (*.txt; *.hex; *.lst; *.xsf; *.lif; "
        "*.map)\n.txt;.hex;.lst;.xsf;.lif;.map\n\n",
        newSource, sourceView);
    add(ProjectTemplateId,
        "\nProject\nProject File\nProject Files (*.zpr)\n.zpr\nPloverProjectFileType\nPlover Project",
        hooks.project.projectDocuments);
}

}  // namespace plover51
