#include "Rig.h"
#include "support/dfu/UsbTestbed.h"

using namespace dunfire;
using namespace support;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Loader = std::unique_ptr<platform::UsbBackend> (*)();

/// The operations through a real libusb, down to the calls that it makes to the kernel.
class Libusb : public testing::TestWithParam<Loader>, protected Rig
{
protected:
    Libusb() : Rig(GetParam()) {}
    /// The programmer must let go of the device while the testbed still answers.
    ~Libusb() override
    {
        device.strings.clear();
        programmer.updateDfuDeviceList();
    }

    UsbTestbed testbed{device};
};

TEST_P(Libusb, RefreshesUpgradesReadsAndExits)
{
    connect();
    ASSERT_EQ(programmer.devices().size(), 1U);
    EXPECT_EQ(programmer.devices()[0].usb_name, "VQ32 DFU Bootloader[bus:1, address:5]");
    EXPECT_EQ(programmer.devices()[0].usb_dev_ver, "1.10");

    const QByteArray image = randomBytes(2500);
    EXPECT_TRUE(upgrade(image));
    EXPECT_EQ(device.flashAt(Device::applicationStart, image.size()), image);
    EXPECT_EQ(programmer.dfuUploadFirmware({}, BlockRange{11, 14}),
              device.flash().mid(11 * 1024, 4096));
    EXPECT_EQ(programmer.dfuUploadFirmware({0, 1}, BlockRange{0, 0}), device.memories[1].bytes);
    connect();
    EXPECT_THAT(errors, IsEmpty());

    EXPECT_TRUE(programmer.exit_dfu_mode({}));
    EXPECT_FALSE(device.isAttached);
    EXPECT_THAT(errors, ElementsAre("DFU device not found!"));
}

TEST_P(Libusb, ReportsAStallAShortBlockAndAnUnpluggedDevice)
{
    connect();
    failAt("DNLOAD 2", Fault::Stall);
    EXPECT_FALSE(upgrade(randomBytes(10)));
    EXPECT_THAT(errors, ElementsAre(HasText("ipe"), "Failed to send data of 0 th block!"));

    failAt("UPLOAD", Fault::Short);
    EXPECT_EQ(programmer.dfuUploadFirmware({}, BlockRange{0, 0}), std::nullopt);
    EXPECT_EQ(errors.last(), "Only 1023 of 1024 bytes of the 0 th block were read!");

    failAt("ERASE", Fault::Vanish);
    EXPECT_FALSE(upgrade(randomBytes(10)));
    EXPECT_THAT(errors, Contains(HasText("No such device")));
    EXPECT_FALSE(upgrade(randomBytes(10)));
    EXPECT_THAT(errors, Contains("  (1) Reconnect USB device;"));
}

INSTANTIATE_TEST_SUITE_P(Both, Libusb,
                         testing::Values(platform::loadLibusb1, platform::loadLibusb0),
                         [](const auto &info) {
                             return info.index == 0 ? "Version1" : "Version0";
                         });

} // namespace
