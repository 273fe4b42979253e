#pragma once

#include "platform/Usb.h"

#include <QStringList>

#include <functional>

namespace support {

/// A VQ32 bootloader on USB: the state machine of DFU 1.1 with the two DfuSe commands, over flash
/// whose bits only an erase can set. It shares no protocol code with the program that it tests.
class SimulatedDfuDevice
{
public:
    static constexpr quint32 flashStart = 0x08000000;
    static constexpr int blockSize = 1024;
    static constexpr int bootloaderBlocks = 12;
    static constexpr int flashBlocks = 128;
    static constexpr quint32 applicationStart = flashStart + bootloaderBlocks * blockSize;

    enum State {
        Idle = 2,
        DnloadSync,
        DnBusy,
        DnloadIdle,
        ManifestSync,
        Manifest,
        ManifestWaitReset,
        UploadIdle,
        Error
    };

    enum class Fault {
        None,
        Stall,   ///< Refuses the request and enters dfuERROR.
        Lose,    ///< The request never arrives.
        Short,   ///< Moves one byte less.
        Corrupt, ///< Flips a bit of the data.
        Vanish,  ///< Is unplugged.
        Late,    ///< Is not answered before the request's time-out, on the suite's clock.
    };

    struct Memory
    {
        quint32 start;
        QByteArray bytes;
    };

    /// The flash holds an old program, so that a missing erase shows.
    SimulatedDfuDevice();

    /// A control transfer of either direction; gives the bytes moved, or nothing for a stall.
    [[nodiscard]] std::optional<int> control(const platform::UsbRequest &request, QByteArray &data);
    [[nodiscard]] bool selectSetting(int alternateSetting);

    [[nodiscard]] QByteArray &flash() { return memories.front().bytes; }
    [[nodiscard]] QByteArray flashAt(quint32 address, int size)
    {
        return flash().mid(int(address - flashStart), size);
    }

    platform::UsbDescription description;
    QStringList strings;          ///< From index 1 on; each setting names one of them.
    std::vector<Memory> memories; ///< By alternate setting.
    int state = Idle;
    int status = 0;
    bool isAttached = true;
    bool hasTimedOut = false; ///< Whether the last request met Fault::Late.

    /// The class requests so far, as "ERASE 8003000", "DNLOAD 2 1024" or "ABORT".
    QStringList requests;
    /// Asked about each of them, after it has been noted.
    std::function<Fault(const QString &request)> faultFor;

private:
    std::optional<int> describeString(int index, QByteArray &data) const;
    std::optional<int> classRequest(const platform::UsbRequest &request, QByteArray &data);
    std::optional<int> download(int block, const QByteArray &data);
    std::optional<int> upload(int block, QByteArray &data);
    int getStatus(QByteArray &data);
    bool carryOutDownload();
    std::nullopt_t stall();
    /// Where `size` bytes at that address lie in the selected memory.
    [[nodiscard]] std::optional<int> offsetOf(qint64 address, int size) const;

    size_t m_selected = 0;
    quint32 m_pointer = flashStart;
    int m_pendingBlock = 0;
    QByteArray m_pendingData;
};

/// A USB back end that reaches these devices without any library in between.
[[nodiscard]] std::function<std::unique_ptr<platform::UsbBackend>()>
directBus(std::vector<SimulatedDfuDevice *> devices);

} // namespace support
