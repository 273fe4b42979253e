// Prints the instructions of AutoTestDemo.ats in the working directory.

#include "platform/Console.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"

int main()
{
    QString error;
    const auto instructions = getParsedInstructionList(R"(.\AutoTestDemo.ats)", &error);
    if (!instructions) {
        platform::printError("vAutoScript", error);
        return EXIT_FAILURE;
    }
    for (const auto &[name, parameters] : *instructions)
        platform::printLine(platform::format("[{}, {}]", name, parameters));
}
