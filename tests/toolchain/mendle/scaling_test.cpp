// The preprocessor stays linear in its source: many macros and uses, long
// lines of short tokens, deep conditionals and macro chains, many
// includes, long definitions.
#include "run_helper.h"

#include "tests/support/scaling.h"

#include <filesystem>
#include <memory>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace mendle_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Preprocesses a.asm (and the files given) in a scratch folder of its own;
// the run must end without errors.
std::function<void()> preprocesses(const std::vector<std::pair<std::string, std::string>> &files,
                                   const char *language = "ASM")
{
    auto dir = std::make_shared<suite_test::ScratchDir>();
    for (const auto &[name, text] : files)
        dir->write(name, text);
    return [dir, language] {
        std::filesystem::current_path(dir->path());
        std::string source = "a.asm";
        std::string lang = language;
        EXPECT_EQ(mendle(source.data(), lang.data(), nullptr, 1), 0) << fileBytes(dir->path() / "mendle.ef").value_or("");
    };
}

// n object-like macros, each used twice.
std::function<void()> macros(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += "#define " + numbered("M", i) + " " + std::to_string(i) + "\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "        DB " + numbered("M", i) + ", " + numbered("M", n - 1 - i) + "\n";
    return preprocesses({{"a.asm", source}});
}

// n function-like macros, each called with arguments.
std::function<void()> functionMacros(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += "#define " + numbered("F", i) + "(a, b) DB a, b, " + std::to_string(i) + "\n";
    for (std::size_t i = 0; i < n; ++i)
        source += numbered("F", i) + "(1, " + numbered("F", i) + ")\n";
    return preprocesses({{"a.asm", source}});
}

// A line of n bytes of short tokens.
std::function<void()> longLine(std::size_t n)
{
    std::string line = "        DB 1";
    while (line.size() < n)
        line += ", 2";
    return preprocesses({{"a.asm", "#define X 1\n" + line + "\n        NOP\n"}});
}

// n lines inside conditionals nested as deep as they go.
std::function<void()> conditionals(std::size_t n)
{
    std::string source = "#define ON 1\n";
    for (std::size_t i = 0; i < 150; ++i)
        source += "#ifdef ON\n";
    for (std::size_t i = 0; i < n; ++i)
        source += i % 2 == 0 ? "#ifdef ON\n        NOP\n#else\n        RET\n#endif\n" : "        INC A\n";
    for (std::size_t i = 0; i < 150; ++i)
        source += "#endif\n";
    return preprocesses({{"a.asm", source}});
}

// A chain of macros, each naming the next, used n times.
std::function<void()> macroChain(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < 100; ++i)
        source += "#define " + numbered("C", i) + " " + numbered("C", i + 1) + "\n";
    source += "#define C100 1\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "        DB C0\n";
    return preprocesses({{"a.asm", source}});
}

// n includes of small files, some of them nested.
std::function<void()> includes(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string source;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = numbered("part", i) + ".inc";
        source += "#include \"" + name + "\"\n";
        files.emplace_back(name, "#include \"leaf.inc\"\n" + numbered("P", i) + ": NOP\n");
    }
    files.emplace_back("leaf.inc", "        NOP\n");
    files.emplace_back("a.asm", source);
    return preprocesses(files);
}

// A definition of n continued lines.
std::function<void()> longDefinition(std::size_t n)
{
    std::string source = "#define BIG 1 \\\n";
    for (std::size_t i = 0; i < n; ++i)
        source += " + 1 \\\n";
    return preprocesses({{"a.asm", source + " + 2\n        DW BIG\n"}});
}

// An error file of n errors in the preprocessor's form (a run stops after
// a hundred, so it is written here), read back as the IDE reads it.
std::function<void()> errorFile(std::size_t n)
{
    std::string text = "\"MENDLE V1.02 Macro Preprocessor\"     file: \"a.asm\"\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "\"a.asm\" " + std::to_string(i + 1) + " #endif ,ENDIF without IFDEF or IFNDEF\r\n";
    return [text, n] { EXPECT_EQ(mendleParseErrorFile(text)->errors.size(), n); };
}

const ScalingCase kCases[] = {
    {"error_file", 500, errorFile},
    {"macros", 500, macros},
    {"function_macros", 1000, functionMacros},
    {"long_line", 100000, longLine},
    {"conditionals", 1000, conditionals},
    {"macro_chain", 100, macroChain},
    {"includes", 30, includes},
    {"long_definition", 1000, longDefinition},
};

}  // namespace mendle_scaling

SUITE_SCALING_TESTS(Mendle, mendle_scaling::kCases);
