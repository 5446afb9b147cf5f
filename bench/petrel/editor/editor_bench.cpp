// The stand-alone IDE's source editor: one key stroke (a character typed
// at the middle of the text, as the view hands it on) in a 3 MB source
// against the same in a 30 KB one, blocks of key strokes taken in turn in
// this process's processor time. Then loading the 3 MB source against a
// plain std::string doing the same work (tabs expanded, CR LF taken as line
// ends), for following changes to the loader.

#include "bench/aims.h"
#include "petrel/editor/text_editor.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace suite::bench;
using petrel::CEditorDoc;
using petrel::TextEditor;

constexpr int kKeys = 2000;
constexpr int kTabWidth = 8;

// A source of lines as the IDE's programs have them, about 30 bytes each.
struct Source {
    explicit Source(int lines) : lines(lines)
    {
        path = (fs::temp_directory_path() /
                ("petrel-editor-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines) + ".a51"))
                   .string();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            if (i % 10 == 0)
                out << "; block " << i << "\r\n";
            else
                out << "L" << i << ":\tMOV\tA,#" << i % 256 << "\t; step " << i << "\r\n";
        }
    }
    ~Source() { fs::remove(path); }
    int lines;
    std::string path;
};

// A document open on a source, its editor's caret in the middle line.
struct Open {
    explicit Open(const Source &source) : lines(source.lines)
    {
        if (!doc.OnOpenDocument(source.path))
            std::abort();
        editor = std::make_unique<TextEditor>(doc);
        editor->setVisibleSize(40, 80);
        editor->select({4, lines / 2}, {4, lines / 2});
    }
    // Seconds of kKeys key strokes; negative when they did not all land.
    double type()
    {
        const int before = doc.GetLineLength(lines / 2);
        const double start = processCpuClock();
        for (int i = 0; i < kKeys; ++i)
            editor->character(static_cast<char>('a' + i % 26), false, false);
        const double seconds = processCpuClock() - start;
        return doc.GetLineLength(lines / 2) == before + kKeys ? seconds : -1;
    }
    int lines;
    CEditorDoc doc;
    std::unique_ptr<TextEditor> editor;
};

void KeyStroke3MBVs30KB(benchmark::State &state)
{
    const Source large(100000);
    const Source small(1000);
    Open inLarge(large);
    Open inSmall(small);
    for (auto _ : state) {
        const Pairs pairs = alternate([&] { return inLarge.type(); }, [&] { return inSmall.type(); });
        reportAim(state, {"stand-alone editor, a key stroke in 3 MB", "in 30 KB", Bound::AtMost, 2}, pairs);
        state.counters["us_per_key_3MB"] = median(pairs.ours) / kKeys * 1e6;
        state.counters["us_per_key_30KB"] = median(pairs.peer) / kKeys * 1e6;
    }
}
BENCHMARK(KeyStroke3MBVs30KB)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain string: the file read whole, tabs expanded and line ends taken
// as one carriage return each, as the editor's buffer holds the text.
std::string stringLoad(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    std::string text;
    if (!file.ok())
        return text;
    const std::string &bytes = file.bytes;
    text.reserve(bytes.size() + 0x10000);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\t')
            text.append(kTabWidth - (text.size() - lineStart) % kTabWidth, ' ');
        else if (c == '\n' && i > 0 && bytes[i - 1] == '\r')
            continue;
        else if (c == '\r' || c == '\n')
            text += '\r', lineStart = text.size();
        else
            text += c;
    }
    return text;
}

void BM_LoadVsString(benchmark::State &state)
{
    const Source source(100000);
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        double start = processCpuClock();
        {
            CEditorDoc doc;
            if (!doc.OnOpenDocument(source.path)) {
                state.SkipWithError("the source did not load");
                return;
            }
        }
        ours += processCpuClock() - start;
        start = processCpuClock();
        benchmark::DoNotOptimize(stringLoad(source.path).data());
        plain += processCpuClock() - start;
    }
    state.counters["vs_string"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_LoadVsString)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
