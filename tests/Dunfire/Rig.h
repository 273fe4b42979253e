#pragma once

#include "Dunfire/Programmer.h"
#include "support/Testing.h"
#include "support/dfu/SimulatedDfuDevice.h"

namespace dunfire {

using Device = support::SimulatedDfuDevice;
using Fault = Device::Fault;

/// A programmer and a device, on a fast clock, with what the programmer reports.
struct Rig
{
    /// Without a source the programmer reaches the device directly.
    explicit Rig(const BackendSource &source = {})
        : programmer(source ? source : support::directBus({&device}))
    {
        QObject::connect(&programmer.report(), &Report::msg,
                         [this](const QString &text) { messages << text; });
        QObject::connect(&programmer.report(), &Report::err,
                         [this](const QString &text) { errors << text; });
    }

    /// Finds the device, and forgets the requests that this took.
    void connect()
    {
        ASSERT_TRUE(programmer.updateDfuDeviceList()) << errors.join('\n').toStdString();
        device.requests.clear();
    }

    bool upgrade(const QByteArray &image, quint32 address = Device::applicationStart,
                 Verify verify = Verify::Yes)
    {
        return programmer.dfuDownloadFirmware({}, {image, address}, verify);
    }

    /// Lets every request that begins like this meet the fault, but for the first `spared` of them.
    void failAt(const QString &beginning, Fault fault, int spared = 0)
    {
        device.faultFor = [=](const QString &request) mutable {
            return request.startsWith(beginning) && spared-- <= 0 ? fault : Fault::None;
        };
    }

    support::ClockSpeed speed{1000};
    Device device;
    Programmer programmer;
    QStringList messages;
    QStringList errors;
};

} // namespace dunfire
