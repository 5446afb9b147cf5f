/*
 * Defines the destructors of the shell's job, link and watch list types.
 */
#include "petrel/shell/jobs.h"

namespace petrel {

AssemblerJob::~AssemblerJob() = default;
FindInFilesJob::~FindInFilesJob() = default;
BoardLink::~BoardLink() = default;
WatchListFile::~WatchListFile() = default;

}  // namespace petrel
