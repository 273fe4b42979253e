#include "vq_ae_pkg_tolbe/ElfParse/ElfClass.h"

#include <QHash>

namespace ElfClass {

using Names = QHash<quint32, QString>;

QString fileTypeName(quint32 type)
{
    static const Names names = {
        {ET_NONE, "NONE"}, {ET_REL, "REL"}, {ET_EXEC, "EXEC"}, {ET_DYN, "DYN"}};
    return names[type];
}

QString machineName(quint32 machine)
{
    static const Names names = {
        {EM_NONE, "NONE"}, {EM_M32, "M32"},     {EM_SPARE, "SPARE"}, {EM_386, "386"},
        {EM_68K, "68K"},   {EM_88K, "88K"},     {EM_860, "860"},     {EM_MIPS, "MIPS"},
        {EM_ARM, "ARM"},   {EM_RISCV, "RISCV"},
    };
    return names[machine];
}

QString versionName(quint32 version)
{
    static const Names names = {{EV_NONE, "NONE"}, {EV_CURRENT, "CURRENT"}};
    return names[version];
}

QString sectionTypeName(quint32 type)
{
    static const Names names = {
        {SHT_NULL, "NULL"},       {SHT_PROGBITS, "PROGBITS"}, {SHT_SYMTAB, "SYMTAB"},
        {SHT_STRTAB, "STRTAB"},   {SHT_RELA, "RELA"},         {SHT_HASH, "HASH"},
        {SHT_DYNAMIC, "DYNAMIC"}, {SHT_NOTE, "NOTE"},         {SHT_NOBITS, "NOBITS"},
        {SHT_REL, "REL"},         {SHT_SHLIB, "SHLIB"},       {SHT_DYNSYM, "DYNSYM"},
        {SHT_LOPROC, "LOPROC"},   {SHT_HIPROC, "HIPROC"},     {SHT_LOUSER, "LOUSER"},
        {SHT_HIUSER, "HIUSER"},
    };
    return names[type];
}

QString programTypeName(quint32 type)
{
    static const Names names = {
        {PT_NULL, "NULL"},     {PT_LOAD, "LOAD"},     {PT_DYNAMIC, "DYNAMIC"},
        {PT_INTERP, "INTERP"}, {PT_NOTE, "NOTE"},     {PT_SHLIB, "SHLIB"},
        {PT_PHDR, "PHDR"},     {PT_LOPROC, "LOPROC"}, {PT_HIPROC, "HIPROC"},
    };
    return names[type];
}

QString programFlagsName(quint32 flags)
{
    static const Names names = {
        {PF_None, "NONE"}, {PF_X, "X"},   {PF_W, "W"},   {PF_WX, "WX"},
        {PF_R, "R"},       {PF_RX, "RX"}, {PF_RW, "RW"}, {PF_RWX, "RWX"},
    };
    return names[flags];
}

QString symbolBindingName(quint32 binding)
{
    static const Names names = {
        {0, "LOCAL"}, {1, "GLOBAL"}, {2, "WEAK"}, {13, "LOPROC"}, {15, "HIPROC"},
    };
    return names[binding];
}

QString symbolTypeName(quint32 type)
{
    static const Names names = {
        {0, "NOTYPE"}, {1, "OBJECT"},  {2, "FUNC"},    {3, "SECTION"},
        {4, "FILE"},   {13, "LOPROC"}, {15, "HIPROC"},
    };
    return names[type];
}

} // namespace ElfClass
