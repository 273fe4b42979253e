#include "platform/Console.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/ElfParse/ElfParser.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

namespace {

template <typename... Arguments>
void print(const char *pattern, const Arguments &...arguments)
{
    ElfParser::msg_print(platform::format(pattern, arguments...));
}

/// Fills in the number in decimal, then in hex, then its name if the line has a place for one.
void printNumber(const char *pattern, quint64 value, const QString &name = {})
{
    print(pattern, value, ElfParser::ihex32(value), name);
}

} // namespace

void ElfParser::printElfInfo() const
{
    printElfHeader();
    printSectionHeaderTable();
    printProgramHeaderTable();
    printSymbolTable();
}

void ElfParser::printElfHeader() const
{
    const ElfClass::ElfEHeader &h = m_header;
    print("ELF Header ------------------------------------------");
    printNumber("e_type       : {}({})({})", h.e_type, h.e_type_str);
    printNumber("e_machine    : {}({})({})", h.e_machine, h.e_machine_str);
    printNumber("e_version    : {}({})({})", h.e_version, h.e_version_str);
    printNumber("e_entry      : {}({})", h.e_entry);
    printNumber("e_phoff      : {}({})", h.e_phoff);
    printNumber("e_shoff      : {}({})", h.e_shoff);
    printNumber("e_flags      : {}({})", h.e_flags);
    printNumber("e_ehsize     : {}({})", h.e_ehsize);
    printNumber("e_phentsize  : {}({})", h.e_phentsize);
    print("e_phnum      : {}", h.e_phnum);
    printNumber("e_shentsize  : {}({})", h.e_shentsize);
    print("e_shnum      : {}", h.e_shnum);
    print("e_shstrndx   : {}", h.e_shstrndx);
    print("u_Is32BitFile: {}", h.u_Is32BitFile);
    print("u_IsLSB      : {}", h.u_IsLSB);
}

void ElfParser::printSectionHeaderTable() const
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const ElfClass::ElfSectionHeader &section = m_sections[i];
        print("Section Header({}) --------------------------------------", i);
        if (i == m_header.e_shstrndx)
            print("Section names String Table in this section!");
        else if (i == m_symbolNameSection && i != 0)
            print("Symbol names String Table in this section!");
        printNumber("sh_name       : {}({})({})", section.sh_name, section.sh_name_str);
        printNumber("sh_type       : {}({})({})", section.sh_type, section.sh_type_str);
        printNumber("sh_flags      : {}({})", section.sh_flags);
        printNumber("sh_addr       : {}({})", section.sh_addr);
        printNumber("sh_offset     : {}({})", section.sh_offset);
        printNumber("sh_size       : {}({})", section.sh_size);
        printNumber("sh_link       : {}({})", section.sh_link);
        printNumber("sh_info       : {}({})", section.sh_info);
        printNumber("sh_addralign  : {}({})", section.sh_addralign);
        printNumber("sh_entsize    : {}({})", section.sh_entsize);
    }
}

void ElfParser::printProgramHeaderTable() const
{
    for (size_t i = 0; i < m_programHeaders.size(); ++i) {
        const ElfClass::ElfProgramHeader &program = m_programHeaders[i];
        print("Program Header({}) --------------------------------------", i);
        printNumber("p_type        : {}({})({})", program.p_type, program.p_type_str);
        printNumber("p_offset      : {}({})", program.p_offset);
        printNumber("p_vaddr       : {}({})", program.p_vaddr);
        printNumber("p_paddr       : {}({})", program.p_paddr);
        printNumber("p_filesz      : {}({})", program.p_filesz);
        printNumber("p_memsz       : {}({})", program.p_memsz);
        printNumber("p_flags       : {}({})({})", program.p_flags, program.p_flags_str);
        printNumber("p_align       : {}({})", program.p_align);
    }
}

void ElfParser::printSymbolTable() const
{
    for (size_t i = 0; i < m_symbols.size(); ++i) {
        const ElfClass::ElfSymbolHeader &symbol = m_symbols[i];
        print("Symbol ({}) ---------------------------------------------", i);
        printNumber("st_name       : {}({})({})", symbol.st_name, symbol.st_name_str);
        printNumber("st_value      : {}({})", symbol.st_value);
        printNumber("st_size       : {}({})", symbol.st_size);
        printNumber("st_info       : {}({})", symbol.st_info);
        print("st_bind       : {}", symbol.st_bind_str);
        print("st_type       : {}", symbol.st_type_str);
        printNumber("st_other      : {}({})", symbol.st_other);
        printNumber("st_shndx      : {}({})", symbol.st_shndx);
    }
}

QString ElfParser::ihex8(quint8 value)
{
    return "0x" + cbytrel::bin2hex_8(value, false);
}

QString ElfParser::ihex16(quint16 value)
{
    return "0x" + cbytrel::bin2hex_16(value, false);
}

QString ElfParser::ihex32(quint64 value)
{
    const auto high = quint32(value >> 32);
    const QString highDigits = high != 0 ? cbytrel::bin2hex_32(high, false) : QString();
    return "0x" + highDigits + cbytrel::bin2hex_32(quint32(value), high != 0);
}

void ElfParser::msg_print(const QString &text)
{
    platform::printMessage("ElfParser", text);
}
