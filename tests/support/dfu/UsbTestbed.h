#pragma once

#include "support/dfu/SimulatedDfuDevice.h"

#include <memory>

namespace support {

/// While it lives, the device is the only one on USB for every process that has umockdev's preload
/// library: this one, and those that it starts. The device answers on a thread of umockdev's, so
/// touch it only while no request is under way.
class UsbTestbed
{
public:
    explicit UsbTestbed(SimulatedDfuDevice &device);
    ~UsbTestbed();
    Q_DISABLE_COPY_MOVE(UsbTestbed)

private:
    class Kernel;
    std::unique_ptr<Kernel> m_kernel;
};

} // namespace support
