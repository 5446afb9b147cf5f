#pragma once
// A pseudo-terminal pair for serial tests: the code under test opens the
// slave's path like a serial device; the peer holds the master.
//
// The pair keeps a slave descriptor of its own open, so that the other side
// may close and reopen the slave as often as it likes without the master
// ever reading EIO, and so that a test can read back the line settings the
// code under test chose.

#include <cstddef>
#include <string>
#include <termios.h>

namespace testtools {

class PtyPair {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    const std::string &path() const { return path_; }
    int master() const { return master_; }
    int slave() const { return slave_; }

    // The slave's settings as the code under test left them.
    termios lineSettings() const;
    // Its rate in bits per second, arbitrary rates included.
    int lineRate() const;
    // Closes the master (and the own slave): the slave side sees a hang-up.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

}  // namespace testtools
