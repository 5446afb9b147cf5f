// The source editor against a plain std::string doing the same work:
// loading a 100 000-line source (tabs expanded, CR LF taken as line ends) and
// typing 1 000 characters at its middle, one key stroke at a time. The
// counter "vs_string" is the editor's time divided by the string's.

#include "petrel/editor/text_editor.h"
#include "platform/textfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using petrel::CEditorDoc;
using petrel::TextEditor;
using petrel::TextPosition;

constexpr int kLines = 100000;
constexpr int kTyped = 1000;
constexpr int kTabWidth = 8;

struct Source {
    Source()
    {
        path = (fs::temp_directory_path() / ("petrel-editor-bench-" + std::to_string(::getpid()) + ".a51")).string();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            if (i % 10 == 0)
                out << "; block " << i << "\r\n";
            else
                out << "L" << i << ":\tMOV\tA,#" << i % 256 << "\t; step " << i << "\r\n";
        }
    }
    ~Source() { fs::remove(path); }
    std::string path;
};

const Source &source()
{
    static Source instance;
    return instance;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain string: the file read whole, tabs expanded and line ends taken
// as one carriage return each, as the editor's buffer holds the text.
std::string stringLoad(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    const std::optional<std::string> bytes = file.ok() ? std::optional(file.bytes) : std::nullopt;
    std::string text;
    if (!bytes)
        return text;
    text.reserve(bytes->size() + 0x10000);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        const char c = (*bytes)[i];
        if (c == '\t')
            text.append(kTabWidth - (text.size() - lineStart) % kTabWidth, ' ');
        else if (c == '\n' && i > 0 && (*bytes)[i - 1] == '\r')
            continue;
        else if (c == '\r' || c == '\n')
            text += '\r', lineStart = text.size();
        else
            text += c;
    }
    return text;
}

double editorLoad(CEditorDoc &doc)
{
    const auto start = std::chrono::steady_clock::now();
    if (!doc.OnOpenDocument(source().path))
        return -1;
    return seconds(start);
}

double stringLoadTime()
{
    const auto start = std::chrono::steady_clock::now();
    const std::string text = stringLoad(source().path);
    benchmark::DoNotOptimize(text.data());
    return text.empty() ? -1 : seconds(start);
}

double editorTyping()
{
    CEditorDoc doc;
    if (!doc.OnOpenDocument(source().path))
        return -1;
    TextEditor editor(doc);
    editor.select({4, kLines / 2}, {4, kLines / 2});
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTyped; ++i)
        editor.character(static_cast<char>('a' + i % 26), false, false);
    const double took = seconds(start);
    return doc.GetLineLength(kLines / 2) > kTyped ? took : -1;
}

double stringTyping()
{
    std::string text = stringLoad(source().path);
    std::size_t at = 0;
    for (int line = 0; line < kLines / 2; ++line)
        at = text.find('\r', at) + 1;
    at += 4;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTyped; ++i)
        text.insert(at++, 1, static_cast<char>('a' + i % 26));
    benchmark::DoNotOptimize(text.data());
    return seconds(start);
}

void compare(benchmark::State &state, double (*ours)(), double (*plain)())
{
    double oursTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        const double a = ours();
        const double b = plain();
        if (a < 0 || b < 0) {
            state.SkipWithError("the source did not load or take the typing");
            return;
        }
        oursTotal += a;
        plainTotal += b;
        state.SetIterationTime(a);
    }
    state.counters["vs_string"] = plainTotal > 0 ? oursTotal / plainTotal : 0;
}

void BM_LoadVsString(benchmark::State &state)
{
    compare(
        state,
        [] {
            CEditorDoc doc;
            return editorLoad(doc);
        },
        stringLoadTime);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_LoadVsString)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TypingVsString(benchmark::State &state)
{
    compare(state, editorTyping, stringTyping);
    state.counters["typed"] = kTyped;
}
BENCHMARK(BM_TypingVsString)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
