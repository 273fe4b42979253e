#include "platform/Xml.h"

#include "platform/Text.h"
#include "platform/XmlRecovery.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

bool isElementNamed(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

QByteArray escapedText(QByteArray text)
{
    // A reader would turn a literal CR into a line feed.
    text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return text.replace('\r', "&#13;");
}

QByteArray escapedAttribute(const QByteArray &value)
{
    // A reader would turn literal white space into blanks.
    QByteArray text = escapedText(value).replace('"', "&quot;");
    return text.replace('\n', "&#10;").replace('\r', "&#13;").replace('\t', "&#9;");
}

/// Only what XML counts as white space: a text of a form feed is still a text.
QByteArray withoutBlanks(const QByteArray &text, bool atFront, bool atBack)
{
    const std::string_view view(text.constData(), std::size_t(text.size()));
    const std::size_t first = atFront ? view.find_first_not_of(xmlBlanks) : 0;
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = atBack ? view.find_last_not_of(xmlBlanks) : view.size() - 1;
    return first > last ? QByteArray() : text.mid(int(first), int(last - first + 1));
}

QByteArray withoutOuterBlanks(const QByteArray &text)
{
    return withoutBlanks(text, true, true);
}

/// A reference that the reader left unexpanded: an instruction without a target, which no reader
/// makes otherwise, whose value names the entity.
bool isReference(pugi::xml_node node)
{
    return node.type() == pugi::node_pi && *node.name() == '\0';
}

bool isInText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || isReference(node);
}

/// A text and the references that follow it without a break, on one line and moving `node` to
/// the last of them: a line each would put blanks between them. Texts without a reference between
/// them keep a line each, as they always have.
QByteArray textLine(pugi::xml_node &node)
{
    std::vector<pugi::xml_node> run{node};
    while (isInText(run.back().next_sibling()))
        run.push_back(run.back().next_sibling());
    if (std::none_of(run.begin(), run.end(), isReference))
        run.resize(1);
    node = run.back();
    QByteArray line;
    for (std::size_t piece = 0; piece < run.size(); ++piece) {
        if (isReference(run[piece]))
            line += '&' + QByteArray(run[piece].value()) + ';';
        else
            line +=
                escapedText(withoutBlanks(run[piece].value(), piece == 0, piece + 1 == run.size()));
    }
    return line;
}

/// The line that a node starts with; for anything but an element with content it is the only one.
QByteArray openingLine(pugi::xml_node node)
{
    const QByteArray name = node.name();
    const QByteArray value = node.value();
    switch (node.type()) {
    case pugi::node_element: {
        QByteArray tag = '<' + name;
        for (const pugi::xml_attribute attribute : node.attributes()) {
            tag += ' ' + QByteArray(attribute.name());
            tag += "=\"" + escapedAttribute(attribute.value()) + '"';
        }
        return tag + (node.first_child() ? ">" : "/>");
    }
    case pugi::node_cdata:
        return "<![CDATA[" + value + "]]>";
    case pugi::node_comment:
        return "<!--" + value + "-->";
    case pugi::node_pi:
        return "<?" + (name + ' ' + value).trimmed() + "?>";
    case pugi::node_doctype:
        return "<!DOCTYPE " + value + '>';
    default:
        return escapedText(withoutOuterBlanks(value));
    }
}

} // namespace

std::optional<QString> decodeXml(const QByteArray &content)
{
    if (const QTextCodec *marked = QTextCodec::codecForUtfText(content, nullptr))
        return decode(content, marked->name());

    static const QRegularExpression declaration(
        R"(\A\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])");
    const auto declared = declaration.match(QString::fromLatin1(content.left(256)));
    return decode(content, declared.hasMatch() ? declared.captured(1).toLatin1() : utf8);
}

namespace {

/// Turns the references of every text and attribute value into characters; false when one of
/// them names a character that has no place in the text. A text that is then only white space is
/// dropped, as literal white space is, since the layout would write it as an empty line.
bool decodeReferences(pugi::xml_document &document)
{
    bool faulty = false;
    const auto decode = [&faulty](auto item) {
        item.set_value(decodedReferences(item.value(), faulty).c_str());
    };
    std::vector<pugi::xml_node> blank;
    document.find_node([&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata) {
            decode(node);
            if (withoutOuterBlanks(node.value()).isEmpty())
                blank.push_back(node);
        }
        for (pugi::xml_attribute attribute : node.attributes())
            decode(attribute);
        return faulty;
    });
    for (pugi::xml_node node : blank)
        node.parent().remove_child(node);
    return !faulty;
}

/// Whether no element lies deeper than the recovering reader nests them.
bool withinDepth(pugi::xml_document &document)
{
    struct Walker : pugi::xml_tree_walker
    {
        // The root element is at depth 0 here.
        bool for_each(pugi::xml_node &node) override
        {
            return node.type() != pugi::node_element || std::size_t(depth()) < maxXmlDepth;
        }
    } walker;
    return document.traverse(walker);
}

/// Whether a document type ends at a '>' outside its brackets before the one that pugixml took:
/// then a quoted name that lacks its closing quote ran on to a later one. The recovering reader
/// ends it there.
bool endsEarlier(pugi::xml_node doctype)
{
    int depth = 0;
    for (const char *at = doctype.value(); *at; ++at) {
        depth += *at == '[' ? 1 : *at == ']' ? -1 : 0;
        if (*at == '>' && depth <= 0)
            return true;
    }
    return false;
}

/// Whether no comment, character data, instruction, document type or quoted value may have taken
/// markup that follows it: pugixml reads one that lacks its end up to the end of the next, a
/// declaration that lacks its '?' up to the next "?>", and a value that lacks its closing quote up
/// to the next quote, '<' and all. The recovering reader reads these as text, so that the elements
/// are kept. A sound document can look the same, so this only says where to look closer.
bool swallowedNothing(pugi::xml_document &document)
{
    const auto holds = [](const char *text, const char *opening) {
        return std::strstr(text, opening) != nullptr;
    };
    return !document.find_node([&](pugi::xml_node node) {
        // No sound value holds a literal '<'; the declaration's values are read here too.
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (holds(attribute.value(), "<"))
                return true;
        }
        switch (node.type()) {
        case pugi::node_comment:
            return holds(node.value(), "<!--");
        case pugi::node_cdata:
            return holds(node.value(), "<![CDATA[");
        case pugi::node_pi:
            return holds(node.value(), "<");
        case pugi::node_doctype:
            return endsEarlier(node);
        default:
            return false;
        }
    });
}

/// Whether the document has a document type, whose declarations of entities and of attributes'
/// defaults change what the elements hold.
bool hasDocumentType(const pugi::xml_document &document)
{
    return document.find_child(
        [](pugi::xml_node node) { return node.type() == pugi::node_doctype; });
}

/// The target of the instruction that stands for a reference to an external entity while the
/// conforming reader reads, which would otherwise drop it without a word. No text can know it, so
/// none holds an instruction that would be taken for one, whether written out or made of
/// character references.
QString externalEntityMark()
{
    QRandomGenerator *const random = QRandomGenerator::system();
    return QString("unexpanded-external-entity-%1%2")
        .arg(random->generate64(), 16, 16, QChar('0'))
        .arg(random->generate64(), 16, 16, QChar('0'));
}

/// The text with each of its external entities declared instead as an instruction of `mark` that
/// names it.
QString withExternalEntitiesMarked(const QString &text,
                                   const std::vector<ExternalEntity> &externals,
                                   const QString &mark)
{
    if (externals.empty())
        return text;
    QString marked;
    qsizetype copied = 0;
    for (const ExternalEntity &entity : externals) {
        marked += text.midRef(int(copied), int(entity.declaration - copied));
        marked += "<!ENTITY " + entity.name + " \"<?" + mark + ' ' + entity.name + "?>\">";
        copied = entity.declaration + entity.length;
    }
    return marked + text.midRef(int(copied));
}

void appendReference(pugi::xml_node parent, QStringView name)
{
    parent.append_child(pugi::node_pi).set_value(name.toUtf8().constData());
}

/// Reads the text's elements into the document as a conforming reader does, with the entities of
/// its document type replaced and the defaults of its attributes added; false when the text is not
/// well-formed, or its entities nest elements deeper than the recovering reader does. What comes
/// before the root element stays as pugixml read it, since the conforming reader gives the
/// document type only as it understood it, and the instructions and comments inside it as if they
/// stood outside.
bool readWellFormed(pugi::xml_document &document, const QString &text,
                    const std::vector<ExternalEntity> &externals)
{
    pugi::xml_document read;
    for (pugi::xml_node node = document.first_child(); node && node.type() != pugi::node_element;
         node = node.next_sibling())
        read.append_copy(node);
    const QString mark = externalEntityMark();
    const QString marked = withExternalEntitiesMarked(text, externals, mark);
    QXmlStreamReader reader(marked);
    // A prefix that no namespace declares is a fault of namespaces, not of XML.
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(expansionLimitFor(text));
    bool isInProlog = true;
    pugi::xml_node parent = read;
    // Entities and their references can split one text into pieces, which are joined here and
    // become a node only when something else follows, so that no piece copies those before it.
    QByteArray pieces;
    const auto endText = [&] {
        if (!pieces.isEmpty())
            parent.append_child(pugi::node_pcdata).set_value(pieces.constData());
        pieces.clear();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::Characters || reader.isCDATA())
            endText();
        switch (token) {
        case QXmlStreamReader::StartElement:
            isInProlog = false;
            parent = parent.append_child(reader.qualifiedName().toUtf8().constData());
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                parent.append_attribute(attribute.qualifiedName().toUtf8().constData())
                    .set_value(attribute.value().toUtf8().constData());
            }
            break;
        case QXmlStreamReader::EndElement:
            parent = parent.parent();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                parent.append_child(pugi::node_cdata).set_value(reader.text().toUtf8().constData());
            else if (!reader.isWhitespace() || isReference(parent.last_child()))
                pieces += reader.text().toUtf8();
            break;
        case QXmlStreamReader::EntityReference:
            // Declared only in an outer document type, which no reader here fetches.
            appendReference(parent, reader.name());
            break;
        case QXmlStreamReader::Comment:
            if (!isInProlog)
                parent.append_child(pugi::node_comment)
                    .set_value(reader.text().toUtf8().constData());
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            if (isInProlog)
                break;
            if (reader.processingInstructionTarget() == mark) {
                appendReference(parent, reader.processingInstructionData());
                break;
            }
            pugi::xml_node instruction = parent.append_child(pugi::node_pi);
            instruction.set_name(reader.processingInstructionTarget().toUtf8().constData());
            instruction.set_value(reader.processingInstructionData().toUtf8().constData());
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError() || !withinDepth(read))
        return false;
    document = std::move(read);
    return true;
}

/// Reads a text that pugixml has read and found no fault in, or nothing when it has faults.
bool readSound(pugi::xml_document &document, const QString &text)
{
    const bool tookNothing = swallowedNothing(document);
    // Where pugixml may have read a well-formed document otherwise than a conforming reader, such
    // a reader has the last word.
    if (!tookNothing || hasDocumentType(document)) {
        // Else the conforming reader would build the expansion before anyone could refuse it.
        const std::optional<std::vector<ExternalEntity>> externals = readableExternalEntities(text);
        if (!externals)
            return false;
        if (readWellFormed(document, text, *externals))
            return true;
    }
    // Declarations in a document type that a conforming reader refuses are no fault here:
    // pugixml does not look into them, and neither does the recovering reader.
    return tookNothing && decodeReferences(document);
}

/// The writer makes its own declaration.
void removeDeclarations(pugi::xml_document &document)
{
    for (pugi::xml_node node = document.first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration)
            document.remove_child(node);
        node = next;
    }
}

} // namespace

bool parseXml(pugi::xml_document &document, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // pugixml would end the text at a zero byte, without a word.
    const bool hasZero = bytes.contains('\0');
    bytes.replace('\0', QByteArray());

    // pugixml would turn a reference to a surrogate into bytes that are not UTF-8, and end a text
    // at a reference to 0; these are read here. The declaration is read only to be checked.
    constexpr unsigned options = pugi::parse_full & ~pugi::parse_escapes;
    if (!hasZero
        && document.load_buffer(bytes.constData(), bytes.size(), options, pugi::encoding_utf8)
        && withinDepth(document) && readSound(document, text)) {
        removeDeclarations(document);
        return true;
    }
    document.reset();
    recoverXml(document, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return false;
}

pugi::xml_node findElement(pugi::xml_node parent, const char *name)
{
    return parent.find_node([name](pugi::xml_node node) { return isElementNamed(node, name); });
}

std::vector<pugi::xml_node> findElements(pugi::xml_node parent, const char *name)
{
    std::vector<pugi::xml_node> found;
    parent.find_node([&](pugi::xml_node node) {
        if (isElementNamed(node, name))
            found.push_back(node);
        return false;
    });
    return found;
}

std::optional<QString> attributeText(pugi::xml_node element, const char *name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

void setAttribute(pugi::xml_node element, const char *name, const QString &value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

std::optional<QByteArray> prettyXml(const pugi::xml_document &document, int limit)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    int depth = 0;
    const auto addLine = [&](const QByteArray &line) {
        if (qint64(text.size()) + depth + line.size() + 1 > limit)
            return false;
        text += QByteArray(depth, ' ') + line + '\n';
        return true;
    };

    for (pugi::xml_node node = document.first_child(); node;) {
        if (!addLine(isInText(node) ? textLine(node) : openingLine(node)))
            return std::nullopt;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (depth > 0 && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (!addLine("</" + QByteArray(node.name()) + '>'))
                return std::nullopt;
        }
        node = node.next_sibling();
    }
    return withPlatformLineEnds(text);
}

} // namespace platform
