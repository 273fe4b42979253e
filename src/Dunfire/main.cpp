#include "Dunfire/DunfireTool.h"
#include "platform/Console.h"
#include "shell/Application.h"

int main(int argc, char **argv)
{
    QString error;
    const dunfire::Crc32 crc_32 = dunfire::loadCrc32(&error);
    if (!crc_32) {
        platform::printError("Dunfire", error);
        return EXIT_FAILURE;
    }
    return shell::run<dunfire::DunfireTool>(argc, argv, crc_32);
}
