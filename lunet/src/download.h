#pragma once
// Hex-file download to the monitor, record by record with an acknowledge
// ('.') per record, and the bootstrap of a monitor on a bare board.

#include <optional>
#include <string>

namespace lunet {

// The whole file, or nothing after reporting why (with the beep).
std::optional<std::string> loadDownloadFile(const char *path);

// lunetDownload: the file checked whole (a bad one sends nothing), then
// 'D' CR, then the records in bursts of about 512 characters of text.
int downloadFile(const char *path);
// DownloadHexRecords: the file checked whole, then one record at a time,
// ':' records, no 'D' and no closing CR.
int downloadHexRecords(const char *path);
// mode 'B' switches the monitor and the link back to the rate set before;
// mode 0 leaves both at 19200 bits per second.
int bootstrapMonitor(char handshake, const char *scriptPath, const char *skiffPath, const char *monitorPath, char mode);

}  // namespace lunet
