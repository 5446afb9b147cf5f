// The window kinds of the stand-alone IDE and the arithmetic of their
// layout: the placements kept in the profile, the main window kept on the
// screen, and Arrange Windows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace petrel {

// Edges as the window system keeps them: right and bottom lie just outside.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WindowRect &) const = default;
};

// One document template and the windows of its kind.
struct WindowKind {
    int templateId;
    const char *docName;       // the document name, also the kind in a workspace
    const char *placementKey;  // the kind's key in the profile section "WindowPlacement"
    int viewCommand;           // the View command that opens one more window; 0 for none
};

namespace kind {
constexpr int Source = 129;
constexpr int Output = 102;
constexpr int Registers = 104;
constexpr int Ports = 106;
constexpr int Dram = 108;
constexpr int Iram = 110;
constexpr int Xram = 112;
constexpr int Watch = 114;
constexpr int ControlRegisters = 118;
}  // namespace kind

// In the order the templates are registered.
inline constexpr std::array<WindowKind, 9> kWindowKinds = {{
    {kind::Source, "8051", "SourceWindow", 0},
    {kind::Output, "Output", "OutputWindow", 32783},
    {kind::Registers, "Register", "RegisterWindow", 32784},
    {kind::Ports, "Port", "PortWindow", 32788},
    {kind::Dram, "DRAM", "DRAMWindow", 32789},
    {kind::Iram, "IRAM", "IRAMWindow", 32790},
    {kind::Xram, "XRAM", "XRAMWindow", 32791},
    {kind::Watch, "Watch", "WatchWindow", 32816},
    {kind::ControlRegisters, "ConReg", "ConRegWindow", 32828},
}};

const WindowKind *FindWindowKind(int templateId);

// A child window's outer size and the size of the view inside it.
struct FrameMetrics {
    int windowWidth = 0;
    int windowHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// Arrange Windows: the rectangle a window of the kind takes in the main
// window's client area (sources top left, output below them, registers top
// right, watches below them); nothing for the kinds that stay where they
// are.
std::optional<WindowRect> ArrangedRect(int templateId, const FrameMetrics &frame, const WindowRect &client);

// A main window rectangle moved back onto a screen of the size: a negative
// edge goes to 0 with the size kept; an edge past the screen goes to it, the
// rectangle moving up or left, never past 0.
WindowRect KeepOnScreen(WindowRect rect, int screenWidth, int screenHeight);

// The main window's placement as the profile keeps it ("MainFrame").
struct MainFramePlacement {
    int flags = 0;
    int showCommand = 1;  // 1 normal, 2 minimised, 3 maximised
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    WindowRect normal;
    bool operator==(const MainFramePlacement &) const = default;
};
// "%d, %d, ...": the zoomed flag, then every field.
std::string FormatMainFramePlacement(bool zoomed, const MainFramePlacement &placement);
// Each number of the text replaces its field of current; a missing number
// keeps the field; the zoomed flag is not read.
MainFramePlacement ApplyMainFramePlacement(std::string_view text, MainFramePlacement current);

// A child window's rectangle as its kind's key and a workspace entry keep
// it: top, left, bottom, right.
std::string FormatChildPlacement(const WindowRect &rect);
// A missing or empty number counts as 0.
WindowRect ParseChildPlacement(std::string_view text);

}  // namespace petrel
