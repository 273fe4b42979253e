#include "vq_ae_pkg_tolbe/vq32_inf/McuDesReader.h"

#include "platform/Files.h"
#include "platform/Xml.h"
#include "vq_ae_pkg_tolbe/vq32_inf/McuDesChecks.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptFields.h"

#include <algorithm>

using platform::translatable;
using platform::translated;

namespace {

bool isIdGiven(const ElementReader &entry, const AttributeCheck &check)
{
    const QString id = entry.value(check.name);
    return !id.isEmpty() && id != "None";
}

bool readIds(const ElementReader &entry, McuDes &mcu)
{
    const auto readOptional = [&](const AttributeCheck &check, QString &id) {
        id.clear();
        return !isIdGiven(entry, check) || entry.hex(check, id);
    };
    if (!readOptional(checks::devId, mcu.devID) || !readOptional(checks::devId2, mcu.devID2))
        return false;

    mcu.engID.clear();
    if (entry.value(checks::engId.name) == "None")
        return entry.fail(checks::engId.empty);
    return entry.hex(checks::engId, mcu.engID);
}

bool readFlashSizes(const ElementReader &entry, McuDes &mcu)
{
    if (!entry.address(checks::flashSize, mcu.mainFlashSize))
        return false;
    mcu.SeriloWrSizeOfMainFlash = mcu.mainFlashSize;
    mcu.mainFlashSizeRegAddr = -1;
    return (!entry.has(checks::flashSizeRegAddr.name)
            || entry.address(checks::flashSizeRegAddr, mcu.mainFlashSizeRegAddr))
           && (entry.value(checks::seriloMfSize.name).isEmpty()
               || entry.address(checks::seriloMfSize, mcu.SeriloWrSizeOfMainFlash,
                                ElementReader::Alignment::Any));
}

bool readEntry(const ElementReader &entry, McuDes &mcu)
{
    if (!entry.text(checks::mcuInfFile, mcu.OptDesFile))
        return false;
    mcu.jlinkScriptFile = entry.value("JLinkScript");
    return readIds(entry.closingWith({}), mcu) && readFlashSizes(entry, mcu);
}

bool readUid(const ElementReader &device, McuDes &mcu)
{
    const auto uid = device.child("UID", translatable("Unable to find [UID] in [Device]!"));
    if (!uid)
        return false;
    mcu.UID_Addr = -1;
    if (!uid->address(checks::uidAddr, mcu.UID_Addr))
        return false;
    mcu.UID_BytesLen = -1;
    if (!uid->decimal(checks::uidBytesLen, mcu.UID_BytesLen))
        return false;
    mcu.UID_ShowName = uid->value("ShowName");
    return true;
}

bool readMainFlash(const ElementReader &device, McuDes &mcu)
{
    const auto flash = device.below("DevInf", translatable("Unable to find [DevInf] in [Device]!"));
    return flash && flash->decimal(checks::flashPageSize, mcu.mainFlashPageSize, 1)
           && flash->address(checks::flashStartAddr, mcu.mainFlashStartAddr);
}

bool readStrictFlag(const ElementReader &reader, const AttributeCheck &check, bool &out)
{
    QString text;
    if (!reader.text(check, text))
        return false;
    if (text != "true" && text != "false")
        return reader.fail(check.bad);
    out = text == "true";
    return true;
}

bool readOptionArea(const ElementReader &area, McuDes &mcu)
{
    if (!area.address(checks::optionAddr, mcu.optFlashStartAddr)
        || !readStrictFlag(area, checks::readableWhenRdp, mcu.optFlashReadableByDebuggerWhenRDP)
        || !area.address(checks::optionSize, mcu.optFlashSize))
        return false;

    if (!area.has(checks::seriloRwLen.name))
        mcu.SeriloWrSizeOfOptFlash = mcu.optFlashSize;
    else if (!area.address(checks::seriloRwLen, mcu.SeriloWrSizeOfOptFlash))
        return false;
    mcu.CallFunInRAM = area.isTrue("CallFunInRAM");
    mcu.maxOptFlashAddrForSerilo = mcu.optFlashStartAddr + mcu.SeriloWrSizeOfOptFlash - 1;
    return true;
}

bool suitsField(const QString &type, const QString &name)
{
    if (name == readProtectionField)
        return type == OptFieldWithValueList::FIELD_TYPE;
    if (name == writeProtectionField)
        return type == OptFieldWRPs::FIELD_TYPE;
    return std::find(UsrOptFieldType.begin(), UsrOptFieldType.end(), type) != UsrOptFieldType.end();
}

bool readFields(const ElementReader &area, const McuDesReader::FieldCreator &createField)
{
    for (const pugi::xml_node element : area.element().children()) {
        if (element.type() != pugi::node_element)
            continue;
        const ElementReader field = area.at(element).about(element.name());
        QString type;
        if (!field.text(checks::fieldType, type))
            return false;
        if (!suitsField(type, element.name()))
            return field.fail(checks::fieldType.bad);
        if (!createField(element))
            return false;
    }
    return true;
}

bool readDescription(const ElementReader &file, McuDes &mcu,
                     const McuDesReader::FieldCreator &createField)
{
    if (qstrcmp(file.element().name(), "Device") != 0)
        return file.fail(translatable("Unable to find [Device] in mcu descript file!"));
    if (!readUid(file, mcu) || !readMainFlash(file, mcu))
        return false;
    const auto area =
        file.child("OptionBytes", translatable("Unable to find [OptionBytes] in [Device]!"));
    return area && readOptionArea(*area, mcu) && readFields(*area, createField);
}

/// A reader of the root element that names the file after each message.
ElementReader readerOf(const McuDesReader::Document &document, const QString &pathLine,
                       const ErrorSink &report)
{
    const pugi::xml_node root = document ? document->document_element() : pugi::xml_node();
    return ElementReader(root, report).closingWith(pathLine);
}

} // namespace

McuDesReader::Document McuDesReader::readXmlFile(const QString &path) const
{
    if (!platform::exists(path)) {
        m_report(translated("{} does not exist!", path));
        return nullptr;
    }
    const auto content = platform::readFile(path);
    if (!content) {
        m_report(translated("Failed to open {}!", path));
        return nullptr;
    }
    const auto text = platform::decodeXml(*content);
    auto document = std::make_unique<pugi::xml_document>();
    if (!text || !platform::parseXml(*document, *text))
        return nullptr;
    return document;
}

McuDesReader::Document McuDesReader::readMcuDesFile(const QString &path) const
{
    if (platform::exists(path))
        return readXmlFile(path);
    m_report(translated("{} is not exist!", path));
    return nullptr;
}

QStringList McuDesReader::getDevsSupported(const QString &linkFilePath, bool isForSerilo) const
{
    const Document document = readXmlFile(linkFilePath);
    if (!document) {
        m_report(translated("The parsing result of {} is None!", linkFilePath));
        return {};
    }
    const auto devices = ElementReader(*document, m_report)
                             .about(linkFilePath)
                             .below("Devices", translatable("[Devs] field not found in {}!"));
    if (!devices)
        return {};

    QStringList names;
    for (const ElementReader &entry :
         devices->entries("Device", translatable("No device information found in {}!"))) {
        if (entry.has("Name") && (!isForSerilo || entry.isTrue("Serilo")))
            names << entry.value("Name");
    }
    names.sort();
    return names;
}

bool McuDesReader::readPart(const QString &partNumber, const QString &linkFilePath,
                            const QString &descriptionFolder, McuDes &mcu,
                            const FieldCreator &createField) const
{
    // A copy, since the caller may well pass mcu.partNumber itself.
    const QString wanted = partNumber; // NOLINT(performance-unnecessary-copy-initialization)
    mcu.partNumber.clear();
    mcu.jlinkScriptFile.clear();
    mcu.mainFlashSize = 0;

    const Lookup lookup = readLinkEntry(wanted, linkFilePath, mcu);
    if (lookup == Lookup::Failed)
        return false;

    QString path;
    Document document;
    if (lookup == Lookup::Found) {
        path = platform::joinPath(descriptionFolder, mcu.OptDesFile);
        document = readMcuDesFile(path);
    }
    const ElementReader file = readerOf(document, translated("File path: {}.", path), m_report);
    return document ? readDescription(file, mcu, createField) : file.fail(checks::unparsable);
}

McuDesReader::Lookup McuDesReader::readLinkEntry(const QString &partNumber,
                                                 const QString &linkFilePath, McuDes &mcu) const
{
    const Document document = readXmlFile(linkFilePath);
    const ElementReader file =
        readerOf(document, translated("Link file path: {}.", linkFilePath), m_report);
    const auto failWith = [&](const char *message) {
        file.fail(message);
        return Lookup::Failed;
    };
    if (!document)
        return failWith(checks::unparsable);
    if (qstrcmp(file.element().name(), "Devices") != 0)
        return failWith(translatable("Unable to find the [Devices] field!"));
    if (!file.element().child("Device"))
        return failWith(translatable("Unable to find [Device] in [Devices] field!"));

    int index = 0;
    for (const pugi::xml_node element : file.element().children("Device")) {
        const ElementReader entry = file.at(element).about(QString::number(index++));
        QString name;
        if (!entry.text(checks::partName, name))
            return Lookup::Failed;
        if (name == partNumber) {
            mcu.partNumber = name;
            return readEntry(entry, mcu) ? Lookup::Found : Lookup::Failed;
        }
    }
    return Lookup::NotListed;
}
