#pragma once
// The kind of a file by its extension: the language code of a project
// module. Extensions compare without regard to case.

#include <string>
#include <string_view>

namespace plover51 {

enum FileKind : int { OtherFileKind = 0, AssemblyFileKind = 1, CFileKind = 2, ObjectFileKind = 3, TextFileKind = 4 };

// asm, src, inc: 1; c, h: 2; obj, lib: 3; txt, doc: 4; anything else: 0.
int GetFileKind(std::string_view path);
// ".asm", ".c", ".obj", ".txt"; "." for kind 0 and any kind above 4.
std::string GetDefaultExtension(int kind);
// The extension (its dot optional) belongs to the kind; kind 0 takes every
// extension, a kind above 4 none.
bool IsExtensionOfKind(std::string_view extension, int kind);

}  // namespace plover51
