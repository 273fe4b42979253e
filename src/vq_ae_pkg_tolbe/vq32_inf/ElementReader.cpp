#include "vq_ae_pkg_tolbe/vq32_inf/ElementReader.h"

#include "platform/Catalog.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"

using platform::translated;

ElementReader::ElementReader(pugi::xml_node element, ErrorSink report)
    : m_element(element),
      m_report(std::move(report))
{}

ElementReader ElementReader::about(const QString &subject) const
{
    ElementReader reader = *this;
    reader.m_subject = subject;
    return reader;
}

ElementReader ElementReader::closingWith(const QString &line) const
{
    ElementReader reader = *this;
    reader.m_closingLine = line;
    return reader;
}

ElementReader ElementReader::at(pugi::xml_node element) const
{
    ElementReader reader = *this;
    reader.m_element = element;
    return reader;
}

std::optional<ElementReader> ElementReader::ifFound(pugi::xml_node element,
                                                    const char *absent) const
{
    if (element)
        return at(element);
    fail(absent);
    return std::nullopt;
}

std::optional<ElementReader> ElementReader::child(const char *name, const char *absent) const
{
    return ifFound(m_element.child(name), absent);
}

std::optional<ElementReader> ElementReader::below(const char *name, const char *absent) const
{
    return ifFound(platform::findElement(m_element, name), absent);
}

std::vector<ElementReader> ElementReader::entries(const char *name, const char *absent) const
{
    std::vector<ElementReader> readers;
    for (const pugi::xml_node element : platform::findElements(m_element, name)) {
        readers.push_back(at(element));
        readers.back().m_index = readers.size() - 1;
    }
    if (readers.empty())
        fail(absent);
    return readers;
}

bool ElementReader::has(const char *name) const
{
    return !m_element.attribute(name).empty();
}

QString ElementReader::value(const char *name) const
{
    return platform::attributeText(m_element, name).value_or(QString());
}

bool ElementReader::text(const AttributeCheck &check, QString &out) const
{
    if (!has(check.name))
        return fail(check.absent);
    if (check.empty && value(check.name).isEmpty())
        return fail(check.empty);
    out = value(check.name);
    return true;
}

bool ElementReader::flag(const AttributeCheck &check, bool &out) const
{
    if (!has(check.name))
        return fail(check.absent);
    out = isTrue(check.name);
    return true;
}

bool ElementReader::hex(const AttributeCheck &check, QString &cleaned) const
{
    QString written;
    if (!text(check, written))
        return false;
    const auto number = VRegExp::toStdHexStr(written);
    if (!number || !platform::parseHex(*number))
        return fail(check.bad);
    cleaned = *number;
    return true;
}

bool ElementReader::hex(const AttributeCheck &check, quint32 &out) const
{
    QString cleaned;
    if (!hex(check, cleaned))
        return false;
    out = cleaned.toUInt(nullptr, 16);
    return true;
}

bool ElementReader::address(const AttributeCheck &check, QString &cleaned,
                            Alignment alignment) const
{
    QString written;
    if (!text(check, written))
        return false;
    QString reason;
    const auto number =
        VRegExp::hexMemoryAddrStrCheck(written, alignment == Alignment::Word, &reason);
    if (!number)
        return fail(check.bad, reason);
    if (!platform::parseHex(*number))
        return fail(check.bad, translated("[{}] does not fit 32 bits.", written));
    cleaned = *number;
    return true;
}

std::optional<qint64> ElementReader::decimalWithin(const AttributeCheck &check, qint64 least,
                                                   qint64 most) const
{
    QString written;
    if (!text(check, written))
        return std::nullopt;
    bool isNumber = false;
    const qint64 number = VRegExp::toStdDecStr(written).value_or(QString()).toLongLong(&isNumber);
    if (isNumber && least <= number && number <= most)
        return number;
    fail(check.bad);
    return std::nullopt;
}

bool ElementReader::fail(const char *message, const QString &detail) const
{
    m_report(m_index ? translated(message, *m_index, m_subject) : translated(message, m_subject));
    for (const QString &line : {detail, m_closingLine}) {
        if (!line.isEmpty())
            m_report(line);
    }
    return false;
}
