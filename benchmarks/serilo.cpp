#include "Serilo/ChipOperations.h"
#include "support/Measure.h"
#include "support/Testing.h"
#include "support/serial_chip/SerialChip.h"

#include <QThread>

#include <ctime>

using namespace serilo;
using namespace support;

namespace {

constexpr int baudRate = 115200;
constexpr int bitsPerByte = 11;
constexpr int imageSize = 64 << 10;

const Part part{"VQ32", ChipModel::flashStart, imageSize, imageSize};

/// A paced chip on a thread of its own, so that its work does not count as Serilo's.
class DistantChip
{
public:
    DistantChip()
    {
        m_inThread.moveToThread(&m_thread);
        m_thread.start();
        run([this] { m_chip.emplace().pace = {baudRate, 64}; });
    }

    ~DistantChip()
    {
        run([this] { m_chip.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    Q_DISABLE_COPY_MOVE(DistantChip)

    [[nodiscard]] QString portPath() const { return m_chip->portPath(); }

    /// What all bytes so far, in both directions, take on the wire.
    double wireSeconds()
    {
        qint64 bytes = 0;
        run([&] { bytes = m_chip->received.size() + m_chip->bytesSent; });
        return double(bytes) * bitsPerByte / baudRate;
    }

private:
    void run(const std::function<void()> &action)
    {
        QMetaObject::invokeMethod(&m_inThread, action, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_inThread;
    std::optional<SerialChip> m_chip;
};

double processorSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

void compareWithTheWire(benchmark::State &state, bool (*operation)(ChipOperations &))
{
    DistantChip chip;
    McuIspFun link;
    ChipOperations operations(link, {});
    ASSERT_TRUE(link.port_open(chip.portPath(), baudRate) && link.isp_setup() && link.isp_get());

    const double wireBefore = chip.wireSeconds();
    const double processorBefore = processorSeconds();
    double seconds = 0;
    while (state.KeepRunning())
        seconds += secondsOf([&] { EXPECT_TRUE(operation(operations)); });
    state.counters["ratio"] = seconds / (chip.wireSeconds() - wireBefore);
    state.counters["cores"] = (processorSeconds() - processorBefore) / seconds;
}

/// Targets: at most 1.15, on less than a quarter of a core.
void program64KiBAgainstWireTime(benchmark::State &state)
{
    compareWithTheWire(state, [](ChipOperations &operations) {
        return operations.isp_write_memory({part, {ChipModel::flashStart, randomBytes(imageSize)}});
    });
}
BENCHMARK(program64KiBAgainstWireTime)->Iterations(2)->Unit(benchmark::kSecond);

/// Targets: at most 1.05, on less than a quarter of a core.
void read64KiBAgainstWireTime(benchmark::State &state)
{
    compareWithTheWire(state, [](ChipOperations &operations) {
        return operations.isp_read_memory(part, {ChipModel::flashStart, imageSize}).has_value();
    });
}
BENCHMARK(read64KiBAgainstWireTime)->Iterations(2)->Unit(benchmark::kSecond);

} // namespace
