#include "Rig.h"

#include "platform/Clock.h"

#include <QElapsedTimer>

using namespace dunfire;
using namespace support;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char upgradeFailed[] =
    "An error occurred during the firmware upgrade process, please try again!";

class Operations : public testing::Test, protected Rig
{
    void SetUp() override { connect(); }
};

TEST_F(Operations, UpgradeSendsExactlyTheseRequests)
{
    const QByteArray image = randomBytes(1025);
    ASSERT_TRUE(upgrade(image));
    EXPECT_EQ(device.requests.join(',').replace("GETSTATUS", "?"),
              "?,ERASE 8003000,?,?,ERASE 8003400,?,?,ABORT,?,?,"
              "ADDRESS 8003000,?,?,DNLOAD 2 1024,?,?,ADDRESS 8003400,?,?,DNLOAD 2 1,?,?,ABORT,?,"
              "?,ADDRESS 8003000,?,?,ABORT,?,UPLOAD 2 1024,?,UPLOAD 3 1,?,ABORT,?");
    EXPECT_THAT(messages, ElementsAre("Start reading back firmware for verification!",
                                      "Firmware read completed.", "Verification passed.",
                                      "Upgrade complete!"));
}

TEST(Upgrade, ChangesTheBlocksThatTheImageTouchesAndNoOther)
{
    const std::pair<int, int> offsetsAndSizes[] = {
        {0x3000, 1024}, {0x3200, 1024}, {0x33FF, 2}, {0x1FFFF, 1}, {0x3000, 116 * 1024}};
    for (const auto &[offset, size] : offsetsAndSizes) {
        Rig rig;
        rig.connect();
        const QByteArray image = randomBytes(size);
        QByteArray expected = rig.device.flash();
        std::fill(expected.begin() + offset / 1024 * 1024,
                  expected.begin() + (offset + size + 1023) / 1024 * 1024, '\xFF');
        expected.replace(offset, size, image);
        EXPECT_TRUE(rig.upgrade(image, Device::flashStart + offset, Verify::No));
        EXPECT_TRUE(rig.device.flash() == expected) << offset << ' ' << size;
    }
}

TEST_F(Operations, UpgradeErasesNothingForAnImageOutsideTheApplication)
{
    const std::tuple<quint32, int, const char *> cases[] = {
        {0x08003000, 116 * 1024 + 1, "Firmware too large!"},
        {0x08002FFF, 16, "(0x8002fff - 0x800300e) does not lie within"},
        {0x0801FFFF, 2, "does not lie within"},
        {0xFFFFFFFF, 2, "does not lie within"},
        {0x08003000, 0, "Please load the correct DFU file first!"},
    };
    for (const auto &[address, size, error] : cases) {
        errors.clear();
        EXPECT_FALSE(upgrade(QByteArray(size, 'x'), address));
        EXPECT_THAT(errors, ElementsAre(HasText(error)));
    }
    EXPECT_THAT(device.requests, testing::Each("GETSTATUS"));
}

TEST(Upgrade, ReadAndVerifyRefuseBlocksThatNoControlTransferCarriesBeforeAnyRequest)
{
    Rig rig;
    rig.device.strings[2] = "@Internal Flash  /0x08000000/2*064Kg";
    rig.connect();
    const QByteArray flash = rig.device.flash();
    const auto refused = [&] {
        EXPECT_THAT(rig.errors, ElementsAre("The blocks of Internal Flash hold 65536 bytes, but a "
                                            "control transfer carries at most 65535!"));
        EXPECT_THAT(rig.device.requests, IsEmpty());
        EXPECT_TRUE(rig.device.flash() == flash);
        rig.errors.clear();
    };
    for (const Verify verify : {Verify::No, Verify::Yes}) {
        EXPECT_FALSE(rig.upgrade(randomBytes(65536), Device::flashStart, verify));
        refused();
    }
    EXPECT_EQ(rig.programmer.dfuUploadFirmware({}, BlockRange{0, 0}), std::nullopt);
    refused();

    // A smaller image travels in one shorter transfer.
    const QByteArray image = randomBytes(1000);
    EXPECT_TRUE(rig.upgrade(image, Device::flashStart));
    EXPECT_TRUE(rig.device.flashAt(Device::flashStart, 1000) == image);
}

TEST(Upgrade, NoFaultAtAnyRequestPassesForSuccessOverWrongFlash)
{
    const QByteArray image = randomBytes(1100);
    Rig sound;
    sound.connect();
    ASSERT_TRUE(sound.upgrade(image));

    for (const Fault fault :
         {Fault::Stall, Fault::Lose, Fault::Short, Fault::Corrupt, Fault::Vanish}) {
        for (int at = 1; at <= sound.device.requests.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "fault " << int(fault) << " at request " << at);
            Rig rig;
            rig.connect();
            rig.device.faultFor = [&](const QString &) {
                return rig.device.requests.size() == at ? fault : Fault::None;
            };
            rig.upgrade(image);
            if (rig.messages.contains("Upgrade complete!"))
                EXPECT_TRUE(rig.device.flashAt(Device::applicationStart, image.size()) == image);
            else
                EXPECT_FALSE(rig.errors.isEmpty());
        }
    }
}

TEST(Upgrade, NamesTheStepThatFailed)
{
    const struct
    {
        const char *request;
        Fault fault;
        int spared;
        QStringList errors;
    } cases[] = {
        {"GETSTATUS", Fault::Short, 0, {"", "Failed to obtain the working status of DFU device!"}},
        {"ERASE", Fault::Lose, 0, {"[DFU_DNLOAD] Pipe error", "Erase command sending failed!"}},
        {"ADDRESS",
         Fault::Lose,
         0,
         {"[DFU_DNLOAD] Pipe error", "Sending firmware start address error!"}},
        {"DNLOAD",
         Fault::Lose,
         0,
         {"[DFU_DNLOAD] Pipe error", "Failed to send data of 0 th bolck!"}},
        {"DNLOAD",
         Fault::Lose,
         1,
         {"[DFU_DNLOAD] Pipe error", "Failed to send data of 1 th block!"}},
        {"DNLOAD", Fault::Corrupt, 0, {"Verification failed!", upgradeFailed}},
        {"UPLOAD",
         Fault::Stall,
         1,
         {"[DFU_UPLOAD] Pipe error", "Failed to read data of the 1 th block!", upgradeFailed}},
        {"ABORT", Fault::Lose, 0, {"[DFU_ABORT] Pipe error"}},
        {"ABORT", Fault::Lose, 3, {"[DFU_ABORT] Pipe error"}},
    };
    for (const auto &[request, fault, spared, errors] : cases) {
        Rig rig;
        rig.connect();
        rig.failAt(request, fault, spared);
        EXPECT_FALSE(rig.upgrade(randomBytes(1100)));
        EXPECT_EQ(rig.errors, errors) << request;
    }
}

TEST(ExitDfu, SaysWhenTheRequestToLeaveFailed)
{
    const std::pair<Fault, const char *> cases[] = {{Fault::Stall, "Pipe error"},
                                                    {Fault::Lose, "Pipe error"},
                                                    {Fault::Vanish, "No such device"},
                                                    {Fault::Late, "Operation timed out"}};
    for (const auto &[fault, error] : cases) {
        Rig rig;
        rig.connect();
        rig.failAt("DNLOAD 0 0", fault);
        EXPECT_FALSE(rig.programmer.exit_dfu_mode({}));
        EXPECT_THAT(rig.errors,
                    ElementsAre(QString("Failed to send the request to leave DFU mode: ") + error))
            << int(fault);
    }
}

TEST_F(Operations, AnEraseThatNeverEndsIsPolledThirtyTimes)
{
    device.faultFor = [&](const QString &) {
        if (device.state == Device::DnBusy)
            device.state = Device::DnloadSync;
        return Fault::None;
    };
    EXPECT_FALSE(upgrade("x"));
    EXPECT_EQ(device.requests.count("GETSTATUS"), 1 + 30);
    EXPECT_THAT(errors, ElementsAre("Erasing sectors addressed by 0x8003000 timed out!"));
}

TEST_F(Operations, BringsTheDeviceToIdleOrGivesUpAfterSixClears)
{
    device.state = Device::UploadIdle;
    connect();
    device.status = 3;
    connect();
    EXPECT_THAT(errors, Contains("Incorrect Status: 3"));

    device.state = Device::ManifestWaitReset;
    EXPECT_FALSE(programmer.exit_dfu_mode({}));
    EXPECT_EQ(device.requests.count("GETSTATUS"), 7);
    EXPECT_EQ(errors.last(), "Failed to clear DFU device error status!");
}

TEST_F(Operations, RequestsCarryTheInterfaceOfTheMemory)
{
    device.description.settings[1].bInterfaceNumber = 2;
    connect();
    const QByteArray image = randomBytes(16);
    EXPECT_TRUE(programmer.dfuDownloadFirmware({0, 1}, {image, 0x1FFFF800}, Verify::Yes));
    EXPECT_EQ(device.memories[1].bytes.left(16), image);
}

TEST_F(Operations, ReadRefusesABadRangeAndAShortBlock)
{
    for (const std::optional<BlockRange> range :
         {std::optional<BlockRange>(), {{5, 4}}, {{128, 200}}})
        EXPECT_EQ(programmer.dfuUploadFirmware({}, range), std::nullopt);
    EXPECT_EQ(errors.count("[Block Range] parameter error!"), 3);

    failAt("UPLOAD", Fault::Short, 1);
    EXPECT_EQ(programmer.dfuUploadFirmware({}, BlockRange{0, 1}), std::nullopt);
    EXPECT_EQ(errors.last(), "Only 1023 of 1024 bytes of the 1 th block were read!");
}

TEST_F(Operations, NoSecondOneStartsAndTheImageCannotChange)
{
    const QByteArray image = randomBytes(2048);
    Firmware firmware{image, Device::applicationStart};
    QObject::connect(&programmer.report(), &Report::progressed, [&] {
        firmware.bytes.fill(0);
        EXPECT_FALSE(programmer.updateDfuDeviceList());
        EXPECT_FALSE(programmer.exit_dfu_mode({}));
        EXPECT_FALSE(programmer.dfuUploadFirmware({}, BlockRange{}));
        EXPECT_FALSE(upgrade("x"));
    });
    EXPECT_TRUE(programmer.dfuDownloadFirmware({}, firmware, Verify::No));
    EXPECT_EQ(device.flashAt(Device::applicationStart, 2048), image);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Operations, TheDeviceNameComesAfterItsErrorIsCleared)
{
    device.state = Device::Error;
    device.status = 3;
    DfuLink link(*programmer.devices()[0].usb_dev, {}, programmer.report(), programmer.operation());
    EXPECT_EQ(link.get_dev_name(), "VQ32 DFU Bootloader");
    EXPECT_EQ(device.status, 0);
    device.strings[1].clear();
    EXPECT_EQ(link.get_dev_name(), std::nullopt);
    EXPECT_THAT(errors, ElementsAre(HasText("(ID=2) is abnormal!")));
}

TEST(Waits, LastAsLongAsTheBootloaderMayTake)
{
    using Operation = std::function<void(Rig &)>;
    const Operation upgrade = [](Rig &rig) {
        rig.upgrade(randomBytes(16), Device::applicationStart, Verify::No);
    };
    const Operation verify = [](Rig &rig) { rig.upgrade(randomBytes(16)); };
    const Operation read = [](Rig &rig) {
        std::ignore = rig.programmer.dfuUploadFirmware({}, {{12, 13}});
    };
    const Operation leave = [](Rig &rig) { rig.programmer.exit_dfu_mode({}); };
    constexpr char start[] = "START";
    enum Stuck { No, InError, Late };

    // Once `after` has passed (the first `spared` times, and then `sparedPolls` more polls), every
    // poll finds the device in dfuERROR, or every `repeated` request is late. Each `repeated`
    // request is then followed by a wait before the next request or the end.
    const struct
    {
        const char *wait;
        Operation operation;
        const char *after;
        int spared;
        int sparedPolls;
        Stuck stuck;
        const char *repeated;
        int times;
        qint64 ms;
    } cases[] = {
        // clang-format off
        {"set-address command", upgrade, "ADDRESS", 0, 0, InError, "GETSTATUS", 5, 20},
        {"erase command", upgrade, "ERASE", 0, 0, InError, "GETSTATUS", 30, 20},
        {"ABORT", upgrade, "ABORT", 0, 0, InError, "GETSTATUS", 5, 10},
        {"end of the erase phase", upgrade, "ABORT", 0, 1, InError, "GETSTATUS", 20, 10},
        {"block of Upgrade", upgrade, "DNLOAD 2", 0, 0, InError, "GETSTATUS", 30, 5},
        {"block of Read Firmware", read, "UPLOAD", 0, 0, InError, "GETSTATUS", 5, 3},
        {"block of the read-back", verify, "UPLOAD", 0, 0, InError, "GETSTATUS", 20, 3},
        {"clear on the way to dfuIDLE", upgrade, start, 0, 0, InError, "CLRSTATUS", 6, 5},
        {"pause before leaving", leave, start, 0, 0, No, start, 1, 10},
        {"restart after leaving", leave, start, 0, 0, No, "DNLOAD 0 0", 1, 500},
        {"command transfer", upgrade, start, 0, 0, Late, "ERASE", 5, 3000},
        {"download transfer", upgrade, start, 0, 0, Late, "DNLOAD 2", 5, 3000},
        {"upload transfer", read, start, 0, 0, Late, "UPLOAD", 5, 3000},
        // clang-format on
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.wait);
        Rig rig;
        rig.connect();

        // The clock runs fast until the waits to be measured begin. The pauses then go in real
        // time. A transfer's time-out is one wait, made to last 30 ms.
        const double speed = expected.stuck == Late ? double(expected.ms) / 30 : 1;
        std::optional<ClockSpeed> clock;
        QElapsedTimer time;
        time.start();
        struct Event
        {
            QString request;
            qint64 at;
            nanoseconds waited;
            bool isStuck;
        };
        std::vector<Event> events;
        const auto stamp = [&](const QString &request, bool isStuck) {
            events.push_back({request, time.nsecsElapsed(), platform::timeWaited(), isStuck});
        };
        int triggers = expected.spared + 1;
        int polls = expected.sparedPolls;
        const auto note = [&](const QString &request) {
            if (triggers > 0 && request.startsWith(expected.after) && --triggers == 0) {
                clock.emplace(speed);
            } else if (triggers == 0 && polls > 0 && request == "GETSTATUS") {
                --polls;
                stamp(request, false);
                return Fault::None;
            }
            const bool isStuck = triggers == 0 && polls == 0;
            stamp(request, isStuck);
            if (isStuck && expected.stuck == Late && request.startsWith(expected.repeated))
                return Fault::Late;
            if (isStuck && expected.stuck == InError && request == "GETSTATUS")
                rig.device.state = Device::Error;
            return Fault::None;
        };
        rig.device.faultFor = note;
        note(start);
        expected.operation(rig);
        stamp("END", true);

        // No wait ends early in real time, where a busy machine can only make it longer. On the
        // clock, which load cannot stretch, each is exactly as long as it should be.
        int times = 0;
        for (size_t i = 0; i + 1 < events.size(); ++i) {
            if (!events[i].isStuck || !events[i].request.startsWith(expected.repeated))
                continue;
            ++times;
            const Event &next = events[i + 1];
            EXPECT_GE(double(next.at - events[i].at) / 1e6 * speed, expected.ms) << i;
            EXPECT_EQ(next.waited - events[i].waited, milliseconds(expected.ms)) << i;
        }
        EXPECT_EQ(times, expected.times);
    }
}

} // namespace
