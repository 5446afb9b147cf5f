#pragma once
// The TTY terminal: what the board's program (or the simulated chip) sends,
// in its own font and colours, and the keys typed into it sent on, never
// shown.

#include "plover51/board/terminal_text.h"
#include "plover51/output/output_panes.h"

#include <QColor>
#include <QFont>

namespace plover51 {

inline constexpr int TtyTerminalId = 59138;

class ZTTYTerminal : public ZOutputEdit {
    Q_OBJECT
public:
    // Font and colours from the profile: bold 10-point Courier, green on
    // black, until the user picks others.
    explicit ZTTYTerminal(QWidget *parent = nullptr);
    // The font and colours go back to the profile.
    ~ZTTYTerminal() override;

    const QFont &terminalFont() const { return font_; }
    const QColor &textColour() const { return text_; }
    const QColor &backgroundColour() const { return background_; }
    void SetFontAndColour(const QFont &font, const QColor &text);
    void SetBackgroundColour(const QColor &background);

    // What the pane keeps at most of what came; the oldest lines go.
    static constexpr long MaxKeptBytes = 256 * 1024;

    // Bytes from the board or the chip, shown safely and as a terminal
    // shows them. When the chip sent more than could wait for the pane, the
    // line before them says how many bytes were not shown.
    void AppendReceived(std::string_view bytes, std::size_t droppedBefore = 0);
    void Clear() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    std::intptr_t onMessage(const platform::Message &message) override;

private:
    void OnChar(char ch);
    void applyLook();

    TerminalLine line_;
    QFont font_;
    QColor text_;
    QColor background_;
};

}  // namespace plover51
