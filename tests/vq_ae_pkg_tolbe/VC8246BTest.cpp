#include "vq_ae_pkg_tolbe/Victor8246B/VC8246B.h"
#include "support/instruments/Bench.h"
#include "support/instruments/SimulatedMeter.h"

#include "platform/Clock.h"

#include <QTimer>

using namespace support;
using namespace testing;
using namespace vc8246B;
using namespace std::chrono_literals;

namespace {

class Meter : public Test
{
protected:
    void SetUp() override { ASSERT_TRUE(driver.portOpen(meter.line.path())); }

    SimulatedMeter meter;
    SimulatedMeter replugged;
    VC8246B driver;
    Host host{driver};
};

} // namespace

TEST_F(Meter, EntersAndReadsEachRange)
{
    const struct
    {
        bool (VC8246B::*enter)();
        const char *setting, *display, *value, *unit;
    } cases[] = {
        {&VC8246B::mEnterDcv50mvMode, "000", "+00.012", "0.012", "mV"},
        {&VC8246B::mEnterDcv500mvMode, "010", "-000.05", "-0.05", "mV"},
        {&VC8246B::mEnterDcv5vMode, "020", "+0.3300", "0.3300", "V"},
        {&VC8246B::mEnterDcv50vMode, "030", "+02.500", "2.500", "V"},
        {&VC8246B::mEnterDcv500vMode, "040", "+100.45", "100.45", "V"},
        {&VC8246B::mEnterDcv1000vMode, "050", "+0012.3", "12.3", "V"},
        {&VC8246B::mEnterDci500uaMode, "200", "+020.00", "20.00", "uA"},
        {&VC8246B::mEnterDci5000uaMode, "210", "-4999.9", "-4999.9", "uA"},
        {&VC8246B::mEnterDci50maMode, "220", "+49.000", "49.000", "mA"},
        {&VC8246B::mEnterDci500maMode, "230", "+000.00", "0.00", "mA"},
        {&VC8246B::mEnterDci5aMode, "240", "-4.0001", "-4.0001", "A"},
        {&VC8246B::mEnterDci10aMode, "250", "+09.999", "9.999", "A"},
    };
    int mode = 0;
    for (const auto &range : cases) {
        EXPECT_TRUE((driver.*range.enter)());
        EXPECT_EQ(driver.currentMode, ++mode);
        EXPECT_EQ(meter.setting, range.setting);
        meter.display = range.display;
        EXPECT_THAT(driver.mReadValue(), Optional(FieldsAre(range.value, range.unit)));
    }
    EXPECT_EQ(host.messages.last(), "档位: DC 10A, 测量值: 9.999A");
}

TEST_F(Meter, SetsARangeOnlyWhenItIsNotKnownToBeInIt)
{
    EXPECT_TRUE(driver.mEnterSpecMode(MeterDCV_50mV));
    EXPECT_TRUE(driver.mEnterSpecMode(MeterDCV_50mV));
    EXPECT_EQ(host.messages.last(), "当前万用表已经处于DCV 50mV档!");
    EXPECT_FALSE(driver.mEnterSpecMode(0));
    EXPECT_FALSE(driver.mEnterSpecMode(13));
    EXPECT_TRUE(driver.mConnect());
    EXPECT_TRUE(driver.mEnterSpecMode(MeterDCV_50mV));
    EXPECT_TRUE(driver.mRst());
    EXPECT_EQ(driver.currentMode, MeterModeNone);
    EXPECT_THAT(meter.commands, ElementsAre("INS000", "RS?", "ONL", "INS000", "RST"));
}

TEST_F(Meter, FailsWithoutAnAcknowledge)
{
    for (const char *command : {"INS", "ONL", "RST"})
        meter.rawReplies[command] = "#*\x15\r\n";
    EXPECT_FALSE(driver.mEnterSpecMode(MeterDCI_500uA));
    EXPECT_EQ(driver.currentMode, MeterModeNone);
    EXPECT_FALSE(driver.mConnect());
    EXPECT_FALSE(driver.mRst());
    driver.portClose();
    EXPECT_FALSE(driver.mConnect());
    EXPECT_THAT(host.errors,
                ElementsAre("VC8246万用表进入直流500uA测试档失败!", "VC8246连接失败!",
                            "VC8246复位失败!", "请先连接万用表(VC8246)并打开对应串口!"));
}

TEST_F(Meter, GivesNoValueForWhatItCannotRead)
{
    // The display fits none of these, and the last two are too short for a setting.
    for (const char *setting : {"020", "090", "290", "100", "<00", "600", "00", ""}) {
        meter.setting = setting;
        EXPECT_FALSE(driver.mReadValue()) << setting;
    }
    EXPECT_THAT(host.errors,
                ElementsAre("应答中有错误的直流电流量程参数!", "暂不支持ACV测量结果读取!",
                            "暂不支持dBm测量结果读取!", "未知的万用表功能码!"));

    meter.setting = "000";
    meter.rawReplies["RD?"] = "#*RD+01.000";
    EXPECT_FALSE(driver.mReadValue(false, 1));
    EXPECT_EQ(host.errors.last(), "VC8246B应答超时!");
}

TEST_F(Meter, IsProbedWithAResetAndTwoTries)
{
    meter.rawReplies["ONL"] = "";
    const auto waitedBefore = platform::timeWaited();
    EXPECT_FALSE(driver.isRightCom(meter.line.path()));
    // The port settles for 100 ms and the meter for a second after the reset, whose reply is
    // read after 100 ms of silence inside a second's wait; then two waits of 2000 delays of 1 ms.
    EXPECT_EQ(platform::timeWaited() - waitedBefore, 100ms + 1000ms + 100ms + 1000ms + 2 * 2000ms);
    EXPECT_THAT(meter.commands, ElementsAre("RST", "ONL", "ONL"));
    EXPECT_THAT(host.errors,
                ElementsAre("VC8246B应答超时!", "VC8246B应答超时!", "VC8246连接失败!"));

    EXPECT_TRUE(driver.isRightCom(replugged.line.path()));
    EXPECT_EQ(host.messages.last(), "通过连接查验!");
    EXPECT_FALSE(driver.isPortOpen());
}

TEST_F(Meter, IsPutBackIntoItsRangeAfterAReconnection)
{
    ASSERT_TRUE(driver.mEnterDci50maMode());
    meter.line.unplug();
    replugged.display = "+02.500";
    const DialogAnswers answers{choosePort(missingPort()), choosePort(replugged.line.path())};
    EXPECT_THAT(driver.mReadValue(), Optional(FieldsAre("2.500", "mA")));
    EXPECT_THAT(replugged.commands, ElementsAre("ONL", "RS?", "INS220", "RD?", "RS?"));
    EXPECT_THAT(host.errors, Contains(missingPort() + "打开失败!"));
}

TEST_F(Meter, KeepsTheUnitWhenTheLineFailsAfterTheMeasurement)
{
    ASSERT_TRUE(driver.mEnterDci50maMode());
    meter.display = "+02.500";
    meter.rawReplies["RS?"] = "";
    const DialogAnswers answers{choosePort(replugged.line.path())};
    EXPECT_THAT(driver.mReadValue(), Optional(FieldsAre("2.500", "mA")));
}

TEST_F(Meter, DoesNotMeasureAfterAReconnectionWithoutItsRange)
{
    const DialogAnswers answers{choosePort(replugged.line.path()), choosePort(meter.line.path())};
    meter.rawReplies["RD?"] = "";
    EXPECT_FALSE(driver.mReadValue());
    EXPECT_EQ(host.errors.last(), "请先设置万用表档位再读数据!");

    ASSERT_TRUE(driver.mEnterDci50maMode());
    replugged.line.unplug();
    meter.rawReplies = {{"INS", "#*\x15\r\n"}};
    EXPECT_FALSE(driver.mReadValue());
    EXPECT_EQ(host.errors.last(), "VC8246万用表进入直流50mA测试档失败!");
}

TEST_F(Meter, ReportsALostPortOnceAndEndsTheExchangeAtOnce)
{
    meter.line.unplug();
    {
        const DialogAnswers answers{cancel()};
        EXPECT_FALSE(driver.mConnect());
    }
    EXPECT_THAT(host.errors, ElementsAre("串口不可用!", "VC8246连接失败!"));
    EXPECT_FALSE(driver.isPortOpen());
    EXPECT_FALSE(driver.mConnectWithoutAckWait());

    // Silent, so that only the hang-up can end the wait before its time.
    replugged.rawReplies["RST"] = "";
    ASSERT_TRUE(driver.portOpen(replugged.line.path()));
    QTimer::singleShot(0, [this] { replugged.line.unplug(); });
    EXPECT_FALSE(driver.mRst(1, false));
    EXPECT_THAT(host.errors.mid(3), ElementsAre("串口不可用!", "VC8246复位失败!"));
    EXPECT_THAT(host.errors, Not(Contains("VC8246B应答超时!")));
}

TEST_F(Meter, DoesNotTakeTheAcknowledgeOfAReinitialisationForTheAnswer)
{
    meter.line.unplug();
    replugged.rawReplies["ONL"] = "";
    const DialogAnswers answers{choosePort(replugged.line.path()), cancel()};
    EXPECT_FALSE(driver.mConnect());
    EXPECT_THAT(replugged.commands, ElementsAre("RST", "ONL", "ONL", "ONL"))
        << "all three tries on the new port, none lost on the old one";
    EXPECT_EQ(host.quits, 1);
}
