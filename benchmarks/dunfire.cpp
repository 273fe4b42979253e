#include "Dunfire/Programmer.h"
#include "support/Measure.h"
#include "support/Testing.h"
#include "support/dfu/SimulatedDfuDevice.h"

#include <thread>

using namespace dunfire;
using namespace support;
using namespace std::chrono_literals;

namespace {

constexpr int blocks = 64;

/// The device is busy at the first poll after each erase, address and block, which costs one
/// polling interval; reading back sets the address once more.
constexpr auto prescribedWaits = blocks * (20ms + 20ms + 5ms) + 20ms;

/// Three requests for each erase, address and block, two for each block read back, and 14 to reach
/// dfuIDLE between the phases and to set the address for reading.
constexpr int prescribedRequests = blocks * (3 * 3 + 2) + 14;

/// A control transfer takes a full-speed frame.
void transferTime()
{
    std::this_thread::sleep_for(1ms);
}

/// An Upgrade with Verify against its bare waits and transfers. Targets: at most 1.15, and no
/// extra request.
void upgrade64KiBAgainstItsWaitsAndTransfers(benchmark::State &state)
{
    SimulatedDfuDevice device;
    device.faultFor = [](const QString &) {
        transferTime();
        return SimulatedDfuDevice::Fault::None;
    };
    Programmer programmer(directBus({&device}));
    ASSERT_TRUE(programmer.updateDfuDeviceList());
    const Firmware firmware{randomBytes(blocks * device.blockSize), device.applicationStart};
    compare(
        state,
        [&] {
            device.requests.clear();
            ASSERT_TRUE(programmer.dfuDownloadFirmware({}, firmware, Verify::Yes));
        },
        [] {
            std::this_thread::sleep_for(prescribedWaits);
            for (int i = 0; i < prescribedRequests; ++i)
                transferTime();
        });
    state.counters["extra_requests"] = device.requests.size() - prescribedRequests;
}
BENCHMARK(upgrade64KiBAgainstItsWaitsAndTransfers)->Apply(aFewRounds);

} // namespace
