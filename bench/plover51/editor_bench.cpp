// Opening a 100 000-line assembly source in the main IDE's editor (the
// document reads the file, a view takes its text, and the whole text is
// coloured by the keyword lexer) against loading the same file into a bare
// QScintilla editor without a lexer. The counter "vs_bare" is the editor's
// time divided by the bare editor's; both run in each iteration.

#include "platform/files.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/profile.h"

#include <QApplication>
#include <QSettings>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;

struct Setting {
    Setting()
    {
        folder = fs::temp_directory_path() / ("plover51-editor-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = (folder / "big.asm").string();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            if (i % 10 == 0)
                out << "; block " << i << " of the table\r\n";
            else
                out << "L" << i << ":\tMOV\tA,#" << i % 256 << "\t; step " << i << "\r\n";
        }
        out.close();

        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "plover51-editor-bench";
        static char *argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        QCoreApplication::setOrganizationName(QString::fromLatin1(plover51::MakerKey));
        QCoreApplication::setApplicationName(QString::fromLatin1(plover51::ApplicationName));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder.string()));
        plover51::WriteProfileString(QStringLiteral("Editor/Assembly Files"), QStringLiteral("Keywords"),
                                     std::string(SUITE_SOURCE_DIR) + "/plover51/editor/data/assembly.kwd");
    }
    ~Setting() { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
    std::unique_ptr<QApplication> application;
};

Setting &setting()
{
    static Setting instance;
    return instance;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The editor: the document reads the file, a view takes its text and the
// whole text is coloured. False when the source or its keywords failed.
bool openInEditor(const std::string &path)
{
    plover51::ZSourceDoc document;
    if (!document.openDocument(QString::fromStdString(path)) || !document.keywords().loaded())
        return false;
    plover51::ZSourceView view(document);
    view.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    benchmark::DoNotOptimize(view.SendScintilla(QsciScintilla::SCI_GETENDSTYLED));
    return true;
}

// The bare editor: the file read and its bytes set as the text.
void openInBareEditor(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, std::size_t{1} << 30);
    QsciScintilla plain;
    plain.setUtf8(false);
    const QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    plain.SendScintilla(QsciScintilla::SCI_SETTEXT, 0UL, bytes.constData());
    benchmark::DoNotOptimize(plain.SendScintilla(QsciScintilla::SCI_GETLENGTH));
}

void OpenAndColour(benchmark::State &state)
{
    const std::string &path = setting().path;
    // Once each before timing: the file in the page cache, the heap grown.
    if (!openInEditor(path)) {
        state.SkipWithError("the source or its keywords did not load");
        return;
    }
    openInBareEditor(path);
    double editor = 0;
    double bare = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        openInEditor(path);
        editor += seconds(start);
        start = std::chrono::steady_clock::now();
        openInBareEditor(path);
        bare += seconds(start);
    }
    state.counters["vs_bare"] = bare > 0 ? editor / bare : 0;
    state.counters["editor_ms"] = benchmark::Counter(editor * 1000, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(OpenAndColour)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
