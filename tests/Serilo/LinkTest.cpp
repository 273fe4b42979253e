#include "Serilo/McuIspFun.h"
#include "platform/Clock.h"
#include "support/Testing.h"
#include "support/serial_chip/SerialChip.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace serilo;
using namespace support;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using testing::ElementsAre;

namespace {

constexpr quint32 flashStart = ChipModel::flashStart;

class Link : public testing::Test
{
protected:
    Link()
    {
        QObject::connect(&link, &McuIspFun::msg_out, [this](const QString &text) { log << text; });
        QObject::connect(&link, &McuIspFun::err_out,
                         [this](const QString &text) { log << "! " + text; });
    }

    /// Opens the port to a far end that answers each write with the next of these, given in hex.
    void script(const QByteArrayList &answers)
    {
        link.port_close();
        replies = answers;
        sent.clear();
        log.clear();
        line.emplace([this](const QByteArray &bytes) {
            sent << bytes.toHex();
            if (!replies.isEmpty())
                line->send(QByteArray::fromHex(replies.takeFirst()));
        });
        ASSERT_TRUE(link.port_open(line->path()));
    }

    std::optional<PseudoTerminal> line;
    QByteArrayList replies;
    QByteArrayList sent;
    QStringList log;
    McuIspFun link;
};

struct RecordedLines : ControlLines
{
    void RTS_H() override { steps << "RTS H"; }
    void RTS_L() override { steps << "RTS L"; }
    void DTR_H() override { steps << "DTR H"; }
    void DTR_L() override { steps << "DTR L"; }

    QStringList steps;
};

TEST(BootEntry, DrivesTheLinesAsEachWiringNeeds)
{
    const ClockSpeed fast(100);
    const QStringList sequences{"DTR L,RTS H,DTR H,RTS L",
                                "DTR H,RTS H,DTR L,RTS L",
                                "DTR L,RTS L,DTR H,RTS H",
                                "DTR H,RTS L,DTR L,RTS H",
                                "RTS L,DTR H,RTS H,DTR L",
                                "RTS H,DTR H,RTS L,DTR L",
                                "RTS L,DTR L,RTS H,DTR H",
                                "RTS H,DTR L,RTS L,DTR H",
                                "RTS H,RTS L",
                                "RTS L,RTS H",
                                "DTR H,DTR L",
                                "DTR L,DTR H",
                                ""};
    for (int mode = -1; mode <= sequences.size(); ++mode) {
        RecordedLines lines;
        EXPECT_EQ(driveIntoBootloader(lines, mode), mode >= 0 && mode < sequences.size());
        EXPECT_EQ(lines.steps.join(','), sequences.value(mode)) << mode;
    }
}

TEST(BootEntry, HoldsResetAndLetsTheChipStart)
{
    RecordedLines lines;
    QElapsedTimer time;
    time.start();
    const nanoseconds waitedBefore = platform::timeWaited();
    ASSERT_TRUE(driveIntoBootloader(lines, 0));
    EXPECT_GE(time.elapsed(), 100);
    EXPECT_EQ(platform::timeWaited() - waitedBefore, 100ms);
}

TEST_F(Link, RefusesOtherBaudRatesAndMissingPorts)
{
    const QSignalSpy closed(&link, &McuIspFun::spclose);
    EXPECT_FALSE(link.port_open(missingPort(), 9600));
    EXPECT_FALSE(link.port_open(missingPort(), 460800));
    EXPECT_EQ(link.read_wait_ms(), 30);
    EXPECT_FALSE(link.port_open(missingPort(), 19200));
    EXPECT_EQ(link.read_wait_ms(), 180);
    EXPECT_FALSE(link.isp_enter_bootload(0));
    EXPECT_FALSE(link.isp_lock_read_protection());

    EXPECT_THAT(log, ElementsAre(HasText("too low"), HasText("too high"), "! Serial port error!",
                                 "! Please set and open the serial port first!"));
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(Link, NoticesAnUnpluggedAdapterWithoutWritingToIt)
{
    script({});
    const QSignalSpy closed(&link, &McuIspFun::spclose);
    line->unplug();
    ASSERT_TRUE(platform::waitUntil([&] { return !closed.isEmpty(); }, 10000));
    EXPECT_FALSE(link.is_ser_port_open());
    EXPECT_THAT(log, ElementsAre("! Serial port error!"));
}

TEST_F(Link, TakesNoEarlierByteForAReply)
{
    script({});
    line->send("\x79");
    ASSERT_TRUE(link.waitSerReceived(10000));
    link.serWriteData("\x7F");
    EXPECT_FALSE(link.waitSerReceived(20));
    EXPECT_EQ(link.reply(), "");
}

TEST_F(Link, SendsAndJudgesEachExchange)
{
    const auto sync = [&] { return link.isp_setup(); };
    const auto get = [&] { return link.isp_get(); };
    const auto getId = [&] { return link.isp_get_id() == 0x0A10; };
    const auto read = [&] { return link.isp_read_memory(0x08000102, 2) == QByteArray("\x01\x02"); };
    const auto write = [&] { return link.isp_write_memory(flashStart, "\x12\x34"); };
    const auto unprotect = [&] { return link.isp_unlock_all_write_protection(); };
    const auto extended = [&](quint32 count) {
        return [this, count] { return link.isp_extended_erase(count, 0x0102); };
    };
    const QString isProtected = "! The device is read protected.";

    const struct
    {
        std::function<bool()> command;
        QByteArray replies;
        QByteArray sent;
        bool succeeds;
        QStringList log; ///< How each line begins.
    } cases[] = {
        // clang-format off
        {sync, "55 1f", "7f 7f", true, {"Trying", "Trying to establish connection for the 2 th", "NACK is"}},
        {get, "7901", "00ff", false, {"! Target MCU did not return enough"}},
        {get, "", "00ff", false, {"! Target MCU did not return enough"}},
        {get, "1f0000", "00ff", false, {"! The device returns NACK."}},
        {get, "79053100", "00ff", false, {"! When obtaining"}},
        {getId, "79010a1079", "02fd", true, {"DevID:0xa10"}},
        {getId, "", "02fd", false, {"! Target MCU did not return enough"}},
        {getId, "79010a10", "02fd", false, {"! Received wrong length data when getting DevID!"}},
        {getId, "79020a100079", "02fd", false, {}},
        {read, "79 79 790102", "11ee 080001020b 01fe", true, {}},
        {read, "79 79 1f0102", "11ee 080001020b 01fe", false, {"! No ACK signal"}},
        {read, "79 79 7901", "11ee 080001020b 01fe", false, {"! Data read timeout, received: 1 bytes, need to receive: 2"}},
        {read, "79 79 79010203", "11ee 080001020b 01fe", false, {"! Data read timeout, received: 3"}},
        {read, "79 1f", "11ee 080001020b", false, {"! No ACK response is received after"}},
        {read, "1f1f", "11ee", false, {"NAK received.", isProtected}},
        {read, "1f", "11ee", false, {"Received NAK.", isProtected}},
        {read, "1f00", "11ee", false, {}},
        {write, "1f 00 79 79 79", "31ce 31ce 31ce 0800000008 01123427", true, {"Send the 2 th WriteMemory", "Send the 3"}},
        {write, "1f 1f 1f", "31ce 31ce 31ce", false, {"Send", "Send", "! No ACK signal from MCU"}},
        {write, "1f1f", "31ce", false, {isProtected}},
        {write, "1f00", "31ce", false, {"Received NAK.", isProtected}},
        {write, "79 79 1f", "31ce 0800000008 01123427", false, {"! Failed to write data."}},
        {[&] { return link.isp_erase(3, 5); }, "79 79", "43bc 0205060706", true, {}},
        {[&] { return link.isp_erase(256, 0); }, "79 79", "43bc ff00", true, {"Performs a full"}},
        {extended(2), "79 79", "44bb 00010102010300", true, {"Erase succeeded."}},
        {extended(0xFFFD), "79 1f", "44bb fffd02", false, {"Erase BANK2.", "! No ACK was received"}},
        {extended(0xFFF0), "", "", false, {"! Illegal erase quantity parameter: 0xfff0"}},
        {[&] { return link.isp_add_write_protection("\x03\x04"); }, "79", "639c 01030406", false, {"! No response received"}},
        {unprotect, "7979", "738c", true, {"The write protection of the device is removed"}},
        {unprotect, "791f", "738c", false, {"! An error occurred while removing the device"}},
        {unprotect, "79", "738c", false, {"! An error occurred while removing the component"}},
        // clang-format on
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE((expected.sent + " answered " + expected.replies).toStdString());
        script(expected.replies.split(' '));
        EXPECT_EQ(expected.command(), expected.succeeds);
        EXPECT_EQ(sent.join(' '), expected.sent);
        ASSERT_EQ(log.size(), expected.log.size()) << log.join('\n').toStdString();
        for (int i = 0; i < log.size(); ++i)
            EXPECT_EQ(log[i].left(expected.log[i].size()), expected.log[i]);
    }
}

TEST(Commands, WaitForEachReplyAsLongAsTheChipMayTake)
{
    constexpr qint64 rwm = 180; // at 19200 baud
    using Command = std::function<bool(McuIspFun &)>;
    const Command sync = &McuIspFun::isp_setup;
    const Command get = &McuIspFun::isp_get;
    const Command read = [](McuIspFun &link) { return !!link.isp_read_memory(flashStart, 2); };
    const Command go = [](McuIspFun &link) { return link.isp_go(flashStart); };
    const Command write = [](McuIspFun &link) { return link.isp_write_memory(flashStart, "12"); };
    const auto erase = [](quint32 count) -> Command {
        return [count](McuIspFun &link) { return link.isp_erase(count, 0); };
    };
    const auto extended = [](quint32 count) -> Command {
        return [count](McuIspFun &link) { return link.isp_extended_erase(count, 0); };
    };
    const Command protect = [](McuIspFun &link) { return link.isp_add_write_protection("\3"); };
    const Command unprotect = &McuIspFun::isp_unlock_all_write_protection;
    const Command lock = &McuIspFun::isp_lock_read_protection;
    const Command unlock = &McuIspFun::isp_unlock_read_protection;
    const ChipModel shortErase = ChipModel().withShortErase();

    // The chip's replies from `silentFrom` on are lost, and the command waits in vain `waits`
    // times. A wait of less than 100 ms lasts 100 ms, for the adapters that hold bytes back.
    const struct
    {
        const char *wait;
        Command command;
        int silentFrom;
        int waits;
        qint64 ms;
        ChipModel model = {};
        int baudRate = 19200;
    } cases[] = {
        // clang-format off
        {"sync", sync, 0, 10, 100},
        {"a query's first reply", get, 0, 1, 100},
        {"a query's quiet line", get, 1, 1, 100},
        {"Read Memory's command", read, 0, 3, 100},
        {"Read Memory's address", read, 1, 1, 100},
        {"Read Memory's data", read, 2, 1, rwm},
        {"Go's command", go, 0, 3, 100},
        {"Go's address", go, 1, 1, 100},
        {"Write Memory's command", write, 0, 3, 100},
        {"Write Memory's address", write, 1, 1, 100},
        {"Write Memory's data", write, 2, 1, rwm + 2000},
        {"Erase's command", erase(3), 0, 3, 100, shortErase},
        {"Erase's pages", erase(3), 1, 1, 50000, shortErase},
        {"Erase's whole chip", erase(256), 1, 1, 50000, shortErase},
        {"Extended Erase's command", extended(2), 0, 3, 50 + rwm},
        {"Extended Erase's pages", extended(2), 1, 1, rwm + 2 * 300},
        {"Extended Erase's whole chip", extended(0xFFFF), 1, 1, 3000},
        {"Extended Erase's bank 1", extended(0xFFFE), 1, 1, 50000},
        {"Extended Erase's bank 2", extended(0xFFFD), 1, 1, 50000},
        {"Write Protect's command", protect, 0, 3, 100 + rwm},
        {"Write Protect's sectors", protect, 1, 1, 500 + rwm},
        {"Write Unprotect's command", unprotect, 0, 3, 100 + rwm},
        {"Write Unprotect's second ACK", unprotect, 1, 1, 500 + rwm},
        {"Readout Protect's command", lock, 0, 3, 100 + rwm},
        {"Readout Protect's second ACK", lock, 1, 1, 2000 + rwm},
        {"Readout Unprotect's command", unlock, 0, 3, 2000 + rwm},
        {"Readout Unprotect's second ACK", unlock, 1, 1, 2000 + rwm},
        {"Write Memory's data at 38400 baud", write, 2, 1, 2000 + 80, {}, 38400},
        {"Write Memory's data at 57600 baud", write, 2, 1, 2000 + 60, {}, 57600},
        {"Write Memory's data at 115200 baud", write, 2, 1, 2000 + 32, {}, 115200},
        {"Write Memory's data at 221184 baud", write, 2, 1, 2000 + 20, {}, 221184},
        {"Write Memory's data at 442368 baud", write, 2, 1, 2000 + 16, {}, 442368},
        // clang-format on
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.wait);
        SerialChip chip(expected.model);
        McuIspFun link;
        ASSERT_TRUE(link.port_open(chip.portPath(), expected.baudRate));
        ASSERT_TRUE(link.isp_setup());

        // The wait begins once the last reply has come, or the command has been sent. Until
        // then the clock keeps its pace. Each wait then lasts 60 ms, long beside the line's own
        // delays. The last reply travels while the clock runs a thousand times slower than real
        // time, and the clock speeds up only once the link holds that reply: however late a
        // busy machine lets it in, it counts for far less than a wait cut by a millisecond. (A
        // chip sends a second ACK before the link has read the first.)
        const double speed = double(expected.ms) / 60;
        std::optional<ClockSpeed> clock;
        QElapsedTimer time;
        nanoseconds waitedBefore{};
        const auto begin = [&](double pace) {
            time.start();
            waitedBefore = platform::timeWaited();
            clock.emplace(pace);
        };
        // Only a pass that ends moves the clock: one that has moved since the link held the
        // reply began after the wait for it had ended.
        QTimer lastReplyRead;
        lastReplyRead.setInterval(0);
        std::optional<nanoseconds> waitedAtReply;
        QObject::connect(&lastReplyRead, &QTimer::timeout, [&] {
            if (!waitedAtReply && !link.reply().isEmpty())
                waitedAtReply = platform::timeWaited();
            if (waitedAtReply && platform::timeWaited() != *waitedAtReply) {
                clock.emplace(speed);
                lastReplyRead.stop();
            }
        });
        chip.failAt(expected.silentFrom, Fault::Silence);
        if (expected.silentFrom > 0) {
            chip.beforeReply(expected.silentFrom - 1, [&] {
                begin(1.0 / 1000);
                lastReplyRead.start();
            });
        } else {
            begin(speed);
        }

        std::ignore = expected.command(link);
        ASSERT_TRUE(time.isValid());
        const double ms = double(time.nsecsElapsed()) / 1e6 * speed / expected.waits;
        EXPECT_GE(ms, expected.ms);
        // On the clock, which load cannot stretch, the waits in vain are exactly as long as they
        // should be, beside what was left of the wait for the last reply. One that is a
        // millisecond longer, or an extra one, shows.
        const nanoseconds waited = platform::timeWaited() - waitedBefore;
        const milliseconds inVain(expected.waits * expected.ms);
        EXPECT_GE(waited, inVain);
        EXPECT_LT(waited, inVain + 1ms);
    }
}

TEST_F(Link, GivesUpOnASilentChipAfterTenTries)
{
    script({});
    const ClockSpeed fast(50);
    EXPECT_FALSE(link.isp_setup());
    EXPECT_EQ(log.filter("Trying").size(), 10);
    EXPECT_EQ(log.last(), "! Failed to establish a connection with the target!");
}

TEST_F(Link, ReadsInBlocksOf255AndReportsTheFullOnes)
{
    SerialChip chip;
    chip.flash = randomBytes(chip.flash.size());
    ASSERT_TRUE(link.port_open(chip.portPath()) && link.isp_setup());
    const QSignalSpy progress(&link, &McuIspFun::siIspReadProgress);

    EXPECT_EQ(link.read_memory(flashStart + 4, 511), chip.flash.mid(4, 511));
    EXPECT_THAT(progress, ElementsAre(QVariantList{511, 255}, QVariantList{511, 510}));

    EXPECT_FALSE(link.read_memory(flashStart + 0xFF00, 512));
    EXPECT_EQ(log.last(), "! Error reading data from address 0x800ffff!");
}

TEST_F(Link, WorksThroughSlowAdaptersAtEveryBaudRate)
{
    const QByteArray data = randomBytes(128);
    for (const int rate : {19200, 38400, 57600, 115200, 221184, 442368}) {
        for (const Pace pace : {Pace{rate, 1}, Pace{rate, 62, 16ms}}) {
            SCOPED_TRACE(testing::Message() << rate << " in chunks of " << pace.chunkSize);
            SerialChip chip;
            chip.pace = pace;
            ASSERT_TRUE(link.port_open(chip.portPath(), rate) && link.isp_setup()
                        && link.isp_get());
            EXPECT_EQ(link.cmd_list(), ChipModel().commands + '\x79');
            EXPECT_TRUE(link.isp_write_memory(flashStart, data));
            EXPECT_EQ(link.read_memory(flashStart, 256), data + QByteArray(128, '\xFF'));
            EXPECT_TRUE(link.isp_lock_read_protection() && link.isp_setup());
            EXPECT_FALSE(link.isp_write_memory(flashStart, data));
            EXPECT_THAT(log.last(), HasText("is read protected"));
            link.port_close();
        }
    }
}

} // namespace
