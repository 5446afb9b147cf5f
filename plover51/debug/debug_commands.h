#pragma once
// Command ids of the debugger's windows: the memory bar's pages, the
// options and actions of the debug trees, and the watch list's own.

namespace plover51::cmd {

inline constexpr int NewCodeMemoryPage = 32904;
inline constexpr int NewDataMemoryPage = 32905;
inline constexpr int NewInternalMemoryPage = 32906;
inline constexpr int NewSfrMemoryPage = 32907;
inline constexpr int CloseMemoryPage = 32908;
inline constexpr int UploadWatches = 32909;
inline constexpr int DownloadWatches = 32910;
inline constexpr int ChangeValue = 32911;
inline constexpr int RefreshWatch = 32912;
inline constexpr int HexOption = 32913;
inline constexpr int ShowAddressesOption = 32914;
inline constexpr int ShowPreviousValueOption = 32915;
inline constexpr int AddWatch = 32916;
inline constexpr int DeleteWatch = 32917;

}  // namespace plover51::cmd
