#include "Rig.h"

using namespace dunfire;
using namespace support;
using testing::ElementsAre;

namespace {

TEST(MemoryString, GivesTheBlocks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"@Internal Flash  /0x08000000/12*001Kg,116*001Kg",
         "Internal Flash | 0x8000000 | (12 + 116)x1K"},
        {"@Option Bytes  /0x1FFFF800/01*001 e", "Option Bytes | 0x1ffff800 | 1x1K"},
        {"@Flash/0x08000000/4*2K,4*2K,8*2K", "Flash | 0x8000000 | 16x2K"},
        {"@Flash/ 0X100 / 04*002Mg, 1 *2B /more", "Flash | 0x100 | (4 + 1)x2K"},
        {"@Top/0xFFFFFC00/1*1K", "Top | 0xfffffc00 | 1x1K"},
    };
    for (const auto &[text, label] : cases)
        EXPECT_EQ(parseMemoryString(text, nullptr).value_or(DfuMemEntry()).label(), label);
}

TEST(MemoryString, IsRefusedWhenMalformed)
{
    for (const char *text : {"@", "@F/0x0", "@F/0x0/", "@F/zz/1*1K", "@F/0x0/4K", "@F/0x0/0*1K",
                             "@F/0x0/1*0K", "@F/0x0/-1*1K", "@F/0x0/1*1K,", "@F/0x0/1*9999999999K",
                             "@F/0x0/65535*1K", "@F/0xFFFFFC00/2*1K"}) {
        QString error;
        EXPECT_FALSE(parseMemoryString(text, &error)) << text;
        EXPECT_THAT(error, HasText(text));
    }
}

TEST(Discovery, KeepsOnlyUsableMemoriesAndSaysWhy)
{
    Rig rig;
    rig.device.strings << "@Mixed/0x0/04*016Kg,01*064Kg"
                       << "No memory"
                       << "@Internal Flash/0x08000000/64*2K";
    const platform::UsbClass dfu{0xFE, 1, 2};
    auto &settings = rig.device.description.settings;
    settings.insert(settings.end(), {{1, 0, 2, 5, dfu},
                                     {1, 0, 3, 6, dfu},
                                     {1, 0, 4, 0, dfu},
                                     {1, 0, 5, 9, dfu},
                                     {1, 0, 0, 7, dfu},
                                     {1, 1, 0, 3, {0xFE, 1, 1}}});
    rig.connect();

    QStringList labels;
    for (const DfuMemEntry &memory : rig.programmer.devices().at(0).mem_list)
        labels << memory.label();
    EXPECT_THAT(labels, ElementsAre("Internal Flash | 0x8000000 | 64x2K",
                                    "Option Bytes | 0x1ffff800 | 1x1K"));
    EXPECT_THAT(
        rig.errors,
        ElementsAre(
            "Inconsistent block size in DFU memory parameters, string descriptor: @Mixed/0x0/04*016Kg,01*064Kg!",
            HasText("string descriptor 9 of USB device VQ32 DFU Bootloader")));
}

TEST(Discovery, PassesOverOtherDevicesAndReportsAnUnreadableOne)
{
    Device otherProduct, otherClass, mute;
    otherProduct.description.idProduct = 4;
    otherClass.description.usbClass.code = 2;
    mute.strings.clear();
    Rig rig(directBus({&otherProduct, &otherClass, &mute}));
    EXPECT_FALSE(rig.programmer.updateDfuDeviceList());
    EXPECT_THAT(rig.errors,
                ElementsAre(HasText("[bus:1, address:5]: Pipe error"), "DFU device not found!"));
}

TEST(Discovery, ReportsAMissingLibrary)
{
    Rig rig([] { return nullptr; });
    EXPECT_FALSE(rig.programmer.updateDfuDeviceList());
    EXPECT_THAT(
        rig.errors,
        ElementsAre("The libusb driver is not installed properly, please check to confirm!"));
}

} // namespace
