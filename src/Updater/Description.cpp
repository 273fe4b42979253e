#include "Updater/Description.h"

#include "platform/Text.h"
#include "platform/Xml.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace updater {

namespace {

bool isDottedNumber(const QString &version)
{
    const QStringList numbers = version.split('.');
    return std::all_of(numbers.begin(), numbers.end(), [](const QString &number) {
        const auto isDigit = [](QChar character) { return character >= '0' && character <= '9'; };
        return !number.isEmpty() && std::all_of(number.begin(), number.end(), isDigit);
    });
}

/// Qt's tree takes minutes to build a document that is nested a million deep.
bool isNestedTooDeeply(const QString &document)
{
    constexpr int deepestNesting = 256;
    int depth = 0;
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(platform::expansionLimitFor(document));
    while (!reader.atEnd() && depth <= deepestNesting) {
        reader.readNext();
        depth += int(reader.isStartElement()) - int(reader.isEndElement());
    }
    return depth > deepestNesting;
}

std::optional<QString> textOf(const QDomNode &element)
{
    const QDomNode first = element.firstChild();
    if (!(first.isText() || first.isCDATASection()) || first.nodeValue().isEmpty())
        return std::nullopt;
    return first.nodeValue();
}

/// A file may lack a property, but one that it has must hold text.
std::optional<QString> propertyOf(const QDomNode &file, const char *name)
{
    QString last;
    for (auto child = file.firstChildElement(name); !child.isNull();
         child = child.nextSiblingElement(name)) {
        const auto text = textOf(child);
        if (!text)
            return std::nullopt;
        last = *text;
    }
    return last;
}

bool readFiles(const QDomElement &root, Description &description)
{
    const QDomNodeList files = root.elementsByTagName("file");
    for (int i = 0; i < files.size(); ++i) {
        const auto name = propertyOf(files.at(i), "name");
        const auto version = propertyOf(files.at(i), "ver");
        if (!name || !version)
            return false;
        if (!description.files_version.contains(*name))
            description.files << *name;
        description.files_version[*name] = *version;
    }
    return true;
}

} // namespace

std::optional<Description> parseXml(const QByteArray &document)
{
    // Read from text, the reader keeps to it whatever encoding the document declares: bytes that
    // are UTF-8 and UTF-16 at once would otherwise give other names than they seem to hold.
    const auto text = platform::decode(document, platform::utf8);
    if (!text)
        return std::nullopt;
    QXmlStreamReader reader(*text);
    reader.setEntityExpansionLimit(platform::expansionLimitFor(*text));
    QDomDocument tree;
    // A server's document type could otherwise make the reader build more than any memory holds.
    if (!platform::isReadableInProportion(*text) || isNestedTooDeeply(*text)
        || !tree.setContent(&reader, false))
        return std::nullopt;
    const QDomElement root = tree.documentElement();

    Description description;
    description.document = document;
    const auto read = [&](const char *name, QString &value) {
        value = textOf(root.elementsByTagName(name).at(0)).value_or(QString());
        return !value.isEmpty();
    };
    if (read("version", description.version) && isDottedNumber(description.version)
        && read("setupName", description.setupName)
        && read("remoteProjectUrl", description.remoteProjectUrl)
        && read("execFileName", description.execFileName) && readFiles(root, description))
        return description;
    return std::nullopt;
}

bool isNewer(const QString &version, const QString &than)
{
    if (!isDottedNumber(version) || !isDottedNumber(than))
        return version > than;

    // Padded to one width, numbers of any size compare as text.
    const QStringList ours = version.split('.');
    const QStringList theirs = than.split('.');
    for (int i = 0; i < qMax(ours.size(), theirs.size()); ++i) {
        const int width = qMax(ours.value(i).size(), theirs.value(i).size());
        const QString our = ours.value(i).rightJustified(width, '0');
        const QString their = theirs.value(i).rightJustified(width, '0');
        if (our != their)
            return our > their;
    }
    return false;
}

} // namespace updater
