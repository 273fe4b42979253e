#pragma once

#include "vq_ae_pkg_tolbe/ElfParse/ElfClass.h"

#include <optional>
#include <string_view>
#include <vector>

/// Reads one ELF file into records and prints them. A 32-bit file of either byte order is decoded
/// in full; of a 64-bit file only the file header is, and the other records keep their defaults.
class ElfParser
{
public:
    /// What lies beyond the end of the file reads as 0, but a file that claims far more than it
    /// could hold is refused.
    [[nodiscard]] bool parseElfFile(const QString &path);

    [[nodiscard]] const ElfClass::ElfEHeader &header() const { return m_header; }
    [[nodiscard]] int elfVersion() const { return m_elfVersion; }
    [[nodiscard]] const std::vector<ElfClass::ElfSectionHeader> &sections() const
    {
        return m_sections;
    }
    [[nodiscard]] const std::vector<ElfClass::ElfProgramHeader> &programHeaders() const
    {
        return m_programHeaders;
    }
    [[nodiscard]] const std::vector<ElfClass::ElfSymbolHeader> &symbols() const
    {
        return m_symbols;
    }

    void printElfInfo() const;
    void printElfHeader() const;
    void printSectionHeaderTable() const;
    void printProgramHeaderTable() const;
    void printSymbolTable() const;

    // Nothing unless there are exactly 2, 4 and 8 bytes.
    [[nodiscard]] static std::optional<quint16> uint16FromBytes(std::string_view bytes, int order);
    [[nodiscard]] static std::optional<quint32> uint32FromBytes(std::string_view bytes, int order);
    [[nodiscard]] static std::optional<quint64> uint64FromBytes(std::string_view bytes, int order);

    // "0x" and the digits without leading zeros.
    [[nodiscard]] static QString ihex8(quint8 value);
    [[nodiscard]] static QString ihex16(quint16 value);
    [[nodiscard]] static QString ihex32(quint64 value);

    static void msg_print(const QString &text);

private:
    class Fields;

    bool load(const QString &path);
    bool readHeader();
    bool readSectionHeaders();
    bool readSymbols(const ElfClass::ElfSectionHeader &table);
    bool readProgramHeaders();
    bool nameSections();
    bool nameSymbols();
    bool readName(const ElfClass::ElfSectionHeader &table, quint32 offset, QString &name);

    [[nodiscard]] bool is32Bit() const { return m_header.u_Is32BitFile == 1; }
    [[nodiscard]] std::string_view bytesAt(quint64 offset, quint64 size) const;
    bool spend(quint64 bytes);

    QByteArray m_file;
    quint64 m_allowance = 0; ///< The memory that this file's records may still take.
    ElfClass::ElfEHeader m_header;
    int m_elfVersion = 1;
    std::vector<ElfClass::ElfSectionHeader> m_sections;
    std::vector<ElfClass::ElfProgramHeader> m_programHeaders;
    std::vector<ElfClass::ElfSymbolHeader> m_symbols;
    size_t m_symbolNameSection = 0; ///< 0 when there is none.
};
