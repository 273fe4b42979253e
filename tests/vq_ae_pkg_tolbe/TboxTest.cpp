#include "vq_ae_pkg_tolbe/VqTemperatureBox/Tbox.h"
#include "support/instruments/Bench.h"
#include "support/instruments/SimulatedChamber.h"

#include "platform/Clock.h"

#include <QTimer>

#include <cmath>
#include <map>

using namespace support;
using namespace testing;
using namespace VqTmpBox;
using namespace std::chrono_literals;

namespace {

QByteArray withCrc(const char *hex)
{
    QByteArray frame = QByteArray::fromHex(hex);
    const quint16 crc = vmodbus::crc16(frame);
    return frame.append(char(crc)).append(char(crc >> 8));
}

auto Gives(double degrees)
{
    return FieldsAre(true, degrees);
}

auto Fails(int code = 0)
{
    return FieldsAre(false, code);
}

class Chamber : public Test
{
protected:
    void SetUp() override { ASSERT_TRUE(box.portOpen(chamber.line.path())); }

    /// Asks the wait to stop when a message holds `text` for the nth time.
    void stopWaitingAt(const QString &text, int nth = 1)
    {
        QObject::connect(&box, &Tbox::msgOut, &host,
                         [this, text, nth](const QString &message) mutable {
                             if (message.contains(text) && --nth == 0)
                                 box.exitTboxWait();
                         });
    }

    SimulatedChamber chamber;
    Tbox box;
    Host host{box};
};

} // namespace

TEST(ChamberProtocol, CutsATargetWithoutItsNoiseAndRefusesWhatDoesNotFit)
{
    const std::tuple<double, BoxType, std::optional<qint16>> cases[] = {
        {0.29, BOX_TYPE_LK_80T, 29},           {-0.29, BOX_TYPE_LK_80T, -29},
        {25.005, BOX_TYPE_LK_80T, 2500},       {-12.509, BOX_TYPE_LK_80T, -1250},
        {327.67, BOX_TYPE_LK_80T, 32767},      {327.68, BOX_TYPE_LK_80T, std::nullopt},
        {-327.68, BOX_TYPE_LK_80T, -32768},    {-327.69, BOX_TYPE_LK_80T, std::nullopt},
        {25.37, BOX_TYPE_MN_F150, 253},        {400, BOX_TYPE_MN_F150, 4000},
        {NAN, BOX_TYPE_MN_F150, std::nullopt},
    };
    for (const auto &[degrees, type, value] : cases)
        EXPECT_EQ(toRegister(degrees, type), value) << degrees;
    EXPECT_FALSE(isOnTarget(0.3, 0.2));
    EXPECT_TRUE(isOnTarget(0.29, 0.2));
}

TEST_F(Chamber, RecognisesBothModelsAndRestoresTheirTargets)
{
    SimulatedChamber other(SimulatedChamber::tenths);
    other.target = 253;
    other.temperatures = {-200};
    ASSERT_TRUE(box.portOpenEx(other.line.path()));
    EXPECT_EQ(host.messages.last(), "温箱型号: 美诺MN-F150.");
    EXPECT_THAT(other.writtenTargets, ElementsAre(4000, 253));
    EXPECT_THAT(box.getCurrentTemperature(), Gives(-20));
    EXPECT_THAT(box.setTargetTemperature(-25.37, false), Gives(-25.3));

    chamber.target = 29;
    chamber.temperatures = {-200};
    ASSERT_TRUE(box.portOpenEx(chamber.line.path()));
    EXPECT_EQ(host.messages.last(), "温箱型号: 勤卓LK-80T.");
    EXPECT_THAT(chamber.writtenTargets, ElementsAre(4000, 29));
    EXPECT_THAT(box.getCurrentTemperature(), Gives(-2));
    EXPECT_EQ(host.messages.last(), "当前温度:-2.0, 设定温度:0.29");
    EXPECT_THAT(host.errors, IsEmpty());
}

TEST_F(Chamber, ClosesThePortWhenTheOldTargetCannotBeRestored)
{
    const QByteArray zero = withCrc("01 04 02 0000");
    chamber.rawReplies = {zero, zero, withCrc("01 06 1fa4 0fa0"), withCrc("01 04 02 0fa0"),
                          withCrc("01 86 04")};
    EXPECT_FALSE(box.portOpenEx(chamber.line.path()));
    EXPECT_EQ(host.messages.last(), "温箱型号: 未知.");
    EXPECT_FALSE(box.serPort.isOpen());
}

TEST_F(Chamber, IsFoundAfterPortsThatAreMissingOrSilent)
{
    EXPECT_FALSE(box.portOpenEx(missingPort()));
    EXPECT_THAT(host.errors, ElementsAre("串口不存在!", "串口打开失败!",
                                         "串口" + missingPort() + "未与温箱有效连接!"));
    // The port settles for 300 ms, and the state is asked for once, with 500 passes of 1 ms.
    const PseudoTerminal silent;
    const auto waitedBefore = platform::timeWaited();
    EXPECT_FALSE(box.isRightCom(silent.path()));
    EXPECT_EQ(platform::timeWaited() - waitedBefore, 800ms);
    EXPECT_TRUE(box.isRightCom(chamber.line.path()));
    EXPECT_FALSE(box.serPort.isOpen());
}

TEST_F(Chamber, RunsAndStops)
{
    EXPECT_EQ(box.run(), SendResult::Ok);
    EXPECT_EQ(box.isRunning(), Tbox::RunState::Running);
    EXPECT_EQ(box.stop(), SendResult::Ok);
    EXPECT_EQ(box.isRunning(), Tbox::RunState::Stopped);
    box.portClose();
    EXPECT_THAT(host.messages, ElementsAre("串口打开成功!", "高低温箱调温启动成功!", "状态: 运行!",
                                           "停止成功!", "状态: 停止!", "串口关闭。"));

    box.signalEn = false;
    EXPECT_EQ(printedBy([&] {
                  EXPECT_EQ(box.run(), SendResult::Failed);
                  EXPECT_THAT(box.getCurrentTemperature(), Fails());
                  EXPECT_FALSE(box.waitTemperature(20));
              }),
              QString("[ 高低温箱 ] err: 串口未打开!\n").repeated(3));
}

TEST_F(Chamber, TakesAnExceptionAsAFailureAtOnce)
{
    chamber.refuses = true;
    EXPECT_EQ(box.run(), SendResult::Failed);
    EXPECT_EQ(box.stop(), SendResult::Failed);
    EXPECT_EQ(box.isRunning(), Tbox::RunState::Failed);
    EXPECT_THAT(box.getCurrentTemperature(), Fails());
    EXPECT_THAT(box.targetTemperature(), Fails());
    EXPECT_THAT(box.setTargetTemperature(20), Fails());
    EXPECT_EQ(chamber.requests, 6);
    EXPECT_THAT(host.errors.mid(3),
                ElementsAre("获取温箱当前温度失败, 指令返回时加了0x80!",
                            "读取温箱设定温度失败, 指令返回时加了0x80!",
                            "设置目标温度执行失败, 指令返回0x86(原指令为0x06)!"));
}

TEST_F(Chamber, FailsOnUnexpectedAndShortReplies)
{
    for (const char *reply :
         {"01 05 1f40 0000", "01 05 1f40", "01 04 02 0002", "01 04 02 0100", "01 04 02 00",
          "01 04 02 09", "01 04 04 0000 0000", "01 06 1fa4 0001", "01 06 1fa4"}) {
        chamber.rawReplies.push_back(withCrc(reply));
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(box.run(), SendResult::Failed);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.isRunning(), Tbox::RunState::Failed);
    for (int i = 0; i < 2; ++i)
        EXPECT_THAT(box.getCurrentTemperature(), Fails());
    for (const double degrees : {20, 20, 400})
        EXPECT_THAT(box.setTargetTemperature(degrees), Fails());
    EXPECT_EQ(chamber.requests, 9) << "400 degrees do not fit, and are not sent";
    EXPECT_THAT(host.errors, Contains("设置目标温度失败, 设置温度: 20.0 返回温度: 0.01!"));
    EXPECT_EQ(box.currentTemperature(), Tbox::noTemperature);
}

TEST_F(Chamber, DropsDamagedRepliesAndSendsAgain)
{
    chamber.rawReplies = {withCrc("02 05 1f40 ff00"), withCrc("01 06 1f40 ff00"),
                          withCrc("01 05 1f41 ff00"), QByteArray::fromHex("01 05 1f40 ff00 0b0a"),
                          QByteArray::fromHex("01 05 1f")};
    const QByteArray frame = box.vmodBus.modbusWriteSingleCoil(1, TB_Coil_RunButton, 1);
    // Each damaged reply is read after 50 ms of silence, inside one pass of the wait, which goes
    // on for all its 2000 passes of 1 ms.
    const auto waitedBefore = platform::timeWaited();
    auto waitedAtTimeOut = waitedBefore;
    QObject::connect(&box, &Tbox::msgOut, &host, [&](const QString &message) {
        if (message == "温箱应答超时!")
            waitedAtTimeOut = platform::timeWaited();
    });
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(box.cmdSendAndWaitAck(frame, false, 6), SendResult::Ok); }),
              "[ 高低温箱 ] err: 从机地址错误, 收到的ID为: 2!\n"
              "[ 高低温箱 ] err: 操作命令不匹配!\n"
              "[ 高低温箱 ] err: 操作地址错误!\n"
              "[ 高低温箱 ] err: CRC校验错误! crc in frame: 0xab, but crc calc: 0x3a8a\n");
    EXPECT_EQ(host.messages.count("温箱应答超时!"), 5);
    EXPECT_EQ(waitedAtTimeOut - waitedBefore, 5 * (2000ms + 50ms));
    EXPECT_TRUE(chamber.running);
}

TEST_F(Chamber, GoesOnWithThePortThatTheUserPicks)
{
    SimulatedChamber other;
    chamber.line.unplug();
    const DialogAnswers answers{choosePort(missingPort()), choosePort(other.line.path())};
    EXPECT_EQ(box.run(), SendResult::Ok);
    EXPECT_TRUE(other.running);
    EXPECT_EQ(host.errors.first(), "串口不可用!");
    EXPECT_THAT(host.chosenPorts,
                ElementsAre(missingPort() + ": USB serial", other.line.path() + ": USB serial"));
}

TEST_F(Chamber, ReportsALostPortOnceAndEndsTheExchangeAtOnce)
{
    // Qt reports a port that is gone at every turn of the event loop until it is closed.
    chamber.line.unplug();
    {
        const DialogAnswers answers{cancel()};
        EXPECT_EQ(box.run(), SendResult::Cancelled);
    }
    EXPECT_THAT(host.errors, ElementsAre("串口不可用!"));
    EXPECT_FALSE(box.serPort.isOpen());

    // Silent, so that only the hang-up can end the wait before its time.
    SimulatedChamber other;
    other.rawReplies = {""};
    ASSERT_TRUE(box.portOpen(other.line.path()));
    QTimer::singleShot(0, [&] { other.line.unplug(); });
    EXPECT_EQ(box.isRunning(), Tbox::RunState::Failed);
    EXPECT_THAT(host.errors.mid(1), ElementsAre("串口不可用!", HasText("通信错误:-1")));
    EXPECT_THAT(host.messages, Not(Contains("温箱应答超时!")));
}

TEST_F(Chamber, TakesAReadOrResourceErrorForALostPortAndIgnoresTheRest)
{
    // Which of the two a pulled adapter gives depends on the system and on what is under way.
    for (const auto error : {QSerialPort::ReadError, QSerialPort::ResourceError}) {
        host.errors.clear();
        ASSERT_TRUE(box.portOpen(chamber.line.path()));
        box.portError(QSerialPort::TimeoutError);
        EXPECT_TRUE(box.serPort.isOpen());
        box.portError(error);
        EXPECT_THAT(host.errors, ElementsAre("串口不可用!")) << error;
        EXPECT_FALSE(box.serPort.isOpen()) << error;
    }
}

TEST_F(Chamber, AsksAfterEveryThreeTimeOutsUntilTheUserGivesUp)
{
    chamber.rawReplies.resize(10);
    const DialogAnswers answers{choosePort(chamber.line.path()), cancel()};
    const auto waitedBefore = platform::timeWaited();
    EXPECT_THAT(box.getCurrentTemperature(), Fails(-2));
    EXPECT_EQ(chamber.requests, 6);
    // Six waits of 2000 passes of 1 ms, and half a second for the port that the user picked.
    EXPECT_EQ(platform::timeWaited() - waitedBefore, 6 * 2000ms + 500ms);
    EXPECT_EQ(host.messages.last(), "用户退出测试!");
    EXPECT_EQ(host.quits, 1);
}

TEST_F(Chamber, WaitsForFiveGoodReadingsInARow)
{
    chamber.temperatures = {2000, 2500, 2500, 2500, 2500, 2520, 2495};
    std::map<QString, std::chrono::nanoseconds> waitedAt; // at the last message of each text
    QObject::connect(&box, &Tbox::msgOut, &host, [&](const QString &message) {
        waitedAt[message.contains("温度设定成功") ? "set" : message] = platform::timeWaited();
    });
    EXPECT_THAT(box.setTargetTemperature(25.005), Gives(25));
    EXPECT_EQ(chamber.readings, 11);
    // Nothing but the wait for a new target to take effect lies between these two, and nothing
    // but a tick between two messages of the countdown that no reading divides.
    EXPECT_EQ(waitedAt.at("set")
                  - waitedAt.at("设置目标温度为: 25.005成功, 为确保新的设置生效需等待最少4秒!"),
              3000ms);
    EXPECT_EQ(waitedAt.at("当前温度:20.0, 设定温度:25.0  (读数等待: 18)")
                  - waitedAt.at("当前温度:20.0, 设定温度:25.0  (读数等待: 19)"),
              400ms);
    EXPECT_THAT(chamber.writtenTargets, ElementsAre(2500));
    EXPECT_THAT(host.messages, IsSupersetOf({"当前温度:0, 设定温度:25.0  (读数等待: 10)",
                                             "当前温度:20.0, 设定温度:25.0  (读数等待: 20)",
                                             "当前温度:20.0, 设定温度:25.0  (读数等待: 19)"}));
    EXPECT_EQ(host.messages.filter("(读数等待: 20)").size(), 10)
        << "after each reading but the last";
    EXPECT_THAT(host.messages.last().toStdString(), MatchesRegex("[0-9_]{15}:已到达设置温度!"));
    EXPECT_FALSE(box.isWaittingTemp);

    chamber.refuses = true;
    EXPECT_EQ(box.currentTemperature(), 25);
    EXPECT_THAT(box.targetTemperature(), Gives(25));
}

TEST_F(Chamber, SetsALostTargetAgainButNeverAnUnknownOne)
{
    chamber.temperatures = {2500};
    EXPECT_TRUE(box.waitTemperature(25));
    EXPECT_THAT(host.errors, IsEmpty());

    ASSERT_THAT(box.setTargetTemperature(25, false), Gives(25));
    chamber.target = 0;
    EXPECT_TRUE(box.waitTemperature(25));
    EXPECT_EQ(chamber.target, 2500);
    EXPECT_THAT(host.errors,
                ElementsAre("上次设置目标温度为 25.0 摄氏度时发生错误, 已重新进行设置!"));
}

TEST_F(Chamber, StopsWaitingWhenAskedEvenWhileItSetsTheTargetAgain)
{
    chamber.ignoresTargets = true;
    stopWaitingAt("准备设置的目标温度", 3);
    EXPECT_THAT(box.setTargetTemperature(25), Fails());
    EXPECT_EQ(chamber.writtenTargets.size(), 3);
    EXPECT_EQ(host.messages.last(), "退出温度等待循环成功!");
    EXPECT_FALSE(box.isWaittingTemp);
    EXPECT_EQ(box.currentTemperature(), Tbox::noTemperature);
}

TEST_F(Chamber, HasNotSettledWhileALostTargetCannotBeSetAgain)
{
    // The fifth good reading finds the target gone, and the chamber refuses to take it again.
    chamber.temperatures = {2500};
    QObject::connect(&box, &Tbox::msgOut, &host, [this] {
        if (chamber.readings == 5)
            chamber.target = 0;
    });
    QObject::connect(&box, &Tbox::errOut, &host, [this] { chamber.refuses = true; });
    stopWaitingAt("(读数等待: 1)", 7);
    EXPECT_THAT(box.setTargetTemperature(25), Fails());
    EXPECT_THAT(host.errors, Contains("设置目标温度执行失败, 指令返回0x86(原指令为0x06)!"));
    EXPECT_EQ(box.currentTemperature(), Tbox::noTemperature);
}
