// simulate_dunfire <install folder>: starts the real Dunfire with a simulated bootloader on USB.

#include "platform/Console.h"
#include "support/Simulation.h"
#include "support/dfu/UsbTestbed.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char **argv)
{
    support::catchEndingSignals();
    const QCoreApplication application(argc, argv);
    if (argc != 2 || !QDir::setCurrent(QCoreApplication::arguments().at(1))) {
        platform::printLine("Usage: simulate_dunfire <install folder>");
        return EXIT_FAILURE;
    }

    // The testbed names itself in our environment, which Dunfire inherits.
    support::SimulatedDfuDevice device;
    const support::UsbTestbed testbed(device);
    qputenv("LD_PRELOAD", "libumockdev-preload.so.0");
    // In a sanitized build that puts the preload ahead of the sanitizer, which does it no harm.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":verify_asan_link_order=0");

    platform::printLine("A simulated bootloader is on USB: press the refresh button. "
                        "Its application starts at 0x8003000.");
    return support::runSimulation("./dunfire");
}
