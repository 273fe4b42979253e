#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/vq32_inf/FlashDatas.h"
#include "vq_ae_pkg_tolbe/vq32_inf/FunsForMcu.h"
#include "vq_ae_pkg_tolbe/vq32_inf/Mcc.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptField.h"

TEST(FunsForMcu, ConvertsSizesAndCoreNames)
{
    FunsForMcu funs(false);
    EXPECT_EQ(funs.getMemorySize("64K"), "0x10000");
    EXPECT_EQ(funs.getMemorySize("2 MBytes"), "0x200000");
    EXPECT_EQ(funs.getMemorySize("512"), "");
    EXPECT_EQ(support::printedBy([&] { EXPECT_EQ(funs.getMemorySize(" 64K"), ""); }),
              "[ err ] FunsForMcu: Flash Size参数中不包含数字!\n");
    EXPECT_EQ(FunsForMcu::getCoreName("ARMCortex-M4F"), "JLINK_CORE_CORTEX_M4");
}

TEST(FlashDatas, ReadsAndWritesBitsWithinItsArea)
{
    FlashDatas flash = FlashDatas::create("1FFFF800", 4).value();
    EXPECT_TRUE(flash.dataWrite("0x1FFFF80C", 8, 8, "0x12"));
    EXPECT_EQ(flash.dataRead(0x1FFFF80C, 4, 16), 0xF12FU);

    const std::pair<FlashDatas::Number, const char *> refusals[] = {
        {0x1FFFF810, "写数据地址超限!"},
        {0x1FFFF7FC, "写数据地址超限!"},
        {0x1FFFF802, "addr_m参数必须是4的倍数!"},
        {"word", "addr_m不是十六进制字符串或整型!"},
    };
    for (const auto &[address, message] : refusals) {
        QString error;
        EXPECT_FALSE(flash.dataWrite(address, 0, 8, 0, &error));
        EXPECT_EQ(error, message);
    }
}

TEST(OptField, TakesOnlyCompleteEntriesAndCanBeReset)
{
    const auto entryAt = [](const char *address) {
        auto item = std::make_unique<OptWrpItem>();
        item->Name = "WRP0";
        item->SectorAddr = "0X08000000";
        item->OptFlashAddrText = address;
        return item;
    };
    OptField fields;
    EXPECT_FALSE(fields.WRPs.appendItem(entryAt("0X1FFFF808")));
    EXPECT_TRUE(fields.WRPs.appendItem(entryAt("0x1FFFF808")));
    fields.WRPs.EnableValueInReg = 1;
    fields.WRPs.disableValues();
    EXPECT_EQ(fields.WRPs.DisableValueInReg, 0U);
    EXPECT_EQ(fields.WRPs.DisableValueInOptFlash, 1U);
    fields.deInit();
    EXPECT_TRUE(fields.WRPs.items.empty());
}

TEST(Mcc, AListFieldIsWalkedAndMeasuredByItsItems)
{
    MccField area;
    MccBoolList &access = area.FLASH_BLK_WRITEABLE;
    EXPECT_EQ(access.size(), 0U);
    for (const char *name : {"BLK0", "BLK1"}) {
        access.Items.push_back(std::make_unique<MccBoolListItem>());
        access.Items.back()->Name = name;
    }
    QStringList names;
    for (const auto &item : access)
        names << item->Name;
    EXPECT_EQ(names, QStringList({"BLK0", "BLK1"}));
    EXPECT_EQ(access.size(), 2U);

    const MccValueList &ids = area.FLASH_BLK_USR_ID;
    EXPECT_EQ(ids.size(), 0U);
    EXPECT_EQ(ids.begin(), ids.end());
}
