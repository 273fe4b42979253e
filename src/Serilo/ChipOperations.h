#pragma once

#include "Serilo/Firmware.h"
#include "Serilo/McuIspFun.h"
#include "Serilo/Numbers.h"

#include <functional>

namespace serilo {

/// What the operations need of a part's description. It is a copy, like all their inputs, because
/// the window stays live while they run.
struct Part
{
    QString partNumber;
    quint32 mainFlashStartAddr = 0;
    qint64 mainFlashSize = 0;
    qint64 SeriloWrSizeOfMainFlash = 0;
    qint64 mainFlashPageSize = 0;
    quint32 optFlashStartAddr = 0;
    qint64 optFlashSize = 0;
    qint64 SeriloWrSizeOfOptFlash = 0;
    bool canModifyRdp = true;
};

/// Gives the bytes of the option area with the edited fields in them.
using OptionMerge = std::function<std::optional<QByteArray>(const QByteArray &)>;

/// The way to the option-byte editor, which reports its own failures.
struct OptionEditor
{
    /// Shows the bytes of the option area.
    std::function<bool(const QByteArray &)> show;

    /// Whether the fields still show the bytes that `show` was last given, edited or not, and not
    /// a part's defaults.
    std::function<bool()> showsBytes;

    /// Takes the values that the fields show now, for a merge into the bytes that are read later.
    std::function<OptionMerge()> choices;
};

enum class Erase { Nothing, WholeChip, CoveredPages };

struct ProgramJob
{
    Part part;
    Firmware firmware;
    Erase erase = Erase::WholeChip;
    bool updateOptions = false;
};

/// How far a Connect came.
enum class Connection { NoBootloader, Unidentified, ReadProtected, Connected };

/// What Serilo's buttons and menu entries do to a chip. Each public operation takes the link for
/// itself and fails, sending nothing, while another one has it.
class ChipOperations : public QObject
{
    Q_OBJECT

public:
    ChipOperations(McuIspFun &link, OptionEditor editor);

    Connection connectToTarget(const Part &part, int wiring);
    void isp_get_id();
    void isp_get_vq_id();
    void isp_get_rdp_status();
    bool isp_go_from_addr(quint32 address);

    /// Program.
    bool isp_write_memory(const ProgramJob &job);

    /// Read. A length above the part's flash is cut to it.
    [[nodiscard]] std::optional<Firmware> isp_read_memory(const Part &part, Range bytes);

    /// Reads from anywhere, aligned or not.
    [[nodiscard]] std::optional<Firmware> isp_read_ins_test(const ReadRequest &request);

    bool readOptions(const Part &part);
    bool writeOptions(const Part &part);

    bool isp_erase_all();
    bool isp_erase_by_sector_ins_test(Range pages);
    bool ispEraseBANK1_ins_test();
    bool ispEraseBANK2_ins_test();

    bool isp_WriteProtect_ins_test(const SectorList &sectors);
    bool isp_unlock_all_write_protection();
    bool isp_lock_read_protection(const Part &part);
    bool isp_unlock_read_protection(const Part &part);

    /// The pages that hold the addresses from `start` to `end`, both included.
    [[nodiscard]] std::optional<Range> calc_page_erase_pars(const Part &part, qint64 start,
                                                            qint64 end);

signals:
    void message(const QString &text);
    void errorOccurred(const QString &text);

    /// A line for the chip-information pane.
    void chipInformation(const QString &line);

    void progressStarted(int total);
    void progressed(int done);

    /// A read was longer than the flash, and goes on with this length.
    void readLengthReset(quint32 length);

private:
    [[nodiscard]] platform::OperationGuard takeLink();
    bool succeed(const QString &text);
    bool fail(const QString &text);

    [[nodiscard]] bool identify();
    void describe(const Part &part);
    [[nodiscard]] bool getRdpStatusByReadMainFlashByte(const Part &part);
    [[nodiscard]] bool mayModifyRdp(const Part &part);

    [[nodiscard]] bool isReadable(Range bytes);
    [[nodiscard]] bool fitsMainFlash(const ProgramJob &job);
    [[nodiscard]] bool writeBlocks(const Firmware &firmware);

    [[nodiscard]] bool showsOptionsOf(const Part &part);
    [[nodiscard]] bool fitsOneTransfer(const Part &part);
    [[nodiscard]] std::optional<QByteArray> isp_read_opt_values(const Part &part);
    bool updateUsrOptUi(const Part &part);
    bool UpdateUsrOptValuesByUi(const Part &part, const OptionMerge &merge);

    [[nodiscard]] bool eraseFor(const ProgramJob &job);
    [[nodiscard]] bool eraseCoveredPages(const ProgramJob &job);
    [[nodiscard]] bool eraseWholeChip();
    [[nodiscard]] bool isp_erase_by_2bytes_addr();
    [[nodiscard]] bool isp_erase_page_by_page();
    [[nodiscard]] bool canErase(Range pages);
    [[nodiscard]] bool erasePages(Range pages);
    [[nodiscard]] bool sendPageErase(Range pages);
    bool eraseBank(quint32 code, const QString &success, const QString &failure);

    /// Where the option bytes that the editor shows were read.
    struct OptionSource
    {
        QString partNumber;
        quint64 portSession = 0;
    };

    McuIspFun &m_link;
    OptionEditor m_editor;

    /// Empty from the moment that the chip's option area may no longer be what the editor shows.
    std::optional<OptionSource> m_shownOptions;
};

} // namespace serilo
