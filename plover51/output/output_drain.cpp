#include "plover51/output/output_drain.h"

#include <cstring>
#include <vector>

namespace plover51 {

std::string DrainOutputQueue(const OutputQueueGetter &get)
{
    std::string text;
    std::vector<char> buffer(OutputPieceSize);
    auto fetch = [&](int &more) {
        buffer[0] = '\0';
        more = 0;
        if (get(buffer.data(), OutputPieceSize, more) == 0)
            return false;
        buffer[OutputPieceSize - 1] = '\0';
        text.append(buffer.data(), std::strlen(buffer.data()));
        return true;
    };
    int more = 0;
    while (fetch(more)) {
        // A queue that flags more and then hands out nothing ends the line.
        while (more != 0 && fetch(more)) {}
        text += '\n';
    }
    return text;
}

}  // namespace plover51
