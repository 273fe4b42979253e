// Starts the Serilo of an install folder with a simulated chip on its port list.

// Before Qt, whose "signals" macro breaks GLib's headers.
#include <umockdev.h>

#include "support/Simulation.h"
#include "support/serial_chip/SerialChip.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

/// Qt lists a tty only when it hangs on a device that has a driver.
constexpr char adapter[] = R"(P: /devices/simulated/ttyUSB0/tty/ttyUSB0
E: DEVNAME=/dev/ttyUSB0
E: SUBSYSTEM=tty
E: ID_MODEL=Simulated_VQ32
A: dev=188:0

P: /devices/simulated/ttyUSB0
E: SUBSYSTEM=usb-serial
E: DRIVER=generic
L: driver=../../../bus/usb-serial/drivers/generic
)";

} // namespace

int main(int argc, char **argv)
{
    support::catchEndingSignals();
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("Usage: simulate_serilo <install folder>\n", stderr);
        return 2;
    }
    const QDir folder(QDir(QCoreApplication::arguments().at(1)).absolutePath());

    support::SerialChip chip(support::ChipModel::vq32ex128());
    chip.pace = {115200, 16};

    // The testbed names itself in our environment, which Serilo inherits.
    const std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed(
        umockdev_testbed_new(), g_object_unref);
    const QDir root(qEnvironmentVariable("UMOCKDEV_DIR"));
    if (!umockdev_testbed_add_from_string(testbed.get(), adapter, nullptr) || !root.mkpath("dev")
        || !QFile::link(chip.portPath(), root.filePath("dev/ttyUSB0"))) {
        std::fputs("Cannot set up the simulated serial adapter.\n", stderr);
        return 1;
    }
    qputenv("LD_PRELOAD", "libumockdev-preload.so.0");

    // A change of language starts a new Serilo, which needs the chip too.
    if (!QDir::setCurrent(folder.path())) {
        std::fputs("Cannot enter the install folder.\n", stderr);
        return 1;
    }
    std::puts("A simulated chip is on ttyUSB0: choose VQ32EX128, then Open and Connect.");
    std::fflush(stdout);
    return support::runSimulation("./serilo");
}
