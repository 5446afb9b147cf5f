#pragma once
// The names the suite derives from a source or a project: every writer and
// every reader of a file builds its name from these, so they agree. Lower
// case, with the dot.

namespace file_kinds {

inline constexpr char kAssemblySource[] = ".asm";  // the absolute assembler's default source
inline constexpr char kCompilerOutput[] = ".src";  // the C compiler's assembly source
inline constexpr char kObject[] = ".obj";
inline constexpr char kLibrary[] = ".lib";
inline constexpr char kHex[] = ".hex";
inline constexpr char kMap[] = ".map";  // address-to-line map
inline constexpr char kError[] = ".err";
inline constexpr char kListing[] = ".lst";
inline constexpr char kExpandedSource[] = ".xsf";     // the preprocessor's output, kept per source
inline constexpr char kLineInfo[] = ".lif";           // its lines mapped back to the sources
inline constexpr char kPreprocessorErrors[] = ".ef";  // the preprocessor's error file
inline constexpr char kProject[] = ".zpr";
inline constexpr char kSettingsDatabase[] = ".zdb";
inline constexpr char kWorkspace[] = ".wsp";
inline constexpr char kBuildRecords[] = ".zbs";  // what options made each output of a project's build

// The preprocessor writes its three files under these fixed names in the
// current directory; its callers move them to per-source names at once.
inline constexpr char kPreprocessorExpandedSource[] = "mendle.xsf";
inline constexpr char kPreprocessorLineInfo[] = "mendle.lif";
inline constexpr char kPreprocessorErrorFile[] = "mendle.ef";

}  // namespace file_kinds
