#include "vq_ae_pkg_tolbe/ElfParse/ElfParser.h"

#include "platform/Format.h"
#include "support/Testing.h"

#include <QRegularExpression>

using namespace ElfClass;
using namespace support;
using platform::format;

namespace {

/// `order` is the tools' option: -EL or -EB.
QByteArray linkFirmware(const QString &order = "-EL")
{
    writeFile("firmware.s", R"(
        .file "firmware.s"
        .global _start, counter
        .weak handler
        .type _start, %function
_start: nop
handler: b _start
        .size _start, 8
        .data
        .type counter, %object
counter: .word 0x11223344
        .bss
buffer: .space 300
)");
    runTool("arm-none-eabi-as", {order, "firmware.s", "-o", "firmware.o"});
    runTool("arm-none-eabi-ld",
            {order, "-Ttext=0x08000000", "-Tdata=0x20000000", "firmware.o", "-o", "firmware.elf"});
    return readFile("firmware.elf");
}

QByteArray patched(QByteArray file, quint64 offset, const char *digits)
{
    const QByteArray bytes = QByteArray::fromHex(digits);
    return file.replace(int(offset), bytes.size(), bytes);
}

std::optional<ElfParser> parsed(const QByteArray &file)
{
    ElfParser parser;
    return parser.parseElfFile(writeFile("parsed.elf", file)) ? std::optional(parser)
                                                              : std::nullopt;
}

} // namespace

TEST(ElfParser, AgreesWithReadelfInBothByteOrders)
{
    for (const char *order : {"-EL", "-EB"}) {
        const ElfParser elf = parsed(linkFirmware(order)).value();
        const QString report =
            QString(runTool("readelf", {"-hSlsW", "firmware.elf"})).simplified() + ' ';
        const auto expectListed = [&](const QString &pattern) {
            EXPECT_TRUE(report.contains(QRegularExpression(pattern)))
                << pattern.toStdString() << "\nis not in\n"
                << report.toStdString();
        };

        const ElfEHeader &h = elf.header();
        expectListed(format(
            "Type: {} .* Machine: {} Version: {:#x} Entry point address: {:#x} .* Flags: {:#x},",
            h.e_type_str, h.e_machine_str, h.e_version, h.e_entry, h.e_flags));
        expectListed(format("Number of program headers: {} .* Number of section headers: {} ",
                            elf.programHeaders().size(), elf.sections().size()));
        expectListed(format("'.symtab' contains {} entries", elf.symbols().size()));

        for (size_t i = 1; i < elf.sections().size(); ++i) {
            const ElfSectionHeader &s = elf.sections()[i];
            expectListed(format(R"(\[ ?{}\] {} {} {:08x} {:06x} {:06x} {:02x} [A-Z ]*{} {} {} )", i,
                                s.sh_name_str, s.sh_type < SHT_LOPROC ? s.sh_type_str : R"(\w+)",
                                s.sh_addr, s.sh_offset, s.sh_size, s.sh_entsize, s.sh_link,
                                s.sh_info, s.sh_addralign));
        }
        for (const ElfProgramHeader &p : elf.programHeaders()) {
            expectListed(format("{} {:#08x} {:#010x} {:#010x} {:#07x} {:#07x} {} {:#x} ",
                                p.p_type_str, p.p_offset, p.p_vaddr, p.p_paddr, p.p_filesz,
                                p.p_memsz, QString(p.p_flags_str).replace("X", " E"), p.p_align));
        }
        for (size_t i = 1; i < elf.symbols().size(); ++i) {
            const ElfSymbolHeader &s = elf.symbols()[i];
            // readelf shows the nameless symbol of a section under that section's name.
            const QString name = s.st_type_str == "SECTION"
                                     ? elf.sections().at(s.st_shndx).sh_name_str
                                     : s.st_name_str;
            expectListed(format(" {}: {:08x} {} {} {} DEFAULT ({}|ABS) {} ", i, s.st_value,
                                s.st_size, s.st_type_str, s.st_bind_str, s.st_shndx,
                                QRegularExpression::escape(name)));
        }
    }
}

TEST(ElfParser, PrintsItsTables)
{
    const ElfParser elf = parsed(linkFirmware()).value();
    const QString printed = printedBy([&] { elf.printElfInfo(); });
    for (const char *line : {"e_machine    : 40(0x28)(ARM)", "e_entry      : 134217728(0x8000000)",
                             "Symbol names String Table in this section!",
                             "p_flags       : 5(0x5)(RX)", "st_bind       : WEAK"})
        EXPECT_THAT(printed, HasText(format("[ msg ] ElfParser: {}\n", line)));
}

TEST(ElfParser, ReadsOnlyTheHeaderOfA64BitFile)
{
    QByteArray file = patched(QByteArray(64, 0), 0, "7F454C46 02 02 01");
    file = patched(file, 16, "0002 00F3 00000001 0000000100000020");
    const ElfParser elf = parsed(patched(file, 58, "0040 0003")).value();
    EXPECT_EQ(elf.header().e_machine_str, "RISCV");
    EXPECT_EQ(ElfParser::ihex32(elf.header().e_entry), "0x100000020");
    ASSERT_EQ(elf.sections().size(), 3U);
    EXPECT_EQ(elf.sections()[0].sh_type_str, "");
}

TEST(ElfParser, RefusesWhatItDoesNotKnow)
{
    const QByteArray file = linkFirmware();
    EXPECT_FALSE(ElfParser().parseElfFile("missing.elf"));
    EXPECT_FALSE(parsed(file.left(6)));
    for (const int offset : {0, 1, 3, 4, 5, 16, 18, 20})
        EXPECT_FALSE(parsed(patched(file, offset, offset == 18 ? "3E" : "04"))) << offset;
}

TEST(ElfParser, AFileCannotClaimMoreThanItHolds)
{
    const QByteArray file = linkFirmware();
    const ElfParser elf = parsed(file).value();
    const quint64 sectionTable = elf.header().e_shoff;
    const auto symbolTable = std::find_if(elf.sections().begin(), elf.sections().end(),
                                          [](const auto &s) { return s.sh_type == SHT_SYMTAB; });
    const quint64 symbolHeader = sectionTable + 40 * (symbolTable - elf.sections().begin());
    EXPECT_FALSE(parsed(patched(file, 44, "FFFF")));
    EXPECT_FALSE(parsed(patched(file, 48, "FFFF")));
    EXPECT_FALSE(parsed(patched(file, symbolHeader + 20, "FFFFFFFF")));
    EXPECT_THAT(parsed(patched(file, symbolHeader + 36, "00000000")).value().symbols(),
                testing::IsEmpty());
    EXPECT_EQ(parsed(file.left(int(sectionTable) + 50)).value().sections().size(),
              elf.sections().size());

    for (int at = 24; at < file.size(); at = at == 52 ? int(sectionTable) : at + 2) {
        for (const char *digits : {"0000", "0100", "FFFF"}) {
            const auto damaged = parsed(patched(file, at, digits));
            EXPECT_LE(damaged ? damaged->symbols().size() : 0, size_t(file.size())) << at;
        }
    }
}
