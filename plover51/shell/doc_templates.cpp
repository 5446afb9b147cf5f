/*
 * Registers the document kinds with the document manager, each as a template that joins an id, a
 * description string and a document factory. Source, C and text files share ZSourceDoc and its
 * view, while the error and project factories come from the hooks as they are when
 * CreateDocTemplates runs; a hook set later does not reach a template already made.
 */
#include "plover51/shell/doc_templates.h"

#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/multi_doc_template.h"
#include "plover51/shell/object_doc.h"

namespace plover51 {

namespace {

std::unique_ptr<platform::Document> newSource() { return std::make_unique<ZSourceDoc>(); }

std::unique_ptr<platform::Document> newObject() { return std::make_unique<ZObjectDoc>(); }

// The cast is unchecked. It holds because the templates given this view factory, the Windowed
// ones, all create their documents with newSource.
QWidget *sourceView(platform::Document &document) { return new ZSourceView(static_cast<ZSourceDoc &>(document)); }

}  // namespace

void CreateDocTemplates(platform::DocumentManager &documents, const IdeHooks &hooks)
{
    using Kind = ZMultiDocTemplate::OpenKind;
    // With the defaults a call describes a windowed kind with list flag 1; the other kinds get no
    // view factory.
    auto add = [&](int id, const char *documentString, platform::DocumentTemplate::DocumentFactory factory,
                   Kind kind = Kind::Windowed, int listFlag = 1) {
        documents.addTemplate(std::make_unique<ZMultiDocTemplate>(
            id, QString::fromLatin1(documentString), kind, listFlag, std::move(factory),
            kind == Kind::Windowed ? platform::DocumentTemplate::ViewFactory(sourceView) : nullptr));
    };
    // Newlines separate the fields, and the first is empty. The file patterns appear twice, as
    // "*.asm" in the filter text and ".asm" in the suffix list, so both need the same change.
    add(AssemblyTemplateId,
        "\nAssemblyFile\nAssembly File\nAssembly Files (*.asm; *.src; "
        "*.inc)\n.asm;.src;.inc\nAssemblyFileType\nAssembly File",
        newSource);
    add(CTemplateId, "\nCFile\nC File\nC Files (*.c; *.h)\n.c;.h\nCFileType\nC File", newSource);
    add(ObjectTemplateId, "\nObjectFile\nObject File\nObject Files (*.obj; *.lib)\n.obj;.lib\n\n", newObject,
        Kind::Object, 0);
    add(ErrorTemplateId, "\nBuildErrorFile\nBuild Error File\nBuild Error Files (*.err)\n.err\n\n",
        hooks.editor.errorDocuments, Kind::Error, 0);
    add(TextTemplateId,
        "\nTextFile\nText File\nText Files (*.txt; *.hex; *.lst; *.xsf; *.lif; "
        "*.map)\n.txt;.hex;.lst;.xsf;.lif;.map\n\n",
        newSource);
    add(ProjectTemplateId,
        "\nProject\nProject File\nProject Files (*.zpr)\n.zpr\nPloverProjectFileType\nPlover Project",
        hooks.project.projectDocuments, Kind::Frameless);
}

}  // namespace plover51
