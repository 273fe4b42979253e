#pragma once

#include <QByteArray>
#include <QString>

/// The constants and records of the ELF format. Each ..._str field names the number before it, and
/// is empty when that has no name.
namespace ElfClass {

inline constexpr int LSB_FIRST_FORMAT = 1;
inline constexpr int MSB_FIRST_FORMAT = 2;

enum ElfType : quint16 {
    ET_NONE,
    ET_REL,
    ET_EXEC,
    ET_DYN,
    ET_CORE,
    ET_LOPROC = 0xFF00,
    ET_HIPROC = 0xFFFF,
};

enum ElfMachineType : quint16 {
    EM_NONE,
    EM_M32,
    EM_SPARE,
    EM_386,
    EM_68K,
    EM_88K,
    EM_860 = 7,
    EM_MIPS,
    EM_ARM = 40,
    EM_RISCV = 243,
};

enum ElfEVersion : quint32 { EV_NONE, EV_CURRENT };

enum ElfSectionType : quint32 {
    SHT_NULL,
    SHT_PROGBITS,
    SHT_SYMTAB,
    SHT_STRTAB,
    SHT_RELA,
    SHT_HASH,
    SHT_DYNAMIC,
    SHT_NOTE,
    SHT_NOBITS,
    SHT_REL,
    SHT_SHLIB,
    SHT_DYNSYM,
    SHT_LOPROC = 0x70000000,
    SHT_HIPROC = 0x7FFFFFFF,
    SHT_LOUSER = 0x80000000,
    SHT_HIUSER = 0xFFFFFFFF,
};

enum ElfSectionsFlags : quint32 {
    SHF_WRITE = 1,
    SHF_ALLOC = 2,
    SHF_EXECINSTR = 4,
    SHF_MASKPROC = 0xF0000000,
};

enum ElfProgramHeaderType : quint32 {
    PT_NULL,
    PT_LOAD,
    PT_DYNAMIC,
    PT_INTERP,
    PT_NOTE,
    PT_SHLIB,
    PT_PHDR,
    PT_LOPROC = 0x70000000,
    PT_HIPROC = 0x7FFFFFFF,
};

enum ElfProgramHeaderFlags : quint32 { PF_None, PF_X, PF_W, PF_WX, PF_R, PF_RX, PF_RW, PF_RWX };

/// Where the fields lie in the file header; those ending in _64 in a 64-bit file's.
enum class ElfHeaderOffset {
    e_ident = 0,
    e_type = 16,
    e_machine = 18,
    e_version = 20,
    e_entry = 24,
    e_phoff = 28,
    e_shoff = 32,
    e_flags = 36,
    e_ehsize = 40,
    e_phentsize = 42,
    e_phnum = 44,
    e_shentsize = 46,
    e_shnum = 48,
    e_shstrndx = 50,
    e_phoff_64 = 32,
    e_shoff_64 = 40,
    e_flags_64 = 48,
    e_ehsize_64 = 52,
    e_phentsize_64 = 54,
    e_phnum_64 = 56,
    e_shentsize_64 = 58,
    e_shnum_64 = 60,
    e_shstrndx_64 = 62,
};

enum class ElfShHeaderOffset {
    sh_name = 0,
    sh_type = 4,
    sh_flags = 8,
    sh_addr = 12,
    sh_offset = 16,
    sh_size = 20,
    sh_link = 24,
    sh_info = 28,
    sh_addralign = 32,
    sh_entsize = 36,
};

enum class ProgramHeaderOffset {
    p_type = 0,
    p_offset = 4,
    p_vaddr = 8,
    p_paddr = 12,
    p_filesz = 16,
    p_memsz = 20,
    p_flags = 24,
    p_align = 28,
};

enum class SymbolOffset {
    st_name = 0,
    st_value = 4,
    st_size = 8,
    st_info = 12,
    st_other = 13,
    st_shndx = 14,
};

struct ElfEHeader
{
    QByteArray e_ident; ///< Not filled.
    quint16 e_type = 0;
    QString e_type_str;
    quint16 e_machine = 0;
    QString e_machine_str;
    quint32 e_version = 0;
    QString e_version_str;
    quint64 e_entry = 0;
    quint64 e_phoff = 0;
    quint64 e_shoff = 0;
    quint32 e_flags = 0;
    quint16 e_ehsize = 0;
    quint16 e_phentsize = 0;
    quint16 e_phnum = 0;
    quint16 e_shentsize = 0;
    quint16 e_shnum = 0;
    quint16 e_shstrndx = 0;
    int u_Is32BitFile = 1;          ///< 1 for a 32-bit file, 2 for a 64-bit one, 3 for neither.
    int u_IsLSB = LSB_FIRST_FORMAT; ///< 3 for neither byte order.
};

struct ElfSectionHeader
{
    quint32 sh_name = 0;
    QString sh_name_str;
    quint32 sh_type = 0;
    QString sh_type_str;
    quint32 sh_flags = 0;
    quint32 sh_addr = 0;
    quint32 sh_offset = 0;
    quint32 sh_size = 0;
    quint32 sh_link = 0;
    quint32 sh_info = 0;
    quint32 sh_addralign = 0;
    quint32 sh_entsize = 0;
};

struct ElfProgramHeader
{
    quint32 p_type = 0;
    QString p_type_str;
    quint32 p_offset = 0;
    quint32 p_vaddr = 0;
    quint32 p_paddr = 0;
    quint32 p_filesz = 0;
    quint32 p_memsz = 0;
    quint32 p_flags = 0;
    QString p_flags_str;
    quint32 p_align = 0;
};

struct ElfSymbolHeader
{
    quint32 st_name = 0;
    QString st_name_str;
    quint32 st_value = 0;
    quint32 st_size = 0;
    quint8 st_info = 0;
    QString st_bind_str;
    QString st_type_str;
    quint8 st_other = 0;
    quint16 st_shndx = 0;
};

// The names of the numbers; empty for a number that we do not know.
[[nodiscard]] QString fileTypeName(quint32 type);
[[nodiscard]] QString machineName(quint32 machine);
[[nodiscard]] QString versionName(quint32 version);
[[nodiscard]] QString sectionTypeName(quint32 type);
[[nodiscard]] QString programTypeName(quint32 type);
[[nodiscard]] QString programFlagsName(quint32 flags);
[[nodiscard]] QString symbolBindingName(quint32 binding);
[[nodiscard]] QString symbolTypeName(quint32 type);

} // namespace ElfClass
