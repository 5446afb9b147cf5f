#include "tovan51.h"

#include "src/assembler.h"

#include <new>

extern "C" int Tovan51v1Assemble(int processorCode, const char *path, int (*callback)(const char *))
{
    try {
        tovan51::Assembler assembler(processorCode, callback);
        return assembler.run(path != nullptr ? path : "");
    } catch (...) {
        // Nothing may escape into the host; the run failed, so it has an error.
        tovan51::Messenger(callback).sendLiteral("\r\n******* Critical Error *******\r\nprogram terminates...\r\n");
        return 1;
    }
}
