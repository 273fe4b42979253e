#include "vq_ae_pkg_tolbe/ElfParse/ElfParser.h"

#include "platform/Files.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <algorithm>
#include <array>

using namespace ElfClass;

namespace {

constexpr int badIdentification = 3;

/// The part of a range that exists.
std::string_view slice(std::string_view bytes, quint64 offset, quint64 size)
{
    return offset < bytes.size() ? bytes.substr(offset, std::min<quint64>(size, bytes.size()))
                                 : std::string_view();
}

template <size_t size, typename Join>
auto joined(std::string_view bytes, int order, Join join)
{
    std::array<quint8, size> lowFirst{};
    using Result = std::optional<decltype(std::apply(join, lowFirst))>;
    if (bytes.size() != size)
        return Result();
    std::copy(bytes.begin(), bytes.end(), lowFirst.begin());
    if (order == MSB_FIRST_FORMAT)
        std::reverse(lowFirst.begin(), lowFirst.end());
    return Result(std::apply(join, lowFirst));
}

} // namespace

/// The fields of one record of the file. One that is not wholly there reads as 0.
class ElfParser::Fields
{
public:
    Fields(const ElfParser &parser, quint64 offset, quint64 size)
        : m_bytes(parser.bytesAt(offset, size)),
          m_order(parser.m_header.u_IsLSB)
    {}

    template <typename Offset>
    [[nodiscard]] quint8 u8(Offset offset) const
    {
        const std::string_view byte = slice(m_bytes, quint64(offset), 1);
        return byte.empty() ? 0 : quint8(byte.front());
    }

    template <typename Offset>
    [[nodiscard]] quint16 u16(Offset offset) const
    {
        return uint16FromBytes(slice(m_bytes, quint64(offset), 2), m_order).value_or(0);
    }

    template <typename Offset>
    [[nodiscard]] quint32 u32(Offset offset) const
    {
        return uint32FromBytes(slice(m_bytes, quint64(offset), 4), m_order).value_or(0);
    }

    template <typename Offset>
    [[nodiscard]] quint64 u64(Offset offset) const
    {
        return uint64FromBytes(slice(m_bytes, quint64(offset), 8), m_order).value_or(0);
    }

private:
    std::string_view m_bytes;
    int m_order;
};

bool ElfParser::parseElfFile(const QString &path)
{
    return load(path) && readHeader() && readSectionHeaders() && readProgramHeaders()
           && nameSections() && nameSymbols();
}

bool ElfParser::load(const QString &path)
{
    m_file = platform::readFile(path).value_or(QByteArray());
    // Tables and names may overlap, so a small file can describe gigabytes of them. The records of
    // a real one take about three times its size.
    m_allowance = 16 * quint64(m_file.size()) + 0x10000;

    if (m_file.size() < 7 || m_file.at(0) != 0x7F)
        return false;
    if (m_file.at(1) != 'E')
        msg_print(platform::format("Byte 1 of the file is {}.", quint8(m_file.at(1))));
    if (m_file.mid(1, 3) != "ELF")
        return false;

    const auto identify = [this](int position, int &kind) {
        const char byte = m_file.at(position);
        kind = byte == 1 || byte == 2 ? byte : badIdentification;
        return kind != badIdentification;
    };
    if (!identify(4, m_header.u_Is32BitFile) || !identify(5, m_header.u_IsLSB))
        return false;
    m_elfVersion = quint8(m_file.at(6));
    return true;
}

bool ElfParser::readHeader()
{
    using At = ElfHeaderOffset;
    const Fields fields(*this, 0, m_file.size());
    ElfEHeader &h = m_header;

    h.e_type = fields.u16(At::e_type);
    h.e_type_str = fileTypeName(h.e_type);
    h.e_machine = fields.u16(At::e_machine);
    h.e_machine_str = machineName(h.e_machine);
    h.e_version = fields.u32(At::e_version);
    h.e_version_str = versionName(h.e_version);
    if (h.e_type_str.isEmpty() || h.e_machine_str.isEmpty() || h.e_version_str.isEmpty())
        return false;

    const bool narrow = is32Bit();
    h.e_entry = narrow ? fields.u32(At::e_entry) : fields.u64(At::e_entry);
    h.e_phoff = narrow ? fields.u32(At::e_phoff) : fields.u64(At::e_phoff_64);
    h.e_shoff = narrow ? fields.u32(At::e_shoff) : fields.u64(At::e_shoff_64);
    h.e_flags = fields.u32(narrow ? At::e_flags : At::e_flags_64);
    h.e_ehsize = fields.u16(narrow ? At::e_ehsize : At::e_ehsize_64);
    h.e_phentsize = fields.u16(narrow ? At::e_phentsize : At::e_phentsize_64);
    h.e_phnum = fields.u16(narrow ? At::e_phnum : At::e_phnum_64);
    h.e_shentsize = fields.u16(narrow ? At::e_shentsize : At::e_shentsize_64);
    h.e_shnum = fields.u16(narrow ? At::e_shnum : At::e_shnum_64);
    h.e_shstrndx = fields.u16(narrow ? At::e_shstrndx : At::e_shstrndx_64);
    return true;
}

bool ElfParser::readSectionHeaders()
{
    using At = ElfShHeaderOffset;
    if (!spend(m_header.e_shnum * sizeof(ElfSectionHeader)))
        return false;
    for (quint64 i = 0; i < m_header.e_shnum; ++i) {
        ElfSectionHeader &section = m_sections.emplace_back();
        if (!is32Bit())
            continue;
        const Fields fields(*this, m_header.e_shoff + i * m_header.e_shentsize,
                            m_header.e_shentsize);
        section.sh_name = fields.u32(At::sh_name);
        section.sh_type = fields.u32(At::sh_type);
        section.sh_type_str = sectionTypeName(section.sh_type);
        section.sh_flags = fields.u32(At::sh_flags);
        section.sh_addr = fields.u32(At::sh_addr);
        section.sh_offset = fields.u32(At::sh_offset);
        section.sh_size = fields.u32(At::sh_size);
        section.sh_link = fields.u32(At::sh_link);
        section.sh_info = fields.u32(At::sh_info);
        section.sh_addralign = fields.u32(At::sh_addralign);
        section.sh_entsize = fields.u32(At::sh_entsize);
        if (section.sh_type == SHT_SYMTAB && !readSymbols(section))
            return false;
    }
    return true;
}

bool ElfParser::readSymbols(const ElfSectionHeader &table)
{
    using At = SymbolOffset;
    const quint64 count = table.sh_entsize == 0 ? 0 : table.sh_size / table.sh_entsize;
    if (!spend(count * sizeof(ElfSymbolHeader)))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        const Fields fields(*this, table.sh_offset + i * table.sh_entsize, table.sh_entsize);
        ElfSymbolHeader &symbol = m_symbols.emplace_back();
        symbol.st_name = fields.u32(At::st_name);
        symbol.st_value = fields.u32(At::st_value);
        symbol.st_size = fields.u32(At::st_size);
        symbol.st_info = fields.u8(At::st_info);
        symbol.st_bind_str = symbolBindingName(cbytrel::uint8_right_move(symbol.st_info, 4));
        symbol.st_type_str = symbolTypeName(cbytrel::uint8_and(symbol.st_info, 0x0F));
        symbol.st_other = fields.u8(At::st_other);
        symbol.st_shndx = fields.u16(At::st_shndx);
    }
    return true;
}

bool ElfParser::readProgramHeaders()
{
    using At = ProgramHeaderOffset;
    if (!spend(m_header.e_phnum * sizeof(ElfProgramHeader)))
        return false;
    for (quint64 i = 0; i < m_header.e_phnum; ++i) {
        ElfProgramHeader &program = m_programHeaders.emplace_back();
        if (!is32Bit())
            continue;
        const Fields fields(*this, m_header.e_phoff + i * m_header.e_phentsize,
                            m_header.e_phentsize);
        program.p_type = fields.u32(At::p_type);
        program.p_type_str = programTypeName(program.p_type);
        program.p_offset = fields.u32(At::p_offset);
        program.p_vaddr = fields.u32(At::p_vaddr);
        program.p_paddr = fields.u32(At::p_paddr);
        program.p_filesz = fields.u32(At::p_filesz);
        program.p_memsz = fields.u32(At::p_memsz);
        program.p_flags = fields.u32(At::p_flags);
        program.p_flags_str = programFlagsName(program.p_flags);
        program.p_align = fields.u32(At::p_align);
    }
    return true;
}

bool ElfParser::nameSections()
{
    if (m_header.e_shstrndx >= m_sections.size())
        return true;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        ElfSectionHeader &section = m_sections[i];
        if (!readName(m_sections[m_header.e_shstrndx], section.sh_name, section.sh_name_str))
            return false;
        if (section.sh_name_str == ".strtab")
            m_symbolNameSection = i;
    }
    return true;
}

bool ElfParser::nameSymbols()
{
    return m_symbolNameSection == 0
           || std::all_of(m_symbols.begin(), m_symbols.end(), [this](ElfSymbolHeader &symbol) {
                  return readName(m_sections[m_symbolNameSection], symbol.st_name,
                                  symbol.st_name_str);
              });
}

bool ElfParser::readName(const ElfSectionHeader &table, quint32 offset, QString &name)
{
    std::string_view text = slice(bytesAt(table.sh_offset, table.sh_size), offset, table.sh_size);
    text = text.substr(0, text.find('\0'));
    if (!spend(text.size() * sizeof(QChar)))
        return false;
    name = QString::fromUtf8(text.data(), int(text.size()));
    return true;
}

std::string_view ElfParser::bytesAt(quint64 offset, quint64 size) const
{
    return slice({m_file.constData(), size_t(m_file.size())}, offset, size);
}

bool ElfParser::spend(quint64 bytes)
{
    if (bytes > m_allowance)
        return false;
    m_allowance -= bytes;
    return true;
}

std::optional<quint16> ElfParser::uint16FromBytes(std::string_view bytes, int order)
{
    return joined<2>(bytes, order, cbytrel::uint8s_to_uint16);
}

std::optional<quint32> ElfParser::uint32FromBytes(std::string_view bytes, int order)
{
    return joined<4>(bytes, order, cbytrel::uint8s_to_uint32);
}

std::optional<quint64> ElfParser::uint64FromBytes(std::string_view bytes, int order)
{
    return joined<8>(bytes, order, cbytrel::uint8s_to_uint64);
}
