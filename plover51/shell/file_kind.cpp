/*
 * One table maps each kind to its extensions, and lookups in both directions read it: from an
 * extension to its kind, and from a kind to its default extension.
 */
#include "plover51/shell/file_kind.h"

#include "plover51/shell/path_helpers.h"

#include <array>
#include <strings.h>

namespace plover51 {

namespace {

struct KindExtensions {
    int kind;
    std::array<const char *, 3> extensions;  // the first is the default
};

constexpr std::array Kinds{
    KindExtensions{AssemblyFileKind, {"asm", "src", "inc"}},
    KindExtensions{CFileKind, {"c", "h", nullptr}},
    KindExtensions{ObjectFileKind, {"obj", "lib", nullptr}},
    KindExtensions{TextFileKind, {"txt", "doc", nullptr}},
};

int kindOfExtension(std::string_view extension)
{
    // A single leading dot is dropped, so ".asm" and "asm" both give 1.
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string text(extension);
    for (const KindExtensions &k : Kinds)
        for (const char *e : k.extensions)
            if (e != nullptr && ::strcasecmp(e, text.c_str()) == 0)
                return k.kind;
    return OtherFileKind;
}

}  // namespace

int GetFileKind(std::string_view path) { return kindOfExtension(GetPathExtension(path)); }

std::string GetDefaultExtension(int kind)
{
    for (const KindExtensions &k : Kinds)
        if (k.kind == kind)
            return std::string(".") + k.extensions[0];
    return ".";
}

bool IsExtensionOfKind(std::string_view extension, int kind)
{
    // Kind 0 is settled before the comparison below, which would refuse "asm" because 1 is not 0.
    if (kind == OtherFileKind)
        return true;
    return kind <= TextFileKind && kindOfExtension(extension) == kind;
}

}  // namespace plover51
