#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/ErrorSink.h"
#include "vq_ae_pkg_tolbe/vq32_inf/McuDes.h"

#include <QStringList>

#include <pugixml.hpp>

#include <memory>

/// Reads the link file and the description files, as far as McuDes goes. The option fields are
/// OptFieldReader's.
class McuDesReader
{
public:
    using Document = std::unique_ptr<pugi::xml_document>;

    /// Takes one child of OptionBytes, whose FieldType is known to be right for it.
    using FieldCreator = std::function<bool(pugi::xml_node)>;

    explicit McuDesReader(ErrorSink report) : m_report(std::move(report)) {}

    /// Null also for a file that is cut off or not in its encoding: half a description would load,
    /// and offer half of a field's values.
    [[nodiscard]] Document readXmlFile(const QString &path) const;
    [[nodiscard]] Document readMcuDesFile(const QString &path) const;

    [[nodiscard]] QStringList getDevsSupported(const QString &linkFilePath, bool isForSerilo) const;

    /// Fills `mcu`, then hands each option field to `createField`. After a failure `mcu` is a
    /// mixture of this part and the one before.
    [[nodiscard]] bool readPart(const QString &partNumber, const QString &linkFilePath,
                                const QString &descriptionFolder, McuDes &mcu,
                                const FieldCreator &createField) const;

private:
    enum class Lookup { Found, NotListed, Failed };

    [[nodiscard]] Lookup readLinkEntry(const QString &partNumber, const QString &linkFilePath,
                                       McuDes &mcu) const;

    ErrorSink m_report;
};
