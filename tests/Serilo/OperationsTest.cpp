#include "Serilo/ChipOperations.h"
#include "platform/Clock.h"
#include "support/Testing.h"
#include "support/serial_chip/SerialChip.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace serilo;
using namespace support;
using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr quint32 flashStart = ChipModel::flashStart;
constexpr int page = 1024;
const QString success = "Data written successfully!";

/// The operations, connected to a chip whose flash is full of zeros.
struct Bench
{
    explicit Bench(const ChipModel &model = {})
        : chip(model),
          part{"VQ32",           flashStart,      model.flashSize,
               model.flashSize,  model.pageSize,  ChipModel::optionStart,
               model.optionSize, model.optionSize}
    {
        chip.flash.fill(0);
        EXPECT_TRUE(link.port_open(chip.portPath()) && link.isp_setup() && link.isp_get());
        chip.received.clear();

        const auto logError = [this](const QString &text) { errors << text; };
        QObject::connect(&link, &McuIspFun::err_out, logError);
        QObject::connect(&operations, &ChipOperations::errorOccurred, logError);
        QObject::connect(&operations, &ChipOperations::message,
                         [this](const QString &text) { messages << text; });
    }

    bool program(quint32 start, const QByteArray &bytes, Erase erase)
    {
        return operations.isp_write_memory({part, {start, bytes}, erase});
    }

    SerialChip chip;
    Part part;
    QStringList messages;
    QStringList errors;
    bool editorAccepts = true;
    bool editorShows = false;
    McuIspFun link;
    ChipOperations operations{link,
                              {[this](const QByteArray &) { return editorShows = editorAccepts; },
                               [this] { return editorShows; },
                               [this]() -> OptionMerge {
                                   return [accepts = editorAccepts](const QByteArray &bytes) {
                                       return accepts ? std::optional(bytes) : std::nullopt;
                                   };
                               }}};
};

QByteArray zerosWithErased(int size, int first, int count)
{
    return QByteArray(size, 0).replace(first, count, QByteArray(count, '\xFF'));
}

TEST(Program, ErasesTheCoveredPagesAndWritesEveryByte)
{
    const struct
    {
        int offset, size, firstPage, pages;
    } cases[] = {{0, 1, 0, 1},
                 {0, 129, 0, 1},
                 {page, 3000, 1, 3},
                 {1020, 8, 0, 2},
                 {63 * page, page, 63, 1}};
    for (const ChipModel &model : {ChipModel(), ChipModel().withShortErase()}) {
        Bench bench(model);
        for (const auto &[offset, size, firstPage, pages] : cases) {
            bench.chip.flash.fill(0);
            const QByteArray image = randomBytes(size);
            EXPECT_TRUE(bench.program(flashStart + offset, image, Erase::CoveredPages));
            EXPECT_TRUE(bench.chip.flash
                        == zerosWithErased(model.flashSize, firstPage * page, pages * page)
                               .replace(offset, size, image))
                << size << " bytes at " << offset;
        }
        EXPECT_THAT(bench.messages,
                    Contains("Erasing 3 sectors(/pages) from sector(/page)-1 succeeded!"));
        EXPECT_THAT(bench.errors, IsEmpty());
    }
}

TEST(Program, PausesBetweenTheBlocksThatItWrites)
{
    Bench bench;
    QElapsedTimer time;
    time.start();
    struct Moment
    {
        bool isPause;
        qint64 at;
        nanoseconds waited;
    };
    std::vector<Moment> moments;
    const auto note = [&](bool isPause) {
        moments.push_back({isPause, time.nsecsElapsed(), platform::timeWaited()});
    };
    // Once the pause has been counted, the clock runs a thousand times slower than real time until
    // the chip has the next command: however long a busy machine takes to send it, that counts
    // for far less than a millisecond, and a pause that lasts longer shows.
    std::optional<ClockSpeed> slow;
    QTimer pauseCounted;
    pauseCounted.setInterval(0);
    QObject::connect(&pauseCounted, &QTimer::timeout, [&] {
        if (platform::timeWaited() - moments.back().waited >= 1ms) {
            slow.emplace(1.0 / 1000);
            pauseCounted.stop();
        }
    });
    // The erase shows its progress too; the three blocks come after it.
    bool writing = false;
    QObject::connect(&bench.operations, &ChipOperations::progressStarted,
                     [&](int total) { writing = total == 3; });
    QObject::connect(&bench.operations, &ChipOperations::progressed, [&](int block) {
        if (writing) {
            note(true);
            if (block < 2)
                pauseCounted.start();
        }
    });
    // The erase takes two replies and each block three, and the chip makes each as soon as it has
    // what it answers.
    for (int reply = 0; reply < 11; ++reply) {
        bench.chip.beforeReply(reply, [&] {
            note(false);
            slow.reset();
        });
    }
    ASSERT_TRUE(bench.program(flashStart, randomBytes(300), Erase::CoveredPages));

    // The pause lies between a block's progress and the next block's command; in real time a busy
    // machine can only make it longer, and on the clock that gap holds the pause and next to
    // nothing else.
    int pauses = 0;
    for (size_t i = 0; i + 1 < moments.size(); ++i) {
        if (!moments[i].isPause)
            continue;
        ++pauses;
        EXPECT_GE(moments[i + 1].at - moments[i].at, 1'000'000) << i;
        EXPECT_GE(moments[i + 1].waited - moments[i].waited, 1ms) << i;
        EXPECT_LT(moments[i + 1].waited - moments[i].waited, 1.5ms) << i;
    }
    EXPECT_EQ(pauses, 2);
}

TEST(Program, RefusesAnImageOutsideTheFlashBeforeErasing)
{
    Bench bench;
    for (const quint32 start : {flashStart - 1, flashStart + 0x10000 - 15, 0xFFFFFFF8, 0U}) {
        for (const Erase erase : {Erase::Nothing, Erase::WholeChip, Erase::CoveredPages}) {
            EXPECT_FALSE(bench.program(start, randomBytes(16), erase));
            EXPECT_THAT(std::exchange(bench.errors, {}),
                        ElementsAre("Firmware write address out of range!"));
        }
    }
    EXPECT_FALSE(bench.program(flashStart, randomBytes(0x10001), Erase::WholeChip));
    EXPECT_FALSE(
        bench.operations.calc_page_erase_pars(bench.part, flashStart, flashStart + 0x10000));
    bench.part.mainFlashPageSize = 0;
    EXPECT_FALSE(bench.program(flashStart, "1234", Erase::CoveredPages));
    EXPECT_THAT(bench.errors,
                ElementsAre(HasText("too large"), HasText("end address"), HasText("page size")));
    EXPECT_EQ(bench.chip.received, "");
}

TEST(Program, StopsWhenItCannotEraseOrWrite)
{
    Bench bench(ChipModel().without(0x44));
    EXPECT_FALSE(bench.program(flashStart, "1234", Erase::CoveredPages));
    EXPECT_THAT(bench.errors, ElementsAre("The device does not support the erase command!"));
    EXPECT_EQ(bench.chip.received, "");

    EXPECT_FALSE(bench.program(flashStart, "1234", Erase::Nothing));
    EXPECT_EQ(bench.errors.last(), "Error writing data to address 0x8000000!");
    EXPECT_THAT(bench.messages, IsEmpty());
}

class FaultyProgram : public testing::TestWithParam<Fault>
{
};

TEST_P(FaultyProgram, EndsInAnErrorOrInCorrectFlash)
{
    constexpr int replies = 2 + 2 * 3; // Of the erase, and of two blocks.
    const QByteArray image = randomBytes(200);
    for (const bool extended : {true, false}) {
        for (int reply = 0; reply < replies; ++reply) {
            SCOPED_TRACE(testing::Message() << "reply " << reply << ", extended " << extended);
            Bench bench(extended ? ChipModel() : ChipModel().withShortErase());
            bench.chip.failAt(reply, GetParam());
            // Erase waits 50 s for its second reply.
            const ClockSpeed fast(!extended && reply == 1 ? 200 : 10);

            const bool programmed =
                bench.program(flashStart, image, extended ? Erase::WholeChip : Erase::CoveredPages);
            EXPECT_EQ(bench.messages.contains(success), programmed);
            // This chip does the work whatever becomes of its reply; a real one may not have.
            const bool confirmsWork = reply % 3 == 1;
            EXPECT_FALSE(programmed && confirmsWork);
            EXPECT_TRUE(programmed ? bench.chip.flash.startsWith(image) : !bench.errors.isEmpty());
            EXPECT_FALSE(bench.link.operation().isRunning());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AtAnyReply, FaultyProgram,
                         testing::Values(Fault::Refuse, Fault::Garble, Fault::Drop, Fault::Silence,
                                         Fault::Vanish));

TEST(Program, DoesNotGoOnWithAnotherChipNorBesideAnotherOperation)
{
    SerialChip other;
    Bench bench;
    bench.chip.beforeReply(4, [&] {
        EXPECT_FALSE(bench.operations.isp_erase_all());
        EXPECT_TRUE(bench.link.port_open(other.portPath()));
    });
    EXPECT_FALSE(bench.program(flashStart, randomBytes(1000), Erase::WholeChip));
    EXPECT_THAT(bench.messages, Not(Contains(success)));

    EXPECT_TRUE(bench.link.isp_setup());
    EXPECT_EQ(other.received, "\x7F");
}

TEST(PageErase, ErasesThePagesAskedForAndNoOthers)
{
    ChipModel model;
    model.flashSize = 512 * page;
    Bench shortErase(model.withShortErase());
    EXPECT_TRUE(shortErase.operations.isp_erase_by_sector_ins_test({0, 256}));
    EXPECT_TRUE(shortErase.chip.flash == zerosWithErased(model.flashSize, 0, 256 * page));

    Bench extended(model);
    EXPECT_TRUE(extended.operations.isp_erase_by_sector_ins_test({200, 300}));
    EXPECT_TRUE(extended.chip.flash == zerosWithErased(model.flashSize, 200 * page, 300 * page));

    const std::pair<Bench &, Range> refused[] = {
        {shortErase, {255, 2}},  {shortErase, {0, 257}},     {shortErase, {256, 1}},
        {extended, {0, 0xFFFF}}, {extended, {0, 0xFFFE}},    {extended, {0, 0x10001}},
        {extended, {0xFFFF, 2}}, {extended, {0xFFFFFFFF, 2}}};
    for (const auto &[bench, pages] : refused) {
        bench.chip.received.clear();
        bench.errors.clear();
        EXPECT_FALSE(bench.operations.isp_erase_by_sector_ins_test(pages));
        EXPECT_EQ(bench.errors.size(), 1) << pages.first << ", " << pages.count;
        EXPECT_EQ(bench.chip.received, "");
    }
}

TEST(Options, NoFailurePassesForASuccess)
{
    Bench bench;
    ASSERT_TRUE(bench.operations.readOptions(bench.part));
    bench.messages.clear();
    bench.chip.failAt(5, Fault::Refuse);
    EXPECT_FALSE(bench.operations.writeOptions(bench.part));
    EXPECT_EQ(bench.errors.last(), "User option word programming failed!");

    ASSERT_TRUE(bench.operations.readOptions(bench.part));
    bench.editorAccepts = false;
    bench.chip.received.clear();
    EXPECT_FALSE(bench.operations.writeOptions(bench.part));
    EXPECT_FALSE(bench.operations.readOptions(bench.part));
    EXPECT_FALSE(bench.chip.received.contains("\x31\xCE"));

    bench.editorAccepts = true;
    ASSERT_TRUE(bench.operations.readOptions(bench.part));
    bench.messages.clear();
    bench.chip.received.clear();
    bench.part.SeriloWrSizeOfOptFlash = 260;
    EXPECT_FALSE(bench.operations.writeOptions(bench.part));
    EXPECT_THAT(bench.errors.last(), HasText("260 bytes"));
    EXPECT_EQ(bench.chip.received, "");
    EXPECT_THAT(bench.messages, Not(Contains(HasText("success"))));
}

TEST(Go, EndsInItsSuccessOrInAnErrorLine)
{
    const QString started =
        "Please reconnect the device (it is recommended to power on the current "
        "device again and click [Connect]), and then perform other operations!";
    for (const Fault fault :
         {Fault::None, Fault::Refuse, Fault::Garble, Fault::Drop, Fault::Silence, Fault::Vanish}) {
        for (const int reply : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "fault " << int(fault) << " at reply " << reply);
            Bench bench;
            bench.chip.failAt(reply, fault);
            const bool went = bench.operations.isp_go_from_addr(flashStart);
            EXPECT_EQ(went, fault == Fault::None);
            EXPECT_EQ(bench.messages.contains(started), went);
            EXPECT_EQ(bench.errors.contains("Failed to run the code at 0x8000000!"), !went);
        }
    }
}

TEST(Queries, EndInAnErrorLineWhenTheReplyIsLost)
{
    using Operation = std::function<void(Bench &)>;
    const Operation getId = [](Bench &bench) { bench.operations.isp_get_id(); };
    const Operation getVqId = [](Bench &bench) { bench.operations.isp_get_vq_id(); };
    const Operation connect = [](Bench &bench) {
        EXPECT_EQ(bench.operations.connectToTarget(bench.part, 12), Connection::NoBootloader);
    };
    const QString lost = "Target MCU did not return enough reply data!";
    const struct
    {
        const char *name;
        Operation operation;
        int reply;
        Fault fault;
        QStringList errors;
    } cases[] = {
        {"Get ID", getId, 0, Fault::Drop, {lost, "Failed to get DevID!"}},
        {"Get ID", getId, 0, Fault::Silence, {lost, "Failed to get DevID!"}},
        {"Get ID", getId, 0, Fault::Garble, {"Target MCU returns NACK!", "Failed to get DevID!"}},
        {"Get VQ ID", getVqId, 0, Fault::Drop, {lost, "Failed to get DevID!"}},
        {"Get VQ ID", getVqId, 0, Fault::Vanish, {"Serial port error!", "Failed to get DevID!"}},
        {"Connect", connect, 1, Fault::Drop, {lost}},
        {"Connect", connect, 1, Fault::Silence, {lost}},
    };
    for (const auto &[name, operation, reply, fault, errors] : cases) {
        SCOPED_TRACE(testing::Message() << name << ", fault " << int(fault));
        Bench bench;
        bench.chip.failAt(reply, fault);
        operation(bench);
        EXPECT_EQ(bench.errors, errors);
    }
    Bench sound;
    getId(sound);
    getVqId(sound);
    EXPECT_THAT(sound.errors, IsEmpty());
}

TEST(Options, AreWrittenOnlyOverWhatWasReadSinceTheAreaLastChanged)
{
    const QString refusal = "The option bytes shown were not read from this chip, so none were "
                            "written: read the option bytes first!";
    Bench bench;
    const std::function<void()> changes[] = {
        [&] {
            bench.chip.failAt(5, Fault::Refuse); // The data of the write.
            EXPECT_FALSE(bench.operations.writeOptions(bench.part));
        },
        [&] { EXPECT_TRUE(bench.operations.isp_unlock_all_write_protection()); },
        [&] {
            EXPECT_TRUE(bench.operations.isp_WriteProtect_ins_test({"\x03", "['3']"}));
        },
        [&] { EXPECT_TRUE(bench.operations.isp_unlock_read_protection(bench.part)); },
        [&] { EXPECT_TRUE(bench.operations.isp_lock_read_protection(bench.part)); },
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(&change - changes);
        ASSERT_TRUE(bench.operations.readOptions(bench.part));
        change();
        // The protection commands restart the bootloader, which then waits for its sync byte.
        ASSERT_TRUE(bench.link.isp_setup());
        bench.errors.clear();
        bench.chip.received.clear();
        EXPECT_FALSE(bench.operations.writeOptions(bench.part));
        EXPECT_THAT(bench.errors, ElementsAre(refusal));
        EXPECT_EQ(bench.chip.received, "");
    }
}

TEST(ReadProtection, IsLeftAloneOnAPartThatForbidsIt)
{
    Bench bench;
    bench.part.canModifyRdp = false;
    EXPECT_FALSE(bench.operations.isp_lock_read_protection(bench.part));
    EXPECT_FALSE(bench.operations.isp_unlock_read_protection(bench.part));
    EXPECT_THAT(bench.messages,
                ElementsAre(HasText("does not support"), HasText("does not support")));
    EXPECT_EQ(bench.chip.received, "");
}

} // namespace
