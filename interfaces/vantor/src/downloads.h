#pragma once
// Downloads to the board: hex files block by block through the link's own
// hex download, text files line by line. Each reports its progress to the
// registered window and can be ended from another thread between blocks.

#include "protocol.h"

namespace vantor {

int downloadHex(const char *path, DownloadTarget target);
int downloadText(const char *path, int lineDelay, int charDelay, int lineAck);
void terminateDownload();

}  // namespace vantor
