// The main IDE's source editor against a bare QScintilla editor (no lexer,
// no document) doing the same, each in this process's processor time, the
// two taken in turn: opening a 100 000-line assembly source of 3 MB and
// colouring all of it (the bare editor only takes the text), and typing and
// deleting characters in its middle, one key at a time in shown windows,
// each key painted before the next.

#include "bench/aims.h"
#include "platform/files.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/profile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace suite::bench;

constexpr int kLines = 100000;
constexpr int kKeys = 50;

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
        // Never deleted: at exit, Qt's own statics go before this one would.
        application = new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QString::fromLatin1(plover51::MakerKey));
        QCoreApplication::setApplicationName(QString::fromLatin1(plover51::ApplicationName));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder.string()));
        plover51::WriteProfileString(QStringLiteral("Editor/Assembly Files"), QStringLiteral("Keywords"),
                                     std::string(SUITE_SOURCE_DIR) + "/plover51/editor/data/assembly.kwd");
    }
    ~Setting() { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
    QApplication *application = nullptr;
};

Setting &setting()
{
    static Setting instance;
    return instance;
}

// The editor: the document reads the file, a view takes its text and the
// whole text is coloured.
double openInEditor()
{
    const double start = processCpuClock();
    plover51::ZSourceDoc document;
    if (!document.openDocument(QString::fromStdString(setting().path)) || !document.keywords().loaded())
        return -1;
    plover51::ZSourceView view(document);
    view.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    if (view.SendScintilla(QsciScintilla::SCI_GETENDSTYLED) != view.SendScintilla(QsciScintilla::SCI_GETLENGTH))
        return -1;
    return processCpuClock() - start;
}

// The bare editor: the file read and its bytes set as the text.
double openInBareEditor()
{
    const double start = processCpuClock();
    const platform::FileRead file = platform::readWholeFile(setting().path, std::size_t{1} << 30);
    QsciScintilla plain;
    plain.setUtf8(false);
    const QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    plain.SendScintilla(QsciScintilla::SCI_SETTEXT, 0UL, bytes.constData());
    benchmark::DoNotOptimize(plain.SendScintilla(QsciScintilla::SCI_GETLENGTH));
    return processCpuClock() - start;
}

void OpenAndColourVsBare(benchmark::State &state)
{
    setting();
    for (auto _ : state) {
        reportAim(state, {"main editor, open and colour 100 000 lines", "bare QScintilla", Bound::AtMost, 3},
                  alternate(openInEditor, openInBareEditor));
    }
}
BENCHMARK(OpenAndColourVsBare)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keys typed into a shown editor, each painted before the next.
double typeKeys(QsciScintilla &editor, bool deleting)
{
    const double start = processCpuClock();
    for (int i = 0; i < kKeys; ++i) {
        const QChar c = QChar(static_cast<char16_t>('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, deleting ? Qt::Key_Backspace : Qt::Key_A + i % 26, Qt::NoModifier,
                        deleting ? QString() : QString(c));
        QCoreApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, deleting ? Qt::Key_Backspace : Qt::Key_A + i % 26, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor, &release);
        QCoreApplication::processEvents();
    }
    return processCpuClock() - start;
}

// The editor and the bare editor on the source, shown, the caret in the
// middle line.
struct Editors {
    plover51::ZSourceDoc document;
    std::unique_ptr<plover51::ZSourceView> view;
    QsciScintilla bare;

    Editors()
    {
        if (!document.openDocument(QString::fromStdString(setting().path)))
            std::abort();
        view = std::make_unique<plover51::ZSourceView>(document);
        const platform::FileRead file = platform::readWholeFile(setting().path, std::size_t{1} << 30);
        bare.setUtf8(false);
        bare.SendScintilla(QsciScintilla::SCI_SETTEXT, 0UL, QByteArray::fromStdString(file.bytes).constData());
        for (QsciScintilla *editor : {static_cast<QsciScintilla *>(view.get()), &bare}) {
            editor->resize(900, 700);
            editor->show();
            editor->setCursorPosition(kLines / 2, 4);
            editor->ensureLineVisible(kLines / 2);
        }
        QCoreApplication::processEvents();
    }
};

// Typing (or deleting with Backspace) the keys in each sample.
void EditingVsBare(benchmark::State &state, bool deleting)
{
    setting();
    Editors editors;
    const long length = editors.view->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    for (auto _ : state) {
        const Pairs pairs = alternate([&] { return typeKeys(*editors.view, deleting); },
                                      [&] { return typeKeys(editors.bare, deleting); });
        // Backspace takes a line end (CR LF) at once.
        const long now = editors.view->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        const long typed = (kRuns + 1) * kKeys;
        if (now != editors.bare.SendScintilla(QsciScintilla::SCI_GETLENGTH) ||
            (deleting ? now > length - typed : now != length + typed)) {
            state.SkipWithError("the keys did not reach the editors");
            return;
        }
        reportAim(state,
                  {std::string("main editor, ") + (deleting ? "deleting" : "typing") + " in the middle of 3 MB",
                   "bare QScintilla", Bound::AtMost, 2},
                  pairs);
    }
}
BENCHMARK_CAPTURE(EditingVsBare, Typing, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditingVsBare, Deleting, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
