#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/ElementReader.h"
#include "vq_ae_pkg_tolbe/vq32_inf/McuDes.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptFields.h"

namespace checks {
struct RangeChecks;
}

/// Fills a field object from a child of OptionBytes. What lies beyond the bootloader's reach is no
/// failure: such a field comes back with IsExist false, and such an entry is left out of its table.
class OptFieldReader
{
public:
    /// The registers that the fields name are added to `registerAddresses`, each once.
    OptFieldReader(const McuDes &mcu, QList<quint32> &registerAddresses, ErrorSink report);

    [[nodiscard]] bool read(pugi::xml_node element, OptFieldWithValueList &field);
    [[nodiscard]] bool read(pugi::xml_node element, OptFieldBool &field);
    [[nodiscard]] bool read(pugi::xml_node element, OptFieldSingleValue &field);
    [[nodiscard]] bool read(pugi::xml_node element, OptFieldWRPs &field);
    [[nodiscard]] bool read(pugi::xml_node element, OptFieldDatas &field);

private:
    [[nodiscard]] ElementReader begin(pugi::xml_node element, OptFieldBase &field) const;
    [[nodiscard]] bool isOutOfReach(const OptBits &bits) const;
    [[nodiscard]] bool readRegister(const ElementReader &reader, const checks::RangeChecks &range,
                                    OptBits &bits);
    [[nodiscard]] bool readEntry(const ElementReader &reader, OptWrpItem &item);
    [[nodiscard]] bool readEntry(const ElementReader &reader, OptDataItem &item);

    template <typename Item>
    [[nodiscard]] bool readEntries(const std::vector<ElementReader> &entries,
                                   std::vector<std::unique_ptr<Item>> &items);

    const McuDes &m_mcu;
    QList<quint32> &m_registerAddresses;
    ErrorSink m_report;
};
